/*
 * Carries a program from its form descriptions to its running window and reports the exceptions
 * that reach the top. AddForm fills each form and makes the first one the main form, which Run
 * then shows before entering the front end's loop. Without an active front end forms are still
 * read, but unscaled, Run throws, and errors go to stderr.
 */
#include "vcl/Application.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "vcl/ExecutablePath.h"
#include "vcl/FormReader.h"
#include "vcl/Frontend.h"
#include "vcl/Scaling.h"
#include "vcl/Title.h"

TApplication* Application = nullptr;

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr), Title(TitleFromFileName(ExecutablePath())) {
    // The first instance takes the global pointer; a later one leaves it alone, and the destructor
    // clears it only for the instance it points to.
    if (Application == nullptr) Application = this;
}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

void TApplication::Notification(TComponent* component, TOperation operation) noexcept {
    // Forgets a main form that is going away, so that Run returns at once instead of showing it.
    if (operation == TOperation::opRemove && component == mainForm_) mainForm_ = nullptr;
}

void TApplication::AddForm(TForm& form, const TFormClass& formClass) {
    ReadForm(form, formClass, formClass.Resource());
    if (Frontend* frontend = CurrentFrontend()) {
        ScaleForm(form, frontend->ScreenPixelsPerInch(),
                  [frontend](const TFont& font) { return frontend->TextHeight(font); });
        auto textWidth = [&](const AnsiString& text) { return frontend->TextWidth(form.Font, text); };
        // Comes after ScaleForm, so that a size adjusted to its text is not scaled again.
        for (TControl* control : form.Controls()) control->AdjustSize(textWidth);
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
    // Ends the text with a full stop if its last byte is above '.' (0x2E): "not found" gains one,
    // "Stop!" does not, '!' being 0x21. The cast keeps the bytes of non-ASCII UTF-8 above it where
    // char is signed.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    if (Frontend* frontend = CurrentFrontend()) {
        frontend->ShowError(Title, AnsiString(std::move(text)));
        return;
    }
    // In pieces: printf's formatting would be the page's only use of it, and a large one.
    std::fputs(Title.c_str(), stderr);
    std::fputs(": ", stderr);
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
}

// A function of its own, as TButton::Click is.
[[gnu::noinline]] void TApplication::HandleCurrentException() noexcept {
    try {
        try {
            // Rethrows the exception being handled, so this must be called from within a catch
            // block; with none in flight the program would terminate.
            throw;
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            ShowException(&e);
        } catch (const std::exception& e) {
            Exception report(ExceptionText(e));
            ShowException(&report);
        } catch (...) {
            Exception report("An unknown exception occurred");
            ShowException(&report);
        }
    } catch (...) {
        // The error box itself failed; there is nothing left to report it with.
    }
}
