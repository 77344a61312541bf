// Number text: FloatToStr and its kernel against std::to_chars with 15 significant digits, the
// fastest standard way to the same general format. One iteration formats one value; the values
// cycle through a fixed mix, so the time per iteration is the time per value.
//
// The argument picks the values: 0 the whole mix, 1 random bit patterns of finite doubles,
// 2 short decimals (0.1, 3.25, ...), 3 integers, 4 very small and very large magnitudes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "vcl/NumberText.h"
#include "vcl/SysUtils.h"

namespace {

constexpr std::size_t kPerFamily = 1024;

std::vector<double> Family(int family, std::mt19937_64& random) {
    std::vector<double> values;
    char text[32];
    while (values.size() < kPerFamily) {
        const std::uint64_t r = random();
        switch (family) {
            case 1: {
                const double value = std::bit_cast<double>(r);
                if (std::isfinite(value)) values.push_back(value);
                break;
            }
            case 2:
                std::snprintf(text, sizeof text, "%de-%d", static_cast<int>(r % 10000),
                              static_cast<int>((r >> 20) % 5));
                values.push_back(std::strtod(text, nullptr));
                break;
            case 3: {
                const std::uint64_t bound = (r & 1) != 0 ? 1'000'000'000 : std::uint64_t{1} << 53;
                values.push_back(static_cast<double>((r >> 8) % bound));
                break;
            }
            default: {
                const double mantissa = 1.0 + static_cast<double>(r >> 11) * 0x1p-53 * 9.0;
                const int exponent = 20 + static_cast<int>((r >> 1) % 280);
                values.push_back(mantissa * std::pow(10.0, (r & 1) ? exponent : -exponent));
                break;
            }
        }
    }
    return values;
}

// The values for a benchmark argument, in a fixed shuffled order; the size is a power of two.
const std::vector<double>& Values(int family) {
    static const std::vector<std::vector<double>> all = [] {
        std::mt19937_64 random(20240611);
        std::vector<std::vector<double>> sets(5);
        for (int f = 1; f <= 4; ++f) {
            sets[f] = Family(f, random);
            sets[0].insert(sets[0].end(), sets[f].begin(), sets[f].end());
        }
        std::shuffle(sets[0].begin(), sets[0].end(), random);
        return sets;
    }();
    return all[static_cast<std::size_t>(family)];
}

void BM_ToCharsGeneral15(benchmark::State& state) {
    const std::vector<double>& values = Values(static_cast<int>(state.range(0)));
    const std::size_t mask = values.size() - 1;
    std::size_t i = 0;
    char text[vcl::kMaxFloatText];
    for (auto _ : state) {
        const auto result = std::to_chars(text, text + sizeof text, values[i++ & mask],
                                          std::chars_format::general, 15);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::DoNotOptimize(text);
    }
}

void BM_FormatFloat(benchmark::State& state) {
    const std::vector<double>& values = Values(static_cast<int>(state.range(0)));
    const std::size_t mask = values.size() - 1;
    std::size_t i = 0;
    char text[vcl::kMaxFloatText];
    for (auto _ : state) {
        const std::size_t length = vcl::FormatFloat(values[i++ & mask], '.', text);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(text);
    }
}

void BM_FloatToStr(benchmark::State& state) {
    const std::vector<double>& values = Values(static_cast<int>(state.range(0)));
    const std::size_t mask = values.size() - 1;
    std::size_t i = 0;
    for (auto _ : state) {
        AnsiString text = FloatToStr(values[i++ & mask]);
        benchmark::DoNotOptimize(text);
    }
}

BENCHMARK(BM_ToCharsGeneral15)->ArgName("values")->DenseRange(0, 4);
BENCHMARK(BM_FormatFloat)->ArgName("values")->DenseRange(0, 4);
BENCHMARK(BM_FloatToStr)->ArgName("values")->DenseRange(0, 4);

}  // namespace
