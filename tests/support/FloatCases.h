#pragma once
// Doubles to check the program's number text on: worked examples with the texts expected of
// them, and generated families, each aimed at a part of the rounding rule. The same for every
// build the kernels are checked in (the desktop's tests, and the page's in Node.js).

#include <cstdint>
#include <span>
#include <vector>

struct WorkedCase {
    double value;
    char separator;
    const char* text;
};

std::span<const WorkedCase> WorkedFloatCases();

double FromBits(std::uint64_t bits);

std::vector<double> RandomBitPatterns();
std::vector<double> ShortDecimals();
std::vector<double> Integers();
std::vector<double> RoundingEdges();
std::vector<double> NotationThresholds();
std::vector<double> Subnormals();
