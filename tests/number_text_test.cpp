// The number-text kernels: FormatFloat against worked examples and against the exact reference
// over many generated doubles, and FormatInt.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ExactReference.h"
#include "FloatCases.h"
#include "vcl/NumberText.h"

// Every allocation through operator new in this program is counted, so that a test can check
// that the kernels allocate nothing.
namespace {
// Holds a running total since the program began, so only the difference between two readings means
// anything. Relaxed order is enough because the count guards no other data.
std::atomic<long> allocations{0};
}  // namespace

// The default operator new[] forwards here, so arrays, strings and vectors are counted too. Memory
// taken directly with malloc is not.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, which would read as out of memory here. Asking for
    // one byte gives an empty request a real address of its own.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// The blocks come from malloc, so both the plain and the sized form have to hand them to free. The
// compiler may pick either one.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// FormatFloat returns the length it wrote, and the string is built from that count, so no
// terminating zero is needed in the buffer.
std::string Format(double value, char separator) {
    char text[vcl::kMaxFloatText];
    return std::string(text, vcl::FormatFloat(value, separator, text));
}

// The bit pattern names one double exactly, where printed decimals could hide the difference
// between neighbours or between 0.0 and -0.0. The text takes 19 bytes: "0x", 16 digits and the
// terminator.
std::string Hex(double value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return text;
}

TEST(FormatFloatTest, WritesTheWorkedCases) {
    for (const WorkedCase& c : WorkedFloatCases()) {
        EXPECT_EQ(Format(c.value, c.separator), c.text) << Hex(c.value);
    }
}

// The differential check below is only as good as the reference, so it must get these right too.
TEST(ExactReferenceTest, WritesTheWorkedCases) {
    for (const WorkedCase& c : WorkedFloatCases()) {
        EXPECT_EQ(ReferenceFloatText(c.value, c.separator), c.text) << Hex(c.value);
    }
}

TEST(ExactReferenceTest, ExpandsExactly) {
    EXPECT_EQ(ExactDecimalText(0x1p-22), "2.384185791015625E-7");
    EXPECT_EQ(ExactDecimalText(0.1), "1.000000000000000055511151231257827021181583404541015625E-1");
    EXPECT_EQ(ExactDecimalText(-1e23), "-9.9999999999999991611392E22");
    EXPECT_EQ(ExactDecimalText(0x1p63), "9.223372036854775808E18");
    EXPECT_EQ(ExactDecimalText(-0.0), "-0E0");
    const std::string smallest = ExactDecimalText(0x0.0000000000001p-1022);
    EXPECT_EQ(smallest.substr(0, 24), "4.9406564584124654417656");
    // The first digit and the point are the 2, the remaining digits the 750 and the exponent the
    // 5: 757 characters in all.
    EXPECT_EQ(smallest.size(), 2 + 750 + 5) << smallest;  // 751 significant digits, "E-324"
}

// Compares every value (alternating the separator) and reports the first few mismatches.
void ExpectMatchesReference(const std::vector<double>& values) {
    // Exactly kMaxFloatText bytes on the heap, so that a sanitizer build catches a longer text.
    const auto text = std::make_unique<char[]>(vcl::kMaxFloatText);
    // Counts every mismatch but prints ten at most. The increment runs only when the texts differ,
    // so the closing check still reports the full total.
    int mismatches = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const char separator = (i % 2 == 0) ? '.' : ',';
        const double value = values[i];
        // The buffer is reused without clearing. Leftovers from a longer earlier text do no harm,
        // because only the returned length is taken.
        const std::string actual(text.get(), vcl::FormatFloat(value, separator, text.get()));
        const std::string expected = ReferenceFloatText(value, separator);
        if (actual != expected && ++mismatches <= 10) {
            ADD_FAILURE() << Hex(value) << " (" << ExactDecimalText(value) << "): FormatFloat \""
                          << actual << "\", reference \"" << expected << "\"";
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << values.size() << " values";
}

TEST(FormatFloatTest, MatchesReferenceOnRandomBitPatterns) {
    ExpectMatchesReference(RandomBitPatterns());
}

TEST(FormatFloatTest, MatchesReferenceOnShortDecimals) { ExpectMatchesReference(ShortDecimals()); }

TEST(FormatFloatTest, MatchesReferenceOnIntegers) { ExpectMatchesReference(Integers()); }

TEST(FormatFloatTest, MatchesReferenceOnRoundingEdges) {
    ExpectMatchesReference(RoundingEdges());
}

TEST(FormatFloatTest, MatchesReferenceAroundNotationThresholds) {
    ExpectMatchesReference(NotationThresholds());
}

TEST(FormatFloatTest, MatchesReferenceOnSubnormals) { ExpectMatchesReference(Subnormals()); }

TEST(NumberTextTest, AllocatesNothing) {
    // The values are all gathered before the first reading of the counter, since building these
    // vectors allocates.
    std::vector<double> values = RandomBitPatterns();
    values.resize(2'000);
    for (const WorkedCase& c : WorkedFloatCases()) values.push_back(c.value);
    for (const double value : Subnormals()) values.push_back(value);
    char text[vcl::kMaxFloatText];

    // Between the two readings only the kernels run, writing into a buffer on the stack, so any
    // difference is theirs.
    const long before = allocations.load();
    for (const double value : values) vcl::FormatFloat(value, ',', text);
    for (const int value : {0, -1, INT_MIN, INT_MAX, 123456}) vcl::FormatInt(value, text);
    EXPECT_EQ(allocations.load() - before, 0);
}

TEST(FormatIntTest, WritesDecimalDigits) {
    // INT_MIN is the awkward case: its positive counterpart, 2147483648, does not fit in an int.
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {-10, "-10"},
        {1'000'000'000, "1000000000"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    // The longest result, "-2147483648", has 11 characters, which leaves one byte over.
    char text[12];
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(text, vcl::FormatInt(c.value, text)), c.text) << c.value;
    }
}

TEST(FormatIntTest, MatchesToStringAtEveryDigitCount) {
    char text[12];
    // The counter is a long long because the last step goes from 1,000,000,000 to 10,000,000,000,
    // which ends the loop but would overflow an int.
    for (long long power = 1; power <= INT_MAX; power *= 10) {
        // These are the values on both sides of each change in length. For power 100 they are 99,
        // 100, 101, -99, -100 and -101.
        for (long long n : {power - 1, power, power + 1, -power + 1, -power, -power - 1}) {
            if (n < INT_MIN || n > INT_MAX) continue;
            const int value = static_cast<int>(n);
            EXPECT_EQ(std::string(text, vcl::FormatInt(value, text)), std::to_string(value));
        }
    }
}

}  // namespace
