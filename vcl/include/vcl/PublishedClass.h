#pragma once
// What a control class publishes, declared once by the class itself: its name, its base and
// the properties a form description may set, with how each is read. A front end can keep what
// it makes for each class in a TClassMap.
//
// A control class C publishes itself with a static StaticClass() built from TPublish, naming
// the class it derives from:
//
//     const TControlClass& TButton::StaticClass() {
//         static const TControlClass c = TPublish<TButton, TControl>("TButton")
//             .Integer("TabOrder", &TButton::TabOrder, 0, 32767)
//             .Event("OnClick", &TButton::OnClick);
//         return c;
//     }

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vcl/AnsiString.h"
#include "vcl/PropertyValue.h"

class TControl;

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

// Declares the published properties of class C, which derives from Base (void only for
// TControl itself, the root of the control classes). Each property takes its name as the form
// description writes it and where its value lives in a C: a data member (&C::Width) or a
// function giving a reference to it ([](C& c) -> int& { return c.Font.Height; }).
template <class C, class Base = void>
class TPublish {
    static_assert(std::is_void_v<Base> ? std::is_same_v<C, TControl>
                                       : std::is_base_of_v<Base, C> && !std::is_same_v<Base, C>,
                  "a control class publishes the class it derives from; only TControl has none");

public:
    explicit TPublish(AnsiString name) : class_(std::move(name), BaseClass()) {}

    template <class Access>
    TPublish& Integer(std::string name, Access access, long long low, long long high) {
        return Add(std::move(name), access, [low, high](const TPropertyValue& v, const TReadContext&,
                                                        const std::string& property) {
            return v.IntegerIn(property, low, high);
        });
    }
    template <class Access>
    TPublish& String(std::string name, Access access) {
        return Add(std::move(name), access,
                   [](const TPropertyValue& v, const TReadContext&,
                      const std::string& property) -> const std::string& {
                       return v.String(property);
                   });
    }
    template <class Access>
    TPublish& Boolean(std::string name, Access access) {
        return Add(std::move(name), access,
                   [](const TPropertyValue& v, const TReadContext&, const std::string& property) {
                       return v.Boolean(property);
                   });
    }
    // One of the named values; what names the kind of value in the error ("unknown colour x").
    template <class Access, class E, std::size_t N>
    TPublish& Choice(std::string name, Access access, const TNamedValue<E> (&values)[N], const char* what) {
        return Add(std::move(name), access, [&values, what](const TPropertyValue& v, const TReadContext&,
                                                            const std::string& property) {
            const std::string& given = v.Name(property);
            for (const TNamedValue<E>& named : values)
                if (given == named.name) return named.value;
            throw EPropertyError("unknown " + std::string(what) + " " + given);
        });
    }
    // A set of flags, each a bool member of the property's value, written "[fsBold, fsItalic]".
    template <class Access, class S, std::size_t N>
    TPublish& Set(std::string name, Access access, const TNamedValue<bool S::*> (&flags)[N], const char* what) {
        return Add(std::move(name), access, [&flags, what](const TPropertyValue& v, const TReadContext&,
                                                           const std::string& property) {
            S value{};
            for (const std::string& member : v.Members(property)) {
                const TNamedValue<bool S::*>* found = nullptr;
                for (const auto& flag : flags)
                    if (member == flag.name) found = &flag;
                if (found == nullptr) throw EPropertyError("unknown " + std::string(what) + " " + member);
                value.*(found->value) = true;
            }
            return value;
        });
    }
    // An event: the value names a handler the form class publishes.
    template <class Access>
    TPublish& Event(std::string name, Access access) {
        return Add(std::move(name), access, &HandlerFor);
    }

    operator TControlClass() const { return class_; }

private:
    static const TControlClass* BaseClass() {
        if constexpr (std::is_void_v<Base>)
            return nullptr;
        else
            return &Base::StaticClass();
    }

    // The one way a property is set: read the value, as the property takes it, from what the
    // form description wrote, and store it where access says.
    template <class Access, class Read>
    TPublish& Add(std::string name, Access access, Read read) {
        class_.Add(name, [access, read = std::move(read), name](TControl& control, const TPropertyValue& value,
                                                                const TReadContext& context) {
            std::invoke(access, dynamic_cast<C&>(control)) = std::invoke(read, value, context, name);
        });
        return *this;
    }

    TControlClass class_;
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
