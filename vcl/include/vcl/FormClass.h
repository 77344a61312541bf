#pragma once
// TFormClass: what a form class publishes, the table that binds a form description to a form's
// fields and handlers. C++ has no reflection, so each form class writes this table by hand:
//
//     TFormClass("TForm1", Unit1_dfm)
//         .Field("Button1", &TForm1::Button1)
//         .Method("Button1Click", &TForm1::Button1Click);
//
// The table remembers the C++ class its fields and handlers belong to, and binds nothing in a
// form of another class: that is refused with an exception that names both.

#include <string_view>
#include <type_traits>
#include <vector>

#include "vcl/Forms.h"

class EFormClassError : public Exception {
public:
    using Exception::Exception;
};

class TFormClass {
public:
    TFormClass(AnsiString name, std::string_view resource)
        : name_(std::move(name)), resource_(resource) {}

    // A published field: Field("Button1", &TForm1::Button1).
    template <class F, class C>
    TFormClass& Field(AnsiString name, C* F::*member) {
        Publish<F>();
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
        Publish<F>();
        methods_.push_back({std::move(name), [handler](TForm& form) -> TNotifyEvent {
            return [&form, handler](TObject* sender) { (static_cast<F&>(form).*handler)(sender); };
        }});
        return *this;
    }

    const AnsiString& Name() const noexcept { return name_; }
    std::string_view Resource() const noexcept { return resource_; }

    // Raises EFormClassError unless form is of the C++ class (or a class derived from the one)
    // whose fields and handlers the table names.
    void CheckForm(const TForm& form) const;

    // The published fields' names, in the order published.
    std::vector<AnsiString> FieldNames() const;
    enum class Binding { Bound, NoField, WrongClass };
    // Stores component in form's field of that name, when the field can hold it.
    Binding BindField(TForm& form, const AnsiString& name, TComponent& component) const;
    // form's handler of that name as an event; an empty one when there is none.
    TNotifyEvent Handler(TForm& form, const AnsiString& name) const;

private:
    template <class T>
    struct Named {
        AnsiString name;
        T value;
    };
    using FieldBinder = std::function<bool(TForm&, TComponent&)>;
    using HandlerMaker = std::function<TNotifyEvent(TForm&)>;
    // Whether a form is of one C++ class.
    using FormType = bool (*)(const TForm&);
    template <class F>
    static bool IsA(const TForm& form) {
        return dynamic_cast<const F*>(&form) != nullptr;
    }
    template <class F>
    void Publish() {
        static_assert(std::is_base_of_v<TForm, F>, "a form class derives from TForm");
        for (FormType known : formTypes_)
            if (known == &IsA<F>) return;
        formTypes_.push_back(&IsA<F>);
    }
    template <class T>
    static const T* Find(const std::vector<Named<T>>& list, const AnsiString& name);

    AnsiString name_;
    std::string_view resource_;
    std::vector<FormType> formTypes_;
    std::vector<Named<FieldBinder>> fields_;
    std::vector<Named<HandlerMaker>> methods_;
};
