#pragma once
// The number-text kernels behind IntToStr and FloatToStr: small pure functions that write into
// a caller's buffer and allocate nothing.

#include <cstddef>

namespace vcl {

// Longest text FormatFloat can write ("-1.23456789012345E-308" and the like), without a NUL.
inline constexpr std::size_t kMaxFloatText = 32;

// Writes the text of value (general format, at most 15 significant digits, the exact value
// rounded first to 18 digits and then to 15) with the given decimal separator into out, which
// holds at least kMaxFloatText characters. Returns the number of characters written; no NUL.
std::size_t FormatFloat(double value, char separator, char* out) noexcept;

// Writes the decimal text of value into out (at least 12 characters). Returns the length.
std::size_t FormatInt(int value, char* out) noexcept;

// Longest text of a 64-bit integer ("-9223372036854775808", "18446744073709551615").
inline constexpr std::size_t kMaxIntegerText = 20;
// The same for the widest integers, into out of at least kMaxIntegerText characters.
std::size_t FormatInt(long long value, char* out) noexcept;
std::size_t FormatUnsigned(unsigned long long value, char* out) noexcept;

}  // namespace vcl
