#include "WebFrontend.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

// The page's side, in page.js.
EM_JS(int, PageDecimalSeparator, (), { return SzablonyPage.decimalSeparator(); });
EM_JS(int, PageTextWidth, (int fontPixels, const char* text),
      { return SzablonyPage.textWidth(fontPixels, UTF8ToString(text)); });
EM_JS(void, PageShowWindow, (const char* caption, int width, int height, int fontPixels),
      { SzablonyPage.showWindow(UTF8ToString(caption), width, height, fontPixels); });
EM_JS(void, PageAddButton, (int id, const char* name, int left, int top, int width, int height,
                            const char* caption),
      { SzablonyPage.addButton(id, UTF8ToString(name), left, top, width, height,
                               UTF8ToString(caption)); });
EM_JS(void, PageAddLabel, (const char* name, int left, int top, int width, int height,
                           const char* caption),
      { SzablonyPage.addLabel(UTF8ToString(name), left, top, width, height,
                              UTF8ToString(caption)); });
EM_JS(void, PageFocusButton, (int id), { SzablonyPage.focusButton(id); });
EM_JS(void, PageClose, (), { SzablonyPage.close(); });
EM_ASYNC_JS(int, PageWaitForPress, (), { return await SzablonyPage.waitForPress(); });
EM_ASYNC_JS(void, PageShowBox, (int error, const char* caption, const char* text),
            { await SzablonyPage.showBox(error != 0, UTF8ToString(caption), UTF8ToString(text)); });

namespace {

// The font's size in CSS pixels: a negative height is the character height, the em box.
int FontPixels(const TFont& font) { return font.Height < 0 ? -font.Height : font.Height; }

class WebFrontend : public Frontend {
public:
    WebFrontend() { SetDecimalSeparator(static_cast<char>(PageDecimalSeparator())); }

    int ScreenPixelsPerInch() override { return 96; }
    int TextWidth(const TFont& font, const AnsiString& text) override {
        return PageTextWidth(FontPixels(font), text.c_str());
    }

    void ShowForm(TForm& form) override;
    void Run(TForm& mainForm) override;
    void CloseForm(TForm& form) override {
        if (&form == shown_) closed_ = true;
    }
    void FormDestroyed(TForm& form) noexcept override {
        if (&form == shown_) {
            shown_ = nullptr;
            buttons_.clear();
            closed_ = true;
        }
    }

    void ShowMessage(const AnsiString& caption, const AnsiString& text) override {
        PageShowBox(0, caption.c_str(), text.c_str());
    }
    void ShowError(const AnsiString& caption, const AnsiString& text) override {
        PageShowBox(1, caption.c_str(), text.c_str());
    }

private:
    TForm* shown_ = nullptr;
    std::vector<TButton*> buttons_;  // by the id the page knows them by
    bool closed_ = false;
};

void WebFrontend::ShowForm(TForm& form) {
    shown_ = &form;
    closed_ = false;
    PageShowWindow(form.Caption.c_str(), form.Width, form.Height, FontPixels(form.Font));
    // The buttons go onto the page in the form's tab order, which makes it the page's.
    std::vector<TButton*> buttons;
    for (TControl* control : form.Controls()) {
        if (control->Class().InheritsFrom(TButton::StaticClass()))
            buttons.push_back(&dynamic_cast<TButton&>(*control));
        else if (control->Class().InheritsFrom(TLabel::StaticClass()))
            PageAddLabel(control->Name().c_str(), control->Left, control->Top, control->Width,
                         control->Height, control->Caption.c_str());
    }
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const TButton* a, const TButton* b) { return a->TabOrder < b->TabOrder; });
    buttons_ = buttons;
    for (std::size_t id = 0; id < buttons_.size(); ++id) {
        const TButton& b = *buttons_[id];
        PageAddButton(static_cast<int>(id), b.Name().c_str(), b.Left, b.Top, b.Width, b.Height,
                      b.Caption.c_str());
    }
}

void WebFrontend::Run(TForm& mainForm) {
    if (&mainForm != shown_) ShowForm(mainForm);
    while (!closed_) {
        int id = PageWaitForPress();
        if (id < 0 || static_cast<std::size_t>(id) >= buttons_.size()) break;
        buttons_[static_cast<std::size_t>(id)]->Click();
        // The handler may have closed the form, or destroyed it.
        if (!closed_) PageFocusButton(id);
    }
    PageClose();
}

}  // namespace

std::unique_ptr<Frontend> CreateWebFrontend() { return std::make_unique<WebFrontend>(); }
