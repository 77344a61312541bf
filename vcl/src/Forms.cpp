#include "vcl/Forms.h"

#include "vcl/Frontend.h"

TForm::TForm(TComponent* Owner) : TControl(Owner) {}

TForm::~TForm() {
    if (Frontend* frontend = CurrentFrontend()) frontend->FormDestroyed(*this);
}

const TControlClass& TForm::StaticClass() {
    static const TControlClass c = TPublish<TForm, TControl>("TForm")
        .Choice("Color", &TForm::Color, kColorNames, "colour")
        .Integer("PixelsPerInch", &TForm::PixelsPerInch, 1, 10000)
        .Integer("TextHeight", &TForm::TextHeight, 1, 10000)
        .String("Font.Name", [](TForm& f) -> AnsiString& { return f.Font.Name; })
        .Integer("Font.Height", [](TForm& f) -> int& { return f.Font.Height; }, -10000, 10000)
        .Choice("Font.Color", [](TForm& f) -> TColor& { return f.Font.Color; }, kColorNames, "colour")
        .Choice("Font.Charset", [](TForm& f) -> TFontCharset& { return f.Font.Charset; },
                kCharsetNames, "character set")
        .Set("Font.Style", [](TForm& f) -> TFontStyles& { return f.Font.Style; }, kFontStyleNames,
             "font style");
    return c;
}

std::vector<TControl*> TForm::Controls() const {
    std::vector<TControl*> controls;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (control != nullptr && control->Parent == this) controls.push_back(control);
    }
    return controls;
}

void TForm::Close() {
    if (Frontend* frontend = CurrentFrontend()) frontend->CloseForm(*this);
}
