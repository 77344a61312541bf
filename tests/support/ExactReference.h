#pragma once
// A slow, exact model of the program's number text, for checking the fast kernels against.
//
// It works from the double's bits alone: the mantissa and binary exponent are expanded into the
// value's complete decimal digits with a small big integer, and the text is laid out from that
// digit string. It shares nothing with vcl/NumberText.cpp and calls neither to_chars nor printf.

#include <string>

// Every significant digit of |value|'s exact decimal expansion, in scientific form with a "."
// and a signed exponent ("2.384185791015625E-7", "1E0", "-0E0" for negative zero). Infinity and
// not-a-number give "INF", "-INF" and "NAN". For diagnostics.
std::string ExactDecimalText(double value);

// The text FloatToStr writes for value with the given decimal separator: the exact value rounded
// to 18 significant digits, that rounded to 15 (a 16th digit of 5 or more rounds up), trailing
// zeros dropped, fixed notation for rounded magnitudes in [0.0001, 1e15), scientific otherwise.
std::string ReferenceFloatText(double value, char separator);
