#include "vcl/Forms.h"

#include <utility>

#include "vcl/Frontend.h"

// A function of its own, as TButton::Click is: once in its owner's list, it is taken out of it
// again if making its font fails.
[[gnu::noinline]] TForm::TForm(TComponent* Owner) : TControl(Owner) {}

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

std::vector<std::size_t> InTabOrder(const std::vector<int>& tabOrders) {
    std::vector<std::size_t> order(tabOrders.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // An insertion sort, which keeps those of one order as given: smaller in the page than
    // std::stable_sort and enough for a window's few controls.
    for (std::size_t i = 1; i < order.size(); ++i) {
        for (std::size_t j = i; j > 0 && tabOrders[order[j]] < tabOrders[order[j - 1]]; --j)
            std::swap(order[j], order[j - 1]);
    }
    return order;
}

bool PlacedBefore(const TControl& a, const TControl& b) {
    return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
}
