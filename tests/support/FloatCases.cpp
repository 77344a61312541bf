#include "FloatCases.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string_view>

// Through memcpy: the C++ library of the page's build has no std::bit_cast yet.
double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

namespace {

// Expected texts worked out from the exact values by hand (Python's decimal module), not by
// running the code under test. The notes give the exact digits where two roundings matter.
const WorkedCase kWorkedCases[] = {
    {0.0, '.', "0"},
    {-0.0, '.', "0"},
    {std::numeric_limits<double>::infinity(), '.', "INF"},
    {-std::numeric_limits<double>::infinity(), '.', "-INF"},
    {std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    {-std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    {FromBits(0x7FF0'0000'0000'0001), '.', "NAN"},  // signalling, smallest payload
    {FromBits(0xFFFF'FFFF'FFFF'FFFF), '.', "NAN"},
    {std::numbers::pi, '.', "3.14159265358979"},
    {2.0 / 3.0, '.', "0.666666666666667"},
    {-2.0 / 3.0, '.', "-0.666666666666667"},
    {0.1, '.', "0.1"},
    {0.3, '.', "0.3"},
    {0.5, '.', "0.5"},
    {2.0, '.', "2"},
    {100.0, '.', "100"},
    {-1.5, '.', "-1.5"},
    {static_cast<double>(0.1f), '.', "0.100000001490116"},
    // 2^-22 = 2.384185791015625E-7: a 16th digit 5 with nothing after rounds up.
    {0x1p-22, '.', "2.38418579101563E-7"},
    {-0x1p-22, '.', "-2.38418579101563E-7"},
    {100000000000000.5, '.', "100000000000001"},
    // Exact digits 16 to 19 are 4995 to 4999: 18 digits give ...500, which rounds up.
    {0x1.9fb12ef5b8e10p+2, '.', "6.49518941875751"},        // 6.4951894187575049954...
    {0x1.248a80451b06bp+7, '.', "146.270509872007"},        // 146.27050987200649956...
    {0x1.12a866c475d0ep-33, '.', "1.24899915184154E-10"},   // 1.2489991518415349991...E-10
    {0x1.a20747fc935cep+333, '.', "2.85729066604777E100"},  // 2.8572906660477649958...E100
    {0x1.41fdcd83947afp+832, '.', "3.602141116475E250"},    // 3.6021411164749949961...E250
    // Exact digits 16.. are 4991...: 18 digits give ...499, which stays down.
    {0x1.66ebea2502e79p+10, '.', "1435.68616605075"},  // 1435.6861660507549913...
    {0x1.110f9e65d98d2p+2, '.', "4.26657829233427"},   // 4.2665782923342749910...
    // Exact ties in the 19th digit: 5000000000000005625 and 1999999999999999375.
    {0x1.c6bf526340009p+48, '.', "500000000000001"},
    {0x1.6bcc41e8ffffep+47, '.', "200000000000000"},
    // The notation thresholds, taken on the rounded value.
    {0.0001, '.', "0.0001"},
    {0.00012345, '.', "0.00012345"},
    {0.00015, '.', "0.00015"},
    {0x1.a36e2eb1c432cp-14, '.', "0.0001"},             // 9.99999999999999912...E-5
    {0x1.a36e2eb1c4329p-14, '.', "0.0001"},             // 9.99999999999999505...E-5
    {0x1.a36e2eb1c4328p-14, '.', "9.99999999999999E-5"},  // 9.99999999999999370...E-5
    {-0.0001, '.', "-0.0001"},
    {0.00001, '.', "1E-5"},
    {-0.00001, '.', "-1E-5"},
    {5e-5, '.', "5E-5"},
    {1.25e-7, '.', "1.25E-7"},
    {1e14, '.', "100000000000000"},
    {999999999999999.4, '.', "999999999999999"},  // 999999999999999.375
    {999999999999999.5, '.', "1E15"},
    {0x1.c6bf52633ffffp+49, '.', "1E15"},  // 999999999999999.875
    {1e15, '.', "1E15"},
    {0x1.c6bf526340001p+49, '.', "1E15"},  // 1000000000000000.125
    {123456789012345678.0, '.', "1.23456789012346E17"},
    {1.5e20, '.', "1.5E20"},
    {1e23, '.', "1E23"},  // 99999999999999991611392
    {1e100, '.', "1E100"},
    {1e-100, '.', "1E-100"},
    // The ends of the range.
    {DBL_MAX, '.', "1.79769313486232E308"},
    {-DBL_MAX, '.', "-1.79769313486232E308"},
    {DBL_MIN, '.', "2.2250738585072E-308"},
    {0x0.fffffffffffffp-1022, '.', "2.2250738585072E-308"},  // largest subnormal
    {0x0.0000000000003p-1022, '.', "1.48219693752374E-323"},
    {0x0.0000000000001p-1022, '.', "4.94065645841247E-324"},
    {-0x0.0000000000001p-1022, '.', "-4.94065645841247E-324"},
    // The separator replaces "." everywhere.
    {2.0, ',', "2"},
    {2.5, ',', "2,5"},
    {-0.5, ',', "-0,5"},
    {0.0001, ',', "0,0001"},
    {std::numbers::pi, ',', "3,14159265358979"},
    {1.5e20, ',', "1,5E20"},
    {0x1p-22, ',', "2,38418579101563E-7"},
    {0x0.0000000000001p-1022, ',', "4,94065645841247E-324"},
};

}  // namespace

std::span<const WorkedCase> WorkedFloatCases() { return kWorkedCases; }

namespace {

// Generated doubles, each family aimed at a part of the rule.
class FloatSamples {
public:
    explicit FloatSamples(std::uint64_t seed) : random_(seed) {}

    void Add(double value) { values.push_back(value); }

    // The value and its `steps` neighbours on each side.
    void AddAround(double value, int steps) {
        Add(value);
        double below = value, above = value;
        for (int i = 0; i < steps; ++i) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            Add(below);
            Add(above);
        }
    }

    // The double nearest to a decimal text, as the compiler or a user would produce it.
    double Parse(const char* text) { return std::strtod(text, nullptr); }

    std::uint64_t Bits() { return random_(); }
    std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }
    double Sign() { return (random_() & 1) != 0 ? -1.0 : 1.0; }

    std::vector<double> values;

private:
    std::mt19937_64 random_;
};

}  // namespace

std::vector<double> RandomBitPatterns() {
    FloatSamples s(1);
    while (s.values.size() < 40'000) {
        const double value = FromBits(s.Bits());
        if (std::isfinite(value)) s.Add(value);
    }
    return s.values;
}

std::vector<double> ShortDecimals() {
    FloatSamples s(2);
    char text[48];
    for (int i = 0; i < 20'000; ++i) {
        const auto digits = 1 + s.Below(999'999);
        const int places = static_cast<int>(s.Below(26));
        std::snprintf(text, sizeof text, "%llue-%d", static_cast<unsigned long long>(digits),
                      places);
        s.Add(s.Sign() * s.Parse(text));
    }
    return s.values;
}

std::vector<double> Integers() {
    FloatSamples s(3);
    for (int i = 0; i < 10'000; ++i) {
        const auto bits = 1 + s.Below(64);
        const std::uint64_t n = s.Bits() >> (64 - bits);
        s.Add(s.Sign() * static_cast<double>(n));
    }
    double power = 1;
    for (int k = 0; k <= 22; ++k, power *= 10) s.AddAround(power, 3);  // exact up to 1e22
    for (int k = 0; k < 1024; ++k) s.Add(std::ldexp(1.0, k));
    return s.values;
}

// Decimals that sit on the 15-digit rounding edge: 15 digits then 5, 4999... and 5000...1 (where
// the rounding at 18 digits decides), or 4 and 6 beside them, each with its neighbouring doubles.
// Half of them land in the fixed-notation range.
std::vector<double> RoundingEdges() {
    FloatSamples s(4);
    const char* const tails[] = {"5", "49999999", "4999999999999", "50000001", "4", "6"};
    char text[64];
    for (int i = 0; i < 6'000; ++i) {
        const auto digits = 100'000'000'000'000ull + s.Below(900'000'000'000'000ull);
        const int exponent = (i % 2 == 0) ? -4 + static_cast<int>(s.Below(19))
                                          : -322 + static_cast<int>(s.Below(630));
        for (const char* tail : tails) {
            std::snprintf(text, sizeof text, "%llu%se%d", static_cast<unsigned long long>(digits),
                          tail, exponent - 14 - static_cast<int>(std::string_view(tail).size()));
            s.AddAround(s.Sign() * s.Parse(text), 1);
        }
    }
    // Exact ties in the 19th digit: n + k/16 with 15 integer digits has exactly 19 digits.
    for (int i = 0; i < 2'000; ++i) {
        const auto n = 100'000'000'000'000ull + s.Below((1ull << 49) - 100'000'000'000'000ull);
        s.Add(static_cast<double>(n) + static_cast<double>(2 * s.Below(8) + 1) / 16);
    }
    for (int k = 1; k <= 1074; ++k) s.Add(std::ldexp(1.0, -k));  // 5^k digits, ending in 5
    return s.values;
}

// Around every power of ten (where 9.99...9 carries into the next decade) and, more closely,
// around the two places where the notation changes.
std::vector<double> NotationThresholds() {
    FloatSamples s(5);
    char text[16];
    for (int k = -323; k <= 308; ++k) {
        std::snprintf(text, sizeof text, "1e%d", k);
        s.AddAround(s.Parse(text), 20);
    }
    for (double threshold : {1e-4, 1e15, -1e-4, -1e15}) s.AddAround(threshold, 2'000);
    return s.values;
}

std::vector<double> Subnormals() {
    FloatSamples s(6);
    for (int i = 0; i < 5'000; ++i) s.Add(s.Sign() * FromBits(s.Below(1ull << 52)));
    for (std::uint64_t m = 1; m <= 300; ++m) s.Add(FromBits(m));
    s.AddAround(DBL_MIN, 300);
    return s.values;
}
