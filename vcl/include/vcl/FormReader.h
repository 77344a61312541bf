#pragma once
// Reads a form description: nested "object Name: TClass ... end" blocks of "Property = value"
// lines. Components are created in the order listed, owned by the form and placed on it; names
// are bound to the form class's published fields and handlers. The classes a description may
// create, and the properties of each, are the ones the control classes publish (ControlClass.h).
//
// The text is UTF-8, and so is every string read from it: a quoted piece is taken as it is
// written, and a character code (#233) names a Unicode character, written in UTF-8 (#233 is
// "é"). A pair of codes for the two halves of a UTF-16 surrogate pair is one character.

#include <string>
#include <string_view>

#include "vcl/FormClass.h"
#include "vcl/Forms.h"
#include "vcl/PropertyValue.h"

class EReadError : public Exception {
public:
    using Exception::Exception;
};

// What a description says, in the order it says it: each object as its header is read, each
// property of the object last begun, and the end of each object, the outermost last. An event
// may raise EReadError to refuse what it is told; the reading stops there.
class TFormDescriptionEvents {
public:
    virtual ~TFormDescriptionEvents() = default;
    virtual void Object(const std::string& name, const std::string& className, int line) = 0;
    virtual void Property(const std::string& name, const TPropertyValue& value, int line) = 0;
    virtual void End(int line) = 0;
};

// Reads text, handing what it says to events. Raises EReadError, naming the line and the
// problem, when the text has bad syntax, a string that is not UTF-8 or a code that is no
// character, or an object inside one that is not the outermost.
void ReadFormDescription(std::string_view text, TFormDescriptionEvents& events);

// Reads text into form. Raises EReadError, naming the line and the problem, when the text has
// bad syntax, a string that is not UTF-8 or a code that is no character, an unknown class,
// property or handler, a component without a published field, or lacks a component for one of
// the published fields. Raises EFormClassError, before reading anything, when form is not of
// the C++ class whose fields and handlers formClass names.
void ReadForm(TForm& form, const TFormClass& formClass, std::string_view text);
