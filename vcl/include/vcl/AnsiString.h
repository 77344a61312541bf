#pragma once
// AnsiString: the library's one text type, a value over std::string holding UTF-8.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* text) : text_(text ? text : "") {}
    AnsiString(std::string text) : text_(std::move(text)) {}
    AnsiString(std::string_view text) : text_(text) {}
    // The text of a value of any arithmetic type:
    // - char (and char8_t): that one character, not its code;
    // - char16_t, char32_t, wchar_t: that character in UTF-8 (Exception when the code is none);
    // - bool: "1" or "0", as C++ converts it to a number;
    // - any other integer (signed char and unsigned char included: they are small numbers):
    //   its decimal digits, as IntToStr writes an int;
    // - float, double, long double: the general format of FloatToStr, the value first
    //   converted to double (a float widens exactly).
    // Pointers other than const char* are refused rather than turned into "1".
    template <class T>
        requires std::is_arithmetic_v<T>
    AnsiString(T value) : text_(TextOf(value)) {}

    const char* c_str() const noexcept { return text_.c_str(); }
    int Length() const noexcept { return static_cast<int>(text_.size()); }
    bool IsEmpty() const noexcept { return text_.empty(); }
    const std::string& str() const noexcept { return text_; }

    AnsiString& operator+=(const AnsiString& other) {
        text_ += other.text_;
        return *this;
    }
    friend AnsiString operator+(AnsiString left, const AnsiString& right) {
        left += right;
        return left;
    }
    friend bool operator==(const AnsiString&, const AnsiString&) = default;
    friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) noexcept {
        return a.text_.compare(b.text_) <=> 0;
    }

private:
    template <class T>
    static std::string TextOf(T value) {
        if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char8_t>)
            return std::string(1, static_cast<char>(value));
        else if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t> ||
                           std::is_same_v<T, wchar_t>)
            return CharacterText(static_cast<char32_t>(value));
        else if constexpr (std::is_same_v<T, bool>)
            return value ? "1" : "0";
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            return IntegerText(value);
        else if constexpr (std::is_integral_v<T>)
            return UnsignedText(value);
        else
            return FloatText(static_cast<double>(value));
    }
    static std::string IntegerText(long long value);
    static std::string UnsignedText(unsigned long long value);
    static std::string FloatText(double value);
    static std::string CharacterText(char32_t code);

    std::string text_;
};
