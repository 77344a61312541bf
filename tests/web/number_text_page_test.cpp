// The number text as the page writes it, where the exact digits come from the browser's
// JavaScript: FormatFloat against the worked examples and the exact reference over the same
// generated doubles as the desktop's test. Run by Node.js; prints each mismatch (the first few)
// and fails if there is any.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ExactReference.h"
#include "FloatCases.h"
#include "vcl/NumberText.h"

namespace {

std::string Format(double value, char separator) {
    char text[vcl::kMaxFloatText];
    return std::string(text, vcl::FormatFloat(value, separator, text));
}

int mismatches = 0;

void Expect(double value, const std::string& actual, const std::string& expected) {
    if (actual == expected || ++mismatches > 10) return;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::printf("0x%016llx (%s): FormatFloat \"%s\", expected \"%s\"\n",
                static_cast<unsigned long long>(bits), ExactDecimalText(value).c_str(),
                actual.c_str(), expected.c_str());
}

}  // namespace

int main() {
    for (const WorkedCase& c : WorkedFloatCases()) Expect(c.value, Format(c.value, c.separator), c.text);
    std::size_t count = WorkedFloatCases().size();
    for (auto family : {RandomBitPatterns, ShortDecimals, Integers, RoundingEdges,
                        NotationThresholds, Subnormals}) {
        const std::vector<double> values = family();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const char separator = (i % 2 == 0) ? '.' : ',';
            Expect(values[i], Format(values[i], separator), ReferenceFloatText(values[i], separator));
        }
        count += values.size();
    }
    std::printf("%d mismatches of %zu values\n", mismatches, count);
    return mismatches == 0 ? 0 : 1;
}
