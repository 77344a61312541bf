/*
 * Checked access to a parsed property value. Each accessor first passes through Expect, which
 * throws EPropertyError naming the property and both kinds when the stored kind differs, so a
 * payload is read only under its own kind. Boolean and HandlerFor build on Name: one accepts two
 * spellings, the other looks the name up in the read context.
 */
#include "vcl/PropertyValue.h"

namespace {

const char* KindName(TPropertyValue::Kind kind) {
    switch (kind) {
        case TPropertyValue::Kind::Integer: return "a number";
        case TPropertyValue::Kind::String: return "a string";
        case TPropertyValue::Kind::Name: return "a name";
        case TPropertyValue::Kind::Set: return "a set";
    }
    return "a value";
}

}  // namespace

void TPropertyValue::Expect(Kind wanted, const std::string& property) const {
    if (kind != wanted)
        throw EPropertyError(property + " takes " + KindName(wanted) + ", not " + KindName(kind));
}

int TPropertyValue::IntegerIn(const std::string& property, long long low, long long high) const {
    Expect(Kind::Integer, property);
    // The range test comes before the narrowing cast, so low and high must themselves fit in int;
    // with 0 to 32767, 40000 throws.
    if (number < low || number > high)
        throw EPropertyError(property + " = " + std::to_string(number) + " is out of range");
    return static_cast<int>(number);
}

const std::string& TPropertyValue::String(const std::string& property) const {
    Expect(Kind::String, property);
    return text;
}

// Shares text with String; only kind tells the two apart.
const std::string& TPropertyValue::Name(const std::string& property) const {
    Expect(Kind::Name, property);
    return text;
}

bool TPropertyValue::Boolean(const std::string& property) const {
    const std::string& name = Name(property);
    if (name == "True") return true;
    if (name == "False") return false;
    throw EPropertyError(property + " takes True or False, not " + name);
}

const std::vector<std::string>& TPropertyValue::Members(const std::string& property) const {
    Expect(Kind::Set, property);
    return set;
}

TNotifyEvent HandlerFor(const TPropertyValue& value, const TReadContext& context,
                        const std::string& property) {
    const std::string& name = value.Name(property);
    TNotifyEvent handler = context.handler(name);
    if (!handler) throw EPropertyError(context.formClassName.str() + " publishes no handler " + name);
    return handler;
}
