#pragma once
// A property's value as the form description writes it, and what the form reader offers a
// property as it sets it.

#include <functional>
#include <string>
#include <vector>

#include "vcl/SysUtils.h"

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
