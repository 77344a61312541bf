#include "vcl/AnsiString.h"

#include "vcl/NumberText.h"
#include "vcl/SysUtils.h"

AnsiString IntToStr(int value) {
    char text[12];
    return AnsiString(std::string_view(text, vcl::FormatInt(value, text)));
}

AnsiString FloatToStr(double value) {
    char text[vcl::kMaxFloatText];
    return AnsiString(std::string_view(text, vcl::FormatFloat(value, DecimalSeparator(), text)));
}

AnsiString::AnsiString(int value) : AnsiString(IntToStr(value)) {}

AnsiString::AnsiString(double value) : AnsiString(FloatToStr(value)) {}
