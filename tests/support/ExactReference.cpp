/*
 * Writes a double as decimal text by exact integer arithmetic. Expand splits the bits into
 * mantissa and binary exponent, multiplies by a tabled power of 2 or 5, and yields all the
 * significant digits with a decimal exponent. ExactDecimalText prints these as they are;
 * ReferenceFloatText rounds them to 18 and then 15 digits and picks fixed or E notation.
 * Infinities and NaN have to be turned away before Expand, which would read their bits as an
 * ordinary number.
 */
#include "ExactReference.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A non-negative integer in base 10^9, least significant limb first.
using BigNumber = std::vector<std::uint32_t>;
constexpr std::uint32_t kLimbBase = 1'000'000'000;

BigNumber Times(const BigNumber& number, std::uint32_t factor) {
    BigNumber product;
    product.reserve(number.size() + 1);
    std::uint64_t carry = 0;
    for (const std::uint32_t limb : number) {
        // The carry stays below factor, so it fits a limb's type, and t fits 64 bits.
        const std::uint64_t t = std::uint64_t{limb} * factor + carry;
        product.push_back(static_cast<std::uint32_t>(t % kLimbBase));
        carry = t / kLimbBase;
    }
    if (carry != 0) product.push_back(static_cast<std::uint32_t>(carry));
    return product;
}

// base^0 .. base^(count - 1). Built once, so that each value costs one short multiplication.
std::vector<BigNumber> Powers(std::uint32_t base, int count) {
    std::vector<BigNumber> powers{BigNumber{1}};
    while (static_cast<int>(powers.size()) < count) powers.push_back(Times(powers.back(), base));
    return powers;
}

const BigNumber& Power(std::uint32_t base, int exponent) {
    // Sized by the double's range: 2^1023 reduces to mantissa 1 and exponent 1023, and the
    // smallest subnormal needs 5^1074.
    static const std::vector<BigNumber> twos = Powers(2, 1024);
    static const std::vector<BigNumber> fives = Powers(5, 1075);
    return (base == 2 ? twos : fives)[static_cast<std::size_t>(exponent)];
}

// number * (low + high * 10^9), schoolbook.
BigNumber Times(const BigNumber& number, std::uint32_t low, std::uint32_t high) {
    BigNumber product(number.size() + 2, 0);
    for (const auto& [factor, shift] : {std::pair{low, 0}, std::pair{high, 1}}) {
        std::uint64_t carry = 0;
        // high counts in units of 10^9, so its pass starts one limb up and adds to what low left
        // there.
        std::size_t i = static_cast<std::size_t>(shift);
        for (const std::uint32_t limb : number) {
            const std::uint64_t t = std::uint64_t{limb} * factor + product[i] + carry;
            product[i++] = static_cast<std::uint32_t>(t % kLimbBase);
            carry = t / kLimbBase;
        }
        for (; carry != 0; ++i) {
            const std::uint64_t t = product[i] + carry;
            product[i] = static_cast<std::uint32_t>(t % kLimbBase);
            carry = t / kLimbBase;
        }
    }
    while (product.size() > 1 && product.back() == 0) product.pop_back();
    return product;
}

std::string DecimalDigits(const BigNumber& number) {
    // Nine characters per limb with the zeros already in place, so a small limb keeps its inner
    // zeros: limbs {7, 1} give 000000001000000007, cut to 1000000007.
    std::string digits(number.size() * 9, '0');
    std::size_t end = digits.size();
    for (std::uint32_t limb : number) {
        for (std::size_t i = end; limb != 0; limb /= 10) {
            digits[--i] = static_cast<char>('0' + limb % 10);
        }
        end -= 9;
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits;
}

// The double's bits, through memcpy: the C++ library of the page's build has no std::bit_cast yet.
std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// |value| exactly, as significant digits and the decimal exponent of the first one:
// |value| = 0.digits * 10^(exponent + 1). Zero gives "0" and exponent 0.
struct ExactDecimal {
    std::string digits;
    int exponent = 0;
};

ExactDecimal Expand(double value) {
    const auto bits = Bits(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    // Subnormals (biased 0) have no hidden bit and this fixed exponent; for the others, 1075 is
    // the bias 1023 plus the 52 fraction bits.
    int binaryExponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        binaryExponent = biased - 1075;
    }
    if (mantissa == 0) return {"0", 0};
    // Keeps the power small. 0.5 is 2^52 * 2^-53, reduced to 1 * 2^-1; then 1 * 5 with scale -1
    // gives digit 5 and exponent -1.
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++binaryExponent;
    }

    // mantissa * 2^e is an integer for e >= 0, and mantissa * 5^-e / 10^-e for e < 0.
    const auto low = static_cast<std::uint32_t>(mantissa % kLimbBase);
    const auto high = static_cast<std::uint32_t>(mantissa / kLimbBase);
    const BigNumber& power = Power(binaryExponent >= 0 ? 2 : 5, std::abs(binaryExponent));
    const BigNumber number = Times(power, low, high);
    int scale = binaryExponent >= 0 ? 0 : binaryExponent;
    ExactDecimal exact{DecimalDigits(number), 0};
    // 1200 gives the digits 1200; the two zeros move into scale, leaving 12 and exponent 1 + 2 =
    // 3.
    const std::size_t kept = exact.digits.find_last_not_of('0') + 1;
    scale += static_cast<int>(exact.digits.size() - kept);
    exact.digits.resize(kept);
    exact.exponent = static_cast<int>(exact.digits.size()) - 1 + scale;
    return exact;
}

// Rounds to at most `count` significant digits, ties away from zero.
void RoundToDigits(ExactDecimal& number, std::size_t count) {
    if (number.digits.size() <= count) return;
    // The first dropped digit decides alone: 5 or more goes up whatever follows it.
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (!up) return;
    std::size_t i = count;
    while (i > 0 && number.digits[i - 1] == '9') number.digits[--i] = '0';
    // All nines: 999 cut to 2 digits becomes 00 here, then 10 with the exponent one higher.
    if (i == 0) {
        number.digits.insert(number.digits.begin(), '1');
        number.digits.pop_back();
        ++number.exponent;
    } else {
        ++number.digits[i - 1];
    }
}

std::string SpecialText(double value) {
    const auto bits = Bits(value);
    if ((bits & ((std::uint64_t{1} << 52) - 1)) != 0) return "NAN";
    return (bits >> 63) != 0 ? "-INF" : "INF";
}

bool IsSpecial(double value) {
    return ((Bits(value) >> 52) & 0x7FF) == 0x7FF;
}

bool IsNegative(double value) { return (Bits(value) >> 63) != 0; }

}  // namespace

std::string ExactDecimalText(double value) {
    if (IsSpecial(value)) return SpecialText(value);
    const ExactDecimal exact = Expand(value);
    // The sign comes from the bit, so negative zero gives -0E0 here, while ReferenceFloatText
    // returns 0 for both zeros.
    std::string text = IsNegative(value) ? "-" : "";
    text += exact.digits[0];
    if (exact.digits.size() > 1) {
        text += '.';
        text.append(exact.digits, 1);
    }
    return text + 'E' + std::to_string(exact.exponent);
}

std::string ReferenceFloatText(double value, char separator) {
    if (IsSpecial(value)) return SpecialText(value);
    ExactDecimal number = Expand(value);
    if (number.digits == "0") return "0";
    RoundToDigits(number, 18);
    // Two roundings can differ from one: the digits 1234567890123444996 become 123456789012344500
    // at 18 and 123456789012345 at 15, where a single step to 15 would give 123456789012344.
    RoundToDigits(number, 15);
    number.digits.resize(number.digits.find_last_not_of('0') + 1);

    std::string body = IsNegative(value) ? "-" : "";
    // 0.0001 (exponent -4) is still written out, 0.00001 becomes 1E-5, and 10^15 becomes 1E15.
    if (number.exponent >= -4 && number.exponent < 15) {
        // Put the digits in a column wide enough to reach the units, then split off the fraction.
        std::string column = number.digits;
        std::size_t units = static_cast<std::size_t>(number.exponent + 1);
        if (number.exponent < 0) {
            // 0.0012 has digits 12 and exponent -3: three zeros make 00012, split after the first
            // into 0 and 0012.
            column.insert(0, static_cast<std::size_t>(-number.exponent), '0');
            units = 1;
        }
        if (column.size() < units) column.append(units - column.size(), '0');
        body.append(column, 0, units);
        if (column.size() > units) {
            body += separator;
            body.append(column, units);
        }
    } else {
        body += number.digits[0];
        if (number.digits.size() > 1) {
            body += separator;
            body.append(number.digits, 1);
        }
        body += 'E';
        body += std::to_string(number.exponent);
    }
    return body;
}
