// Every demonstration's whole sequence of boxes, exactly, run after run; a comma locale; and a
// box that throws part way through.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Demos.h"
#include "DesignedWindow.h"
#include "RecordingFrontend.h"
#include "vcl/SysUtils.h"

namespace {

using Texts = std::vector<std::string>;

struct Demo {
    const char* name;
    void (*run)();
    const char* button;  // the button that runs it
};

const Demo kDemos[] = {
    {"StlVector", demos::StlVector, "Button1"},         {"SzablonKlasy", demos::SzablonKlasy, "Button2"},
    {"IntString", demos::IntString, "Button3"},         {"Specjalizacje", demos::Specjalizacje, "Button4"},
    {"InneParametry", demos::InneParametry, "Button5"}, {"ZadanieMin", demos::ZadanieMin, "Button6"},
    {"ZadanieComplex", demos::ZadanieComplex, "Button7"}, {"Metaprogram", demos::Metaprogram, "Button8"},
};

class DemoSequence : public ::testing::TestWithParam<Demo> {
protected:
    void SetUp() override { SetDecimalSeparator('.'); }
    RecordingFrontend frontend;
};

TEST_P(DemoSequence, ShowsItsMessagesInOrderAndTheSameAgain) {
    const Demo& demo = GetParam();
    const Texts& messages = designed::TextsOf(demo.button);
    for (int run = 1; run <= 2; ++run) {
        frontend.Clear();
        demo.run();
        EXPECT_EQ(frontend.Messages(), messages) << "run " << run;
        for (const RecordedBox& box : frontend.boxes) EXPECT_FALSE(box.error) << box.text;
    }
}

// A box that fails part way through: the failure leaves the demonstration at that box, its
// objects are released (the sanitizer build checks that nothing leaks), and the next run shows
// the whole sequence again.
TEST_P(DemoSequence, ABoxThatThrowsStopsTheRunAndTheNextRunIsWhole) {
    const Demo& demo = GetParam();
    const Texts& messages = designed::TextsOf(demo.button);
    for (std::size_t failing = 0; failing < messages.size(); ++failing) {
        frontend.Clear();
        frontend.onMessage = [failing](std::size_t index) {
            if (index == failing) throw std::runtime_error("box failed");
        };
        EXPECT_THROW(demo.run(), std::runtime_error) << "failing at box " << failing;
        Texts shown(messages.begin(), messages.begin() + failing + 1);
        EXPECT_EQ(frontend.Messages(), shown);

        frontend.onMessage = nullptr;
        frontend.Clear();
        demo.run();
        EXPECT_EQ(frontend.Messages(), messages);
    }
}

INSTANTIATE_TEST_SUITE_P(All, DemoSequence, ::testing::ValuesIn(kDemos),
                         [](const auto& info) { return std::string(info.param.name); });

// The texts of ShowVector when the count and the vector disagree.
TEST(ShowVector, NeverReadsPastTheEndWhateverTheCount) {
    RecordingFrontend frontend;
    const std::vector<int> three = {7, -8, 9};
    struct Case {
        int n;
        std::vector<int> v;
        std::string text;
    } cases[] = {
        {0, three, "vector: "},          {-5, three, "vector: "},
        {2, three, "vector: 7  -8  "},   {3, three, "vector: 7  -8  9  "},
        {4, three, "vector: 7  -8  9  "}, {1000000, three, "vector: 7  -8  9  "},
        {3, {}, "vector: "},
    };
    for (const Case& c : cases) {
        frontend.Clear();
        ShowVector(c.n, c.v);
        EXPECT_EQ(frontend.Messages(), Texts{c.text}) << "n = " << c.n;
    }
    frontend.Clear();
    ShowVector(std::vector<int>{});
    ShowVector(three);
    EXPECT_EQ(frontend.Messages(), (Texts{"vector: ", "vector: 7  -8  9  "}));
}

// With regional settings whose decimal separator is a comma: floating texts use it, and the
// process's own C locale is left alone. (The program reads the settings once, as it starts;
// here they are read as often as the test changes them.)
TEST(DecimalSeparator, ACommaLocaleChangesFloatingTextsOnly) {
    const char* comma_locale = "pl_PL.UTF-8";
    locale_t probe = newlocale(LC_NUMERIC_MASK, comma_locale, static_cast<locale_t>(0));
    ASSERT_NE(probe, static_cast<locale_t>(0))
        << comma_locale << " is not installed; tools/ensure-packages generates it";
    freelocale(probe);
    unsetenv("LC_NUMERIC");
    std::string saved_lc_all = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    setenv("LC_ALL", comma_locale, 1);
    EXPECT_EQ(vcl::ReadDecimalSeparator(), ',');
    SetDecimalSeparator(vcl::ReadDecimalSeparator());

    RecordingFrontend frontend;
    demos::ZadanieMin();
    EXPECT_EQ(frontend.Messages(), (Texts{"1", "0,1", "1", "0,1"}));
    frontend.Clear();
    demos::SzablonKlasy();
    EXPECT_EQ(frontend.Messages(), designed::TextsOf("Button2"));

    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    EXPECT_STREQ(printed, "0.5");

    // Settings that cannot be read give a full stop; LC_ALL comes before LANG.
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(vcl::ReadDecimalSeparator(), '.');
    setenv("LC_ALL", "", 1);
    setenv("LANG", comma_locale, 1);
    EXPECT_EQ(vcl::ReadDecimalSeparator(), ',');

    if (saved_lc_all.empty()) unsetenv("LC_ALL"); else setenv("LC_ALL", saved_lc_all.c_str(), 1);
    unsetenv("LANG");
    SetDecimalSeparator('.');
}

}  // namespace
