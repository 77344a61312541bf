#include "vcl/NumberText.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if !defined(__cpp_lib_to_chars) && defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's exact digits: the browser's own Number.prototype.toExponential(17), the exact value
// correctly rounded to 18 significant digits, its exponent given at least two digits as the C
// library's "%.17e" gives it, which would bring the C library's whole printf into the page for
// this one format. It breaks an exact tie away from zero, where the C library breaks it to even;
// Round15Exact shows why the 15-digit result is the same either way. Returns the length.
EM_JS(int, PageExactDigits, (double magnitude, char* text), {
  var s = magnitude.toExponential(17);
  var e = s.indexOf("e");
  if (s.length - e == 3) s = s.slice(0, e + 2) + "0" + s.slice(e + 2);
  for (var i = 0; i < s.length; ++i) HEAP8[text + i] = s.charCodeAt(i);
  return s.length;
});
#endif

namespace vcl {
namespace {

// std::bit_cast, which the C++ library of the web build (Emscripten's) does not have yet; the
// compiler's builtin, which it is made of, is there for every compiler the program is built with.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

// A positive magnitude rounded to 15 significant digits, read as d.ddd... * 10^exponent.
struct Digits15 {
    char digits[15];  // digits[0..count), the last not zero
    int count;
    int exponent;
};

// Adds one unit in the 15th place, carrying; 9.99...9 becomes 1 with the exponent raised.
void RoundUp(Digits15& d) noexcept {
    int i = 14;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
        d.digits[0] = '1';
        ++d.exponent;
    } else {
        ++d.digits[i];
    }
}

void DropTrailingZeros(Digits15& d) noexcept {
    int count = 15;
    while (count > 1 && d.digits[count - 1] == '0') --count;
    d.count = count;
}

// Finds the exponent at the end of to_chars' scientific text ("e+05", "e-308": a sign and two or
// three digits) and reads it. Returns where the 'e' is.
const char* ReadExponent(const char* end, int& exponent) noexcept {
    const char* e = end[-4] == 'e' ? end - 4 : end - 5;
    int magnitude = (end[-2] - '0') * 10 + (end[-1] - '0');
    if (e == end - 5) magnitude += (e[2] - '0') * 100;
    exponent = e[1] == '-' ? -magnitude : magnitude;
    return e;
}

// Rounds a finite, positive magnitude to 15 digits the exact way. to_chars with precision 17
// gives the exact value correctly rounded to 18 significant digits; that is rounded again, a 16th
// digit of 5 or more going up. to_chars breaks an exact tie in the 18th digit to even rather than
// up, which cannot change the 15-digit result: the two differ only when the 18th digit is even,
// and then the three digits after the 15th (before the tie) are not 499, the one case where one
// more would reach 500. A tie broken away from zero differs from the even one in the same case
// only, an even 18th digit going up, and cannot change it either.
void Round15Exact(double magnitude, Digits15& d) noexcept {
    char text[32];  // "d.ddddddddddddddddde-308"
#ifdef __cpp_lib_to_chars
    const char* end = std::to_chars(text, text + sizeof text, magnitude,
                                    std::chars_format::scientific, 17).ptr;
#elif defined(__EMSCRIPTEN__)
    const char* end = text + PageExactDigits(magnitude, text);
#else
    // A C++ library without floating-point to_chars: the C library's digits, which are exact
    // there too, in the same form.
    const char* end = text + std::snprintf(text, sizeof text, "%.17e", magnitude);
#endif
    ReadExponent(end, d.exponent);
    d.digits[0] = text[0];
    std::memcpy(d.digits + 1, text + 2, 14);
    const int rest = (text[16] - '0') * 100 + (text[17] - '0') * 10 + (text[18] - '0');
    if (rest >= 500) RoundUp(d);
    DropTrailingZeros(d);
}

// The same result, mostly from the shortest text that reads back as the value: to_chars finds
// that about twice as fast as the 18 exact digits.
//
// For a normal double x that text S is within half a unit in its last place: |x - S| <= 2^(E-53)
// with x = M * 2^E, 1 <= M < 2. Let s be S's decimal exponent and d its first digit; then
// x < (d + 1) * 10^s * (1 + 2^-53), so in units of S's 18th digit, u = 10^(s-17),
//     |x - S| <= x * 2^-53 / M < 11.11 * (d + 1) / M u,
// at most 111.1 u. Write S as its first 15 digits B plus t units (0 <= t < 1000). x rounded to 18
// digits lies within that distance plus half a unit of B + t u, so when t is further than that
// from 500 the 15-digit result is B (t below) or B plus one in the 15th digit (t above), and only
// near 500 are the exact digits needed. Across a power of ten the result is the same: with x just
// below 10^s and S = 10^s, t is at most 11.1 and x, within 111 units of its own 18th digit below
// 10^s, rounds up to it; with S = 9.99...9 * 10^s and x at or above 10^(s+1), t is above 880 and
// both round to 10^(s+1). A subnormal has too few significant bits for this and takes the exact
// way.
void Round15(double magnitude, std::uint64_t magnitudeBits, Digits15& d) noexcept {
#ifndef __cpp_lib_to_chars
    // Without the shortest text, the exact way serves every value.
    static_cast<void>(magnitudeBits);
    Round15Exact(magnitude, d);
#else
    constexpr std::uint64_t kSmallestNormal = std::uint64_t{1} << 52;
    if (magnitudeBits < kSmallestNormal) return Round15Exact(magnitude, d);

    char text[32];  // "d.dddddddddddddddde-308", at most 17 digits
    const char* end = std::to_chars(text, text + sizeof text, magnitude,
                                    std::chars_format::scientific).ptr;
    const char* e = ReadExponent(end, d.exponent);
    d.digits[0] = text[0];
    int count = e == text + 1 ? 1 : static_cast<int>(e - text) - 1;  // digits, without the point
    if (count <= 15) {
        if (count > 1) std::memcpy(d.digits + 1, text + 2, static_cast<std::size_t>(count - 1));
        while (count > 1 && d.digits[count - 1] == '0') --count;
        d.count = count;
        return;
    }
    const int t = (text[16] - '0') * 100 + (count == 17 ? (text[17] - '0') * 10 : 0);
    const double m = BitCast<double>((magnitudeBits & ((std::uint64_t{1} << 52) - 1)) |
                                     BitCast<std::uint64_t>(1.0));
    const double reach = 11.11 * (text[0] - '0' + 1) + 2 * m;  // the distance above, times M
    if (std::abs(t - 500) * m <= reach) return Round15Exact(magnitude, d);
    std::memcpy(d.digits + 1, text + 2, 14);
    if (t > 500) RoundUp(d);
    DropTrailingZeros(d);
#endif
}

char* WriteExponent(char* p, int exponent) noexcept {
    *p++ = 'E';
    if (exponent < 0) {
        *p++ = '-';
        exponent = -exponent;
    }
    if (exponent >= 100) {
        *p++ = static_cast<char>('0' + exponent / 100);
        exponent %= 100;
        *p++ = static_cast<char>('0' + exponent / 10);
    } else if (exponent >= 10) {
        *p++ = static_cast<char>('0' + exponent / 10);
    }
    *p++ = static_cast<char>('0' + exponent % 10);
    return p;
}

char* Copy(char* p, const char* from, int count) noexcept {
    std::memcpy(p, from, static_cast<std::size_t>(count));
    return p + count;
}

char* Fill(char* p, char c, int count) noexcept {
    std::memset(p, c, static_cast<std::size_t>(count));
    return p + count;
}

// Lays out the rounded digits: fixed notation from 0.0001 up to below 1e15, scientific outside.
char* Write(char* p, const Digits15& d, char separator) noexcept {
    if (d.exponent < -4 || d.exponent >= 15) {
        *p++ = d.digits[0];
        if (d.count > 1) {
            *p++ = separator;
            p = Copy(p, d.digits + 1, d.count - 1);
        }
        return WriteExponent(p, d.exponent);
    }
    if (d.exponent < 0) {
        *p++ = '0';
        *p++ = separator;
        p = Fill(p, '0', -d.exponent - 1);
        return Copy(p, d.digits, d.count);
    }
    const int units = d.exponent + 1;
    if (d.count <= units) {
        p = Copy(p, d.digits, d.count);
        return Fill(p, '0', units - d.count);
    }
    p = Copy(p, d.digits, units);
    *p++ = separator;
    return Copy(p, d.digits + units, d.count - units);
}

// The decimal digits of value, most significant first.
char* WriteUnsigned(char* p, std::uint64_t value) noexcept {
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) *p++ = reversed[--count];
    return p;
}

std::size_t Length(const char* out, const char* end) noexcept {
    return static_cast<std::size_t>(end - out);
}

}  // namespace

std::size_t FormatFloat(double value, char separator, char* out) noexcept {
    const auto bits = BitCast<std::uint64_t>(value);
    const std::uint64_t magnitudeBits = bits & ~(std::uint64_t{1} << 63);
    constexpr std::uint64_t kInfinity = 0x7FF0'0000'0000'0000;
    char* p = out;
    if (magnitudeBits > kInfinity) return Length(out, Copy(p, "NAN", 3));
    if (magnitudeBits == 0) {
        *p = '0';
        return 1;
    }
    if ((bits >> 63) != 0) *p++ = '-';
    if (magnitudeBits == kInfinity) return Length(out, Copy(p, "INF", 3));
    // A whole number below 10^15 has at most 15 digits and is its own rounding.
    const double magnitude = BitCast<double>(magnitudeBits);
    if (magnitude < 1e15) {
        const auto whole = static_cast<std::uint64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) return Length(out, WriteUnsigned(p, whole));
    }
    Digits15 digits;
    Round15(magnitude, magnitudeBits, digits);
    return Length(out, Write(p, digits, separator));
}

std::size_t FormatInt(int value, char* out) noexcept {
    return FormatInt(static_cast<long long>(value), out);
}

std::size_t FormatInt(long long value, char* out) noexcept {
    char* p = out;
    // Through unsigned, so that the smallest value's magnitude does not overflow.
    auto magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *p++ = '-';
        magnitude = 0u - magnitude;
    }
    return Length(out, WriteUnsigned(p, magnitude));
}

std::size_t FormatUnsigned(unsigned long long value, char* out) noexcept {
    return Length(out, WriteUnsigned(out, value));
}

}  // namespace vcl
