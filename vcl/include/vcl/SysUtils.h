#pragma once
// Number text, the decimal separator and the exception classes.

#include <exception>

#include "vcl/AnsiString.h"

AnsiString IntToStr(int value);
AnsiString FloatToStr(double value);

// The decimal separator of the user's regional settings (LC_ALL, then LC_NUMERIC, then LANG),
// read once at start-up; "." when they cannot be read. The process's C locale is left alone.
char DecimalSeparator() noexcept;
// Reads the regional settings again, for when the desktop announces a change.
void ReloadDecimalSeparator() noexcept;
// Sets the separator directly (tests, and front ends that know better).
void SetDecimalSeparator(char separator) noexcept;

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// Raised to leave an event handler quietly: the event dispatch drops it without a box.
class EAbort : public Exception {
public:
    using Exception::Exception;
    EAbort() : Exception("Operation aborted") {}
};

// The program's command line, kept by the process entry: ParamStr(0) is the program itself.
void SetProgramArguments(int argc, char** argv) noexcept;
int ParamCount() noexcept;
AnsiString ParamStr(int index);
