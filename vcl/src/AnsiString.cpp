/*
 * Builds the text of integers, floating-point numbers and single character codes; integers are
 * formatted into a stack buffer, of which the part written is copied out.
 */
#include "vcl/AnsiString.h"

#include "Utf8.h"
#include "vcl/NumberText.h"
#include "vcl/SysUtils.h"

std::string AnsiString::IntegerText(long long value) {
    char text[vcl::kMaxIntegerText];
    return std::string(text, vcl::FormatInt(value, text));
}

std::string AnsiString::UnsignedText(unsigned long long value) {
    char text[vcl::kMaxIntegerText];
    return std::string(text, vcl::FormatUnsigned(value, text));
}

std::string AnsiString::FloatText(double value) { return FloatToStr(value).str(); }

std::string AnsiString::CharacterText(char32_t code) {
    std::string text;
    // A code AppendUtf8 refuses ends in an exception, so a caller gets no empty text for it.
    if (!vcl::AppendUtf8(text, code))
        throw Exception("Character code " + IntegerText(static_cast<long long>(code)) +
                        " is not a character");
    return text;
}
