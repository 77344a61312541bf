#pragma once
// AnsiString: the library's one text type, a value over std::string.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* text) : text_(text ? text : "") {}
    AnsiString(std::string text) : text_(std::move(text)) {}
    AnsiString(std::string_view text) : text_(text) {}
    AnsiString(char c) : text_(1, c) {}  // one character, not its code
    AnsiString(bool) = delete;           // neither "1" nor "true": say which
    AnsiString(int value);     // decimal digits, as IntToStr
    AnsiString(double value);  // general format, as FloatToStr (a float widens)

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
    std::string text_;
};
