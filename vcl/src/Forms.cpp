#include "vcl/Forms.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vcl/FormReader.h"
#include "vcl/Frontend.h"
#include "vcl/StdCtrls.h"

TApplication* Application = nullptr;

// ---- TForm ----

TForm::TForm(TComponent* Owner) : TControl(Owner) {}

TForm::~TForm() {
    if (Application != nullptr && Application->mainForm_ == this) Application->mainForm_ = nullptr;
    if (Frontend* frontend = CurrentFrontend()) frontend->FormDestroyed(*this);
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

// ---- TFormClass ----

template <class T>
const T* TFormClass::Find(const std::vector<Named<T>>& list, const AnsiString& name) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.name == name; });
    return found == list.end() ? nullptr : &found->value;
}

const TFormClass::FieldBinder* TFormClass::FindField(const AnsiString& name) const {
    return Find(fields_, name);
}

const TFormClass::Handler* TFormClass::FindHandler(const AnsiString& name) const {
    return Find(methods_, name);
}

// ---- Scaling ----

int MulDiv(int number, int numerator, int denominator) noexcept {
    if (denominator == 0) return -1;
    std::int64_t product = std::int64_t{number} * numerator;
    std::int64_t half = std::abs(std::int64_t{denominator}) / 2;
    bool negative = (product < 0) != (denominator < 0);
    std::int64_t magnitude = (std::abs(product) + half) / std::abs(std::int64_t{denominator});
    std::int64_t result = negative ? -magnitude : magnitude;
    // A result beyond int's range (a form scaled far beyond any screen) stops at its end.
    return static_cast<int>(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

void ScaleForm(TForm& form, int screenPixelsPerInch,
               const std::function<int(const TFont&)>& textHeight) {
    if (screenPixelsPerInch <= 0 || form.PixelsPerInch <= 0 ||
        screenPixelsPerInch == form.PixelsPerInch)
        return;
    const int designHeight = form.Font.Height;
    form.Font.Height = MulDiv(form.Font.Height, screenPixelsPerInch, form.PixelsPerInch);
    form.PixelsPerInch = screenPixelsPerInch;
    // A character height (negative) keeps the design font's proportions, which the form states:
    // its line is TextHeight for that character height. Only a font given by its whole cell is
    // measured, since no substitute shares the design font's proportions.
    int height = designHeight < 0 && form.TextHeight > 0
                     ? MulDiv(form.Font.Height, form.TextHeight, designHeight)
                     : (textHeight ? textHeight(form.Font) : 0);
    if (height <= 0 || form.TextHeight <= 0 || height == form.TextHeight) return;

    auto scale = [&](TControl& c) {
        for (int* value : {&c.Left, &c.Top, &c.Width, &c.Height})
            *value = MulDiv(*value, height, form.TextHeight);
    };
    scale(form);
    for (TControl* control : form.Controls()) scale(*control);
    form.TextHeight = height;
}

// ---- Title ----

AnsiString TitleFromFileName(std::string_view path) {
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)  // ASCII letters; other bytes stay
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return AnsiString(std::move(title));
}

namespace {

std::string ExecutablePath() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr), Title(TitleFromFileName(ExecutablePath())) {
    if (Application == nullptr) Application = this;
}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

void TApplication::AddForm(TForm& form, const TFormClass& formClass) {
    ReadForm(form, formClass, formClass.Resource());
    if (Frontend* frontend = CurrentFrontend()) {
        ScaleForm(form, frontend->ScreenPixelsPerInch(),
                  [frontend](const TFont& font) { return frontend->TextHeight(font); });
        for (TControl* control : form.Controls()) {
            auto* label = dynamic_cast<TLabel*>(control);
            if (label == nullptr || !label->AutoSize) continue;
            int width = frontend->TextWidth(form.Font, label->Caption);
            if (width >= 0) label->Width = width;
        }
    }
    if (mainForm_ == nullptr) mainForm_ = &form;
}

void TApplication::Run() {
    if (mainForm_ == nullptr) return;
    Frontend* frontend = CurrentFrontend();
    if (frontend == nullptr) throw Exception("No front end is active to show the window");
    frontend->ShowForm(*mainForm_);
    frontend->Run(*mainForm_);
}

void TApplication::ShowException(const Exception* E) {
    std::string text = E != nullptr ? E->Message.str() : std::string();
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    if (Frontend* frontend = CurrentFrontend())
        frontend->ShowError(Title, AnsiString(std::move(text)));
    else
        std::fprintf(stderr, "%s: %s\n", Title.c_str(), text.c_str());
}

void TApplication::HandleCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            ShowException(&e);
        } catch (const std::exception& e) {
            Exception report(e.what());
            ShowException(&report);
        } catch (...) {
            Exception report("An unknown exception occurred");
            ShowException(&report);
        }
    } catch (...) {
        // The error box itself failed; there is nothing left to report it with.
    }
}

// ---- TButton ----

void TButton::Click() {
    if (!OnClick) return;
    try {
        OnClick(this);
    } catch (...) {
        if (Application != nullptr) Application->HandleCurrentException();
    }
}
