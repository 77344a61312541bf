#pragma once
// Number text, the decimal separator and the exception classes.

#include <exception>

#include "vcl/AnsiString.h"

AnsiString IntToStr(int value);
AnsiString FloatToStr(double value);

// The decimal separator of the user's regional settings (LC_ALL, then LC_NUMERIC, then LANG),
// read once at start-up and converted from the locale's character set to UTF-8; "." when they
// cannot be read or it is more than one byte in UTF-8. The process's C locale is left alone.
char DecimalSeparator() noexcept;
// Sets the separator directly (tests, and front ends that know better).
void SetDecimalSeparator(char separator) noexcept;

namespace vcl {
// The separator the regional settings in the environment give now: what DecimalSeparator
// starts from.
char ReadDecimalSeparator() noexcept;
}  // namespace vcl

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// The text a standard exception carries, as an error box shows it: "Out of memory" for a failed
// allocation (whose own text is only its class's name), else its what().
AnsiString ExceptionText(const std::exception& exception);

// Raised to leave an event handler quietly: the event dispatch drops it without a box.
class EAbort : public Exception {
public:
    using Exception::Exception;
    EAbort() : Exception("Operation aborted") {}
};
