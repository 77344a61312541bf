#pragma once
// TApplication, which creates the program's forms and runs the message loop, and its global
// Application.

#include "vcl/FormClass.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    AnsiString ClassName() const override { return "TApplication"; }

    void Initialize() {}
    // Creates a form of class F owned by the application, reads its description and stores it
    // in *reference. The first form created becomes the main form.
    template <class F>
    void CreateForm(F** reference);
    // Shows the main form and runs the message loop until it is closed.
    void Run();
    // Shows the error box: the message, with a full stop added when it is not empty and its
    // last character sorts after ".".
    void ShowException(const Exception* E);
    void ShowException(const Exception& E) { ShowException(&E); }
    // The event barrier: reports the exception in flight as an event dispatch does (EAbort is
    // dropped; an Exception or standard exception shows its message; anything else a general
    // one). Call only from within a catch block.
    void HandleCurrentException() noexcept;

    TForm* MainForm() const noexcept { return mainForm_; }
    AnsiString Title;

protected:
    // A destroyed main form stops being the main form.
    void Notification(TComponent* component, TOperation operation) noexcept override;

private:
    void AddForm(TForm& form, const TFormClass& formClass);
    TForm* mainForm_ = nullptr;
};

// The one application object; set while a TApplication exists.
extern TApplication* Application;

// Never inlined into the program's WinMain, which on a web page is made able to suspend while it
// waits for the user, and so larger and slower to start in all of its code: making a form never
// waits.
template <class F>
[[gnu::noinline]] void TApplication::CreateForm(F** reference) {
    auto* form = new F(this);
    try {
        AddForm(*form, F::FormClass());
    } catch (...) {
        delete form;
        throw;
    }
    if (reference != nullptr) *reference = form;
}
