#pragma once
// What a control class publishes, declared once by the class itself: its name, its base, the
// properties a form description may set and how each is read. The form reader creates
// controls and sets their properties from these declarations alone, through a registry of the
// classes by name; a front end can keep what it makes for each class in a TClassMap.
//
// A control class C publishes itself with a static StaticClass() built from TPublish<C> and,
// if the form description may create it, one TRegisterControl<C> in its source file:
//
//     const TControlClass& TButton::StaticClass() {
//         static const TControlClass c = TPublish<TButton>("TButton", TControl::StaticClass())
//             .Integer("TabOrder", &TButton::TabOrder, 0, 32767)
//             .Event("OnClick", &TButton::OnClick);
//         return c;
//     }
//     const TRegisterControl<TButton> registerButton;

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/SysUtils.h"

class TComponent;
class TControl;
class TObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A property's value as the form description writes it.
struct TPropertyValue {
    enum class Kind { Name, Integer, String, Set };
    Kind kind = Kind::Name;
    std::string text;              // a name, or the decoded string
    long long number = 0;          // an integer
    std::vector<std::string> set;  // the members of a set, in order

    // The value as each kind of property takes it; EPropertyError names what is wrong.
    int IntegerIn(const std::string& property, long long low, long long high) const;
    const std::string& String(const std::string& property) const;
    const std::string& Name(const std::string& property) const;
    bool Boolean(const std::string& property) const;
    const std::vector<std::string>& Members(const std::string& property) const;

private:
    void Expect(Kind wanted, const std::string& property) const;
};

// A value a property does not take: the reader adds where it stands.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

// What the form reader offers a property as it sets it: the handlers of the form being read,
// for event properties.
struct TReadContext {
    AnsiString formClassName;
    // The handler of that name, bound to the form; an empty one when there is none.
    std::function<TNotifyEvent(const std::string& name)> handler;
};

// The handler an event property's value names, bound to the form being read.
TNotifyEvent HandlerFor(const TPropertyValue& value, const TReadContext& context,
                        const std::string& property);

class TControlClass {
public:
    using Setter = std::function<void(TControl&, const TPropertyValue&, const TReadContext&)>;
    struct Property {
        std::string name;
        Setter set;
    };

    TControlClass(AnsiString name, const TControlClass* base) : name_(std::move(name)), base_(base) {}

    const AnsiString& Name() const noexcept { return name_; }
    // The class it derives from; nullptr for TControl itself.
    const TControlClass* Base() const noexcept { return base_; }
    // Whether this is other or derives from it.
    bool InheritsFrom(const TControlClass& other) const noexcept;
    // Its own properties, in the order declared (not its base's).
    const std::vector<Property>& Properties() const noexcept { return properties_; }
    // The property of that name, its own or inherited; nullptr when there is none.
    const Property* FindProperty(std::string_view name) const;

    void Add(std::string name, Setter set) { properties_.push_back({std::move(name), std::move(set)}); }

private:
    AnsiString name_;
    const TControlClass* base_;
    std::vector<Property> properties_;
};

// The names an enumeration's values are written with, as "clBtnFace" for TColor::clBtnFace.
template <class E>
struct TNamedValue {
    const char* name;
    E value;
};

// Declares the published properties of class C. Each takes the property's name as the form
// description writes it and where its value lives in a C: a data member (&C::Width) or a
// function giving a reference to it ([](C& c) -> int& { return c.Font.Height; }).
template <class C>
class TPublish {
public:
    TPublish(AnsiString name, const TControlClass& base) : class_(std::move(name), &base) {}
    // TControl itself, the root of the control classes.
    explicit TPublish(AnsiString name) : class_(std::move(name), nullptr) {}

    template <class Access>
    TPublish& Integer(std::string name, Access access, long long low, long long high) {
        return Add(std::move(name), [access, low, high](C& c, const TPropertyValue& v, const TReadContext&,
                                                        const std::string& property) {
            std::invoke(access, c) = v.IntegerIn(property, low, high);
        });
    }
    template <class Access>
    TPublish& String(std::string name, Access access) {
        return Add(std::move(name), [access](C& c, const TPropertyValue& v, const TReadContext&,
                                             const std::string& property) {
            std::invoke(access, c) = v.String(property);
        });
    }
    template <class Access>
    TPublish& Boolean(std::string name, Access access) {
        return Add(std::move(name), [access](C& c, const TPropertyValue& v, const TReadContext&,
                                             const std::string& property) {
            std::invoke(access, c) = v.Boolean(property);
        });
    }
    // One of the named values; what names the kind of value in the error ("unknown colour x").
    template <class Access, class E, std::size_t N>
    TPublish& Choice(std::string name, Access access, const TNamedValue<E> (&values)[N], const char* what) {
        return Add(std::move(name), [access, &values, what](C& c, const TPropertyValue& v, const TReadContext&,
                                                            const std::string& property) {
            const std::string& given = v.Name(property);
            for (const TNamedValue<E>& named : values)
                if (given == named.name) {
                    std::invoke(access, c) = named.value;
                    return;
                }
            throw EPropertyError("unknown " + std::string(what) + " " + given);
        });
    }
    // A set of flags, each a bool member of the property's value, written "[fsBold, fsItalic]".
    template <class Access, class S, std::size_t N>
    TPublish& Set(std::string name, Access access, const TNamedValue<bool S::*> (&flags)[N], const char* what) {
        return Add(std::move(name), [access, &flags, what](C& c, const TPropertyValue& v, const TReadContext&,
                                                           const std::string& property) {
            S value{};
            for (const std::string& member : v.Members(property)) {
                const TNamedValue<bool S::*>* found = nullptr;
                for (const auto& flag : flags)
                    if (member == flag.name) found = &flag;
                if (found == nullptr) throw EPropertyError("unknown " + std::string(what) + " " + member);
                value.*(found->value) = true;
            }
            std::invoke(access, c) = value;
        });
    }
    // An event: the value names a handler the form class publishes.
    template <class Access>
    TPublish& Event(std::string name, Access access) {
        return Add(std::move(name), [access](C& c, const TPropertyValue& v, const TReadContext& context,
                                             const std::string& property) {
            std::invoke(access, c) = HandlerFor(v, context, property);
        });
    }

    operator TControlClass() const { return class_; }

private:
    template <class F>
    TPublish& Add(std::string name, F set) {
        class_.Add(name, [set = std::move(set), name](TControl& control, const TPropertyValue& value,
                                                      const TReadContext& context) {
            set(dynamic_cast<C&>(control), value, context, name);
        });
        return *this;
    }

    TControlClass class_;
};

// ---- The registry of the classes a form description may create ----

using TControlFactory = TControl* (*)(TComponent* owner);

void RegisterControlClass(const TControlClass& controlClass, TControlFactory create);
// The registered class of that name and how to create one; nullptr when there is none.
struct TRegisteredControl {
    const TControlClass* controlClass;
    TControlFactory create;
};
const TRegisteredControl* FindControlClass(std::string_view name);

// Registers C, when the program starts, as a class the form description may create.
template <class C>
struct TRegisterControl {
    TRegisterControl() {
        RegisterControlClass(C::StaticClass(), [](TComponent* owner) -> TControl* { return new C(owner); });
    }
};

// Something kept for each control class, found for a control's class or the nearest class it
// derives from: what a front end makes a control of each class with, say.
template <class T>
class TClassMap {
public:
    void Add(const TControlClass& controlClass, T value) { values_[&controlClass] = std::move(value); }
    // nullptr when neither controlClass nor any class it derives from has a value.
    const T* Find(const TControlClass& controlClass) const {
        for (const TControlClass* c = &controlClass; c != nullptr; c = c->Base()) {
            auto found = values_.find(c);
            if (found != values_.end()) return &found->second;
        }
        return nullptr;
    }

private:
    std::map<const TControlClass*, T> values_;
};
