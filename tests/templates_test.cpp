// The class and function templates on their own: texts, sums, references, announcements.

#include <gtest/gtest.h>

#include <climits>
#include <complex>
#include <string>
#include <type_traits>

#include "Min.h"
#include "Pow3.h"
#include "RecordingFrontend.h"
#include "TKlasa3.h"
#include "TKlasaCalkowita.h"
#include "TKlasaDomyslna.h"
#include "TTablica.h"

namespace {

using Texts = std::vector<std::string>;

class Templates : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator('.'); }
    RecordingFrontend frontend;
};

TEST_F(Templates, ValueHoldersWriteTheirValues) {
    EXPECT_EQ(TKlasa1<int>().ToString(), "0");
    EXPECT_EQ(TKlasa1<int>(1).ToString(), "1");
    EXPECT_EQ(TKlasa1<int>(INT_MIN).ToString(), "-2147483648");
    EXPECT_EQ(TKlasa1<float>(0.1f).ToString(), "0.100000001490116");  // the float, widened
    EXPECT_EQ((TKlasa2<int, float>().ToString()), "(0, 0)");
    EXPECT_EQ((TKlasa2<int, float>(1, 2.0).ToString()), "(1, 2)");
    EXPECT_EQ((TKlasa2<int, float>(-3, -2.5).ToString()), "(-3, -2.5)");
    EXPECT_EQ((TKlasa2<int, AnsiString>(1, "").ToString()), "(1, )");
    EXPECT_TRUE(frontend.boxes.empty());
}

TEST_F(Templates, SumsAddMemberByMemberAndLeaveTheOperands) {
    TKlasa2<int, AnsiString> a(1, "Malleus"), b(2, "Maleficarum");
    EXPECT_EQ((a + b).ToString(), "(3, MalleusMaleficarum)");
    EXPECT_EQ((b + a).ToString(), "(3, MaleficarumMalleus)");
    EXPECT_EQ(a.ToString(), "(1, Malleus)");
    EXPECT_EQ(b.ToString(), "(2, Maleficarum)");

    EXPECT_EQ((TKlasa2<int, float>(5, 6.0) + TKlasa2<int, float>(1, 2.0)).ToString(), "(6, 8)");
    // The float sum is rounded to float before it is widened and written.
    EXPECT_EQ((TKlasa2<int, float>(0, 0.1f) + TKlasa2<int, float>(0, 0.2f)).ToString(),
              "(0, 0.300000011920929)");
}

TEST_F(Templates, SettersAndGettersWorkOnTheSharedBase) {
    TKlasa2<int, float> k;
    k.SetA(5);
    k.SetB(6.0f);
    EXPECT_EQ(k.GetA(), 5);
    EXPECT_EQ(k.GetB(), 6.0f);
    EXPECT_EQ(k.ToString(), "(5, 6)");
    // The base's one-value text is still reachable.
    EXPECT_EQ(k.TKlasa1<int>::ToString(), "5");
    static_assert(std::is_base_of_v<TKlasa1<int>, TKlasa2<int, AnsiString>>);
}

TEST_F(Templates, DerivedClassesAnnounceThemselvesOnceConstructed) {
    TKlasaDomyslna<int> a(1, 2);
    static_assert(std::is_base_of_v<TKlasa2<int, int>, TKlasaDomyslna<int>>);
    TKlasa3<AnsiString> b(1.0, "Yotz!");
    static_assert(std::is_base_of_v<TKlasa2<float, AnsiString>, TKlasa3<AnsiString>>);
    TKlasaCalkowita c(1.0, 2);
    static_assert(std::is_base_of_v<TKlasa2<float, int>, TKlasaCalkowita>);
    EXPECT_EQ(frontend.Messages(),
              (Texts{"Klasa z parametrem domyslnym",
                     "Klasa z czesciowa specjalizacja utworzona przez programiste",
                     "Klasa z calkowita specjalizacja utworzona przez programiste"}));
    EXPECT_EQ(a.ToString(), "(1, 2)");
    EXPECT_EQ(b.ToString(), "(1, Yotz!)");
    EXPECT_EQ(c.ToString(), "(1, 2)");
}

TEST_F(Templates, ArrayTemplateFillsItsArrayAndTheSpecialisationHoldsOneValue) {
    TTablica<double, 3> three(1.5);
    EXPECT_EQ(three.ToString(), "1.5 1.5 1.5 ");
    TTablica<double, 10> ten(0.0);
    EXPECT_EQ(ten.ToString(), "0 0 0 0 0 0 0 0 0 0 ");
    static_assert(sizeof(TTablica<double, 10>) == 10 * sizeof(double));
    TTablica<double, 0> none(0.0);
    EXPECT_EQ(none.ToString(), "0");
    static_assert(sizeof(TTablica<double, 0>) == sizeof(double));
    EXPECT_EQ(frontend.Messages(), (Texts{"STALA=3", "STALA=10", "Brak tablicy"}));
}

// Any arithmetic type T: TKlasa1<long> and its kin hold and write their values.
TEST_F(Templates, ValueHoldersTakeAnyArithmeticType) {
    EXPECT_EQ(TKlasa1<long>(-7).ToString(), "-7");
    EXPECT_EQ(TKlasa1<unsigned long long>(ULLONG_MAX).ToString(), "18446744073709551615");
    EXPECT_EQ(TKlasa1<char>('x').ToString(), "x");
    EXPECT_EQ((TKlasa2<long long, double>(LLONG_MIN, 0.25).ToString()), "(-9223372036854775808, 0.25)");
    EXPECT_EQ((TKlasa2<short, unsigned>(2, 3) + TKlasa2<short, unsigned>(4, 5)).ToString(), "(6, 8)");
}

// A member is instantiated only when used: without ToString, which has no text for a complex
// number, the rest of TKlasa1<std::complex<double>> compiles and works.
TEST_F(Templates, MembersAreInstantiatedOnlyWhenUsed) {
    TKlasa1<std::complex<double>> k(std::complex<double>(1.0, 2.0));
    k.SetA(k.GetA() * 2.0);
    EXPECT_EQ(k.GetA(), std::complex<double>(2.0, 4.0));
    static_assert(!std::is_constructible_v<AnsiString, std::complex<double>>);
}

TEST(MinTemplate, ReturnsAReferenceToTheChosenArgument) {
    int five = 5, one = 1, three = 3, other_three = 3;
    EXPECT_EQ(&Min(five, one), &one);
    EXPECT_EQ(&Min(one, five), &one);
    EXPECT_EQ(&Min(three, other_three), &other_three);  // a tie gives the second
    double half = 0.5, tenth = 0.1;
    EXPECT_EQ(&Min(half, tenth), &tenth);
    EXPECT_EQ(Min(half, tenth), 0.1);
    static_assert(std::is_reference_v<decltype(Min(five, one))>);
}

// Worked out by the compiler: a wrong constant fails the build.
static_assert(Pow3<7>::result == 2187);
static_assert(Pow3<0>::result == 1);

// What the headers' notes show as today's way of writing the same is what they say it is.
consteval int Pow3Of(int n) { return n == 0 ? 1 : 3 * Pow3Of(n - 1); }
static_assert(Pow3Of(7) == Pow3<7>::result);
template <class T>
using TKlasaFloat = TKlasa2<float, T>;
static_assert(std::is_same_v<TKlasaFloat<int>, TKlasa2<float, int>>);

TEST(TemplateNotes, ClassTemplateArgumentsAreDeducedFromTheConstructor) {
    TKlasa2 k(1, 2.0f);
    static_assert(std::is_same_v<decltype(k), TKlasa2<int, float>>);
    EXPECT_EQ(k.GetB(), 2.0f);
}

TEST(AnsiStringText, BuildsFromNumbersAndJoins) {
    SetDecimalSeparator('.');
    EXPECT_EQ(AnsiString(0), "0");
    EXPECT_EQ(AnsiString(-42), "-42");
    EXPECT_EQ(IntToStr(INT_MAX), "2147483647");
    EXPECT_EQ(AnsiString(2.0), "2");
    EXPECT_EQ(AnsiString(0.1f), "0.100000001490116");  // a float widens to double
    EXPECT_EQ(FloatToStr(-0.0), "0");
    AnsiString text = "a: ";
    text += AnsiString(1) + ", " + "b";
    EXPECT_EQ(text, "a: 1, b");
    EXPECT_EQ(text.Length(), 7);
    EXPECT_STREQ(text.c_str(), "a: 1, b");
    EXPECT_LT(AnsiString("a"), AnsiString("b"));
    EXPECT_NE(AnsiString("a"), AnsiString("a "));
    EXPECT_EQ(AnsiString(static_cast<const char*>(nullptr)), "");
    AnsiString spaced = "a";
    spaced += ' ';
    spaced += 'b';
    EXPECT_EQ(spaced, "a b");  // characters, not their codes
}

// The text of every arithmetic type. A char is a character and a wider character type the
// character in UTF-8; signed and unsigned char are small numbers, as int8_t and uint8_t are;
// bool is the number C++ makes of it; other integers their digits, exactly at any width; a
// floating value FloatToStr's text of it as a double.
TEST(AnsiStringText, BuildsFromEveryArithmeticType) {
    SetDecimalSeparator('.');
    struct { AnsiString made; const char* text; } cases[] = {
        {AnsiString('A'), "A"},
        {AnsiString(static_cast<signed char>(-65)), "-65"},
        {AnsiString(static_cast<unsigned char>(200)), "200"},
        {AnsiString(u8'z'), "z"},
        {AnsiString(U'\u0142'), "\xc5\x82"},    // l with stroke, in UTF-8
        {AnsiString(u'\u00e9'), "\xc3\xa9"},
        {AnsiString(L'\u017c'), "\xc5\xbc"},
        {AnsiString(U'\U0001F600'), "\xf0\x9f\x98\x80"},
        {AnsiString(true), "1"},
        {AnsiString(false), "0"},
        {AnsiString(static_cast<short>(-32768)), "-32768"},
        {AnsiString(4294967295u), "4294967295"},
        {AnsiString(-1L), "-1"},
        {AnsiString(LLONG_MIN), "-9223372036854775808"},
        {AnsiString(ULLONG_MAX), "18446744073709551615"},
        {AnsiString(0.1f), "0.100000001490116"},
        {AnsiString(1e-5), "1E-5"},
        {AnsiString(0.5L), "0.5"},
        {AnsiString(1.0L / 3), "0.333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made.str(), c.text);
    EXPECT_THROW(AnsiString(static_cast<char32_t>(0xD800)), Exception);  // half a pair: no character
    EXPECT_THROW(AnsiString(static_cast<char32_t>(0x110000)), Exception);
    // A pointer is not a number: only a C string makes text.
    static_assert(!std::is_constructible_v<AnsiString, int*>);
    static_assert(!std::is_constructible_v<AnsiString, const TObject*>);
    static_assert(std::is_constructible_v<AnsiString, const char*>);
}

}  // namespace
