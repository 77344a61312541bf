#pragma once
// Reads a form description: nested "object Name: TClass ... end" blocks of "Property = value"
// lines. Components are created in the order listed, owned by the form and placed on it; names
// are bound to the form class's published fields and handlers.

#include <string_view>

#include "vcl/Forms.h"

class EReadError : public Exception {
public:
    using Exception::Exception;
};

// Reads text into form. Raises EReadError, naming the line and the problem, when the text has
// bad syntax, an unknown class, property or handler, or a component without a published field.
void ReadForm(TForm& form, const TFormClass& formClass, std::string_view text);
