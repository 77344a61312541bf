#pragma once
// TForm, the form-class table that binds a form description to a form's fields and handlers,
// and TApplication with its global Application.

#include <exception>
#include <functional>
#include <string_view>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/SysUtils.h"

class TForm : public TControl {
public:
    explicit TForm(TComponent* Owner);
    ~TForm() override;
    AnsiString ClassName() const override { return "TForm"; }

    // The controls placed on this form, in creation order.
    std::vector<TControl*> Controls() const;
    // Closes the form; closing the main form ends Application->Run.
    void Close();

    TColor Color = TColor::clBtnFace;
    TFont Font;
    int PixelsPerInch = 96;  // the setting the positions, sizes and font were designed at
    int TextHeight = 13;     // the height of a line of text in Font at that setting
};

// What a form class publishes: its name, its form description, and the fields and handlers the
// description may name. C++ has no reflection, so each form class writes this table by hand.
class TFormClass {
public:
    using FieldBinder = std::function<bool(TForm&, TComponent&)>;
    using Handler = std::function<void(TForm&, TObject*)>;

    TFormClass(AnsiString name, std::string_view resource)
        : name_(std::move(name)), resource_(resource) {}

    // A published field: Field("Button1", &TForm1::Button1).
    template <class F, class C>
    TFormClass& Field(AnsiString name, C* F::*member) {
        fields_.push_back({std::move(name), [member](TForm& form, TComponent& component) {
            auto* typed = dynamic_cast<C*>(&component);
            if (typed == nullptr) return false;
            static_cast<F&>(form).*member = typed;
            return true;
        }});
        return *this;
    }
    // A published handler: Method("Button1Click", &TForm1::Button1Click).
    template <class F>
    TFormClass& Method(AnsiString name, void (F::*handler)(TObject*)) {
        methods_.push_back({std::move(name), [handler](TForm& form, TObject* sender) {
            (static_cast<F&>(form).*handler)(sender);
        }});
        return *this;
    }

    const AnsiString& Name() const noexcept { return name_; }
    std::string_view Resource() const noexcept { return resource_; }
    // nullptr when the class publishes no field or handler of that name.
    const FieldBinder* FindField(const AnsiString& name) const;
    const Handler* FindHandler(const AnsiString& name) const;

private:
    template <class T>
    struct Named {
        AnsiString name;
        T value;
    };
    template <class T>
    static const T* Find(const std::vector<Named<T>>& list, const AnsiString& name);

    AnsiString name_;
    std::string_view resource_;
    std::vector<Named<FieldBinder>> fields_;
    std::vector<Named<Handler>> methods_;
};

// Multiplies and divides, rounding half away from zero, as the scaling rule wants.
int MulDiv(int number, int numerator, int denominator) noexcept;

// The scaling rule: at a screen setting other than the form's, the font height is scaled by
// the ratio of the two settings; then, if the text height of the scaled font differs from the
// form's, every position and size is scaled by the ratio of the two. The text height of a font
// given by its character height follows from the form's own (TextHeight for the design
// character height); textHeight measures one given by its cell height.
void ScaleForm(TForm& form, int screenPixelsPerInch,
               const std::function<int(const TFont&)>& textHeight);

// The default application title: the file name after the last "/", up to its first ".",
// with every character after the first in lower case.
AnsiString TitleFromFileName(std::string_view path);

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

private:
    friend class TForm;  // a destroyed main form stops being the main form
    void AddForm(TForm& form, const TFormClass& formClass);
    TForm* mainForm_ = nullptr;
};

// The one application object; set while a TApplication exists.
extern TApplication* Application;

template <class F>
void TApplication::CreateForm(F** reference) {
    auto* form = new F(this);
    try {
        AddForm(*form, F::FormClass());
    } catch (...) {
        delete form;
        throw;
    }
    if (reference != nullptr) *reference = form;
}
