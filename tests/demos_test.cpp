// Every demonstration's whole sequence of boxes, exactly, run after run; a comma locale and
// legacy character sets; and a box that throws part way through.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Demos.h"
#include "DesignedWindow.h"
#include "RecordingFrontend.h"
#include "vcl/SysUtils.h"

// glibc's newlocale keeps the list of folders it makes of LOCPATH (only while LOCPATH is set,
// as the test of the legacy character sets sets it): LeakSanitizer is told so. The pattern
// matches anywhere in a frame's name: "argz_add_sep" where glibc's debugging symbols are not
// installed, "__argz_add_sep" where they are.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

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

// Locales of the test's own, made with localedef into a folder of its own and found through
// LOCPATH while it lives: a Polish one in the legacy ISO-8859-2, and one whose separator is a
// middle dot (U+00B7), one byte in ISO-8859-1 and two in UTF-8.
class OwnLocales {
public:
    OwnLocales() {
        char folder[] = "/tmp/szablony-locales-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        folder_ = folder;
        std::ofstream source(folder_ / "dot");
        for (const char* category : {"LC_CTYPE", "LC_COLLATE", "LC_TIME", "LC_MONETARY", "LC_MESSAGES"})
            source << category << "\ncopy \"POSIX\"\nEND " << category << '\n';
        for (const char* category : {"LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
                                     "LC_IDENTIFICATION"})
            source << category << "\ncopy \"pl_PL\"\nEND " << category << '\n';
        source << "LC_NUMERIC\ndecimal_point \"<U00B7>\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
    }
    ~OwnLocales() {
        unsetenv("LOCPATH");
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    OwnLocales(const OwnLocales&) = delete;
    OwnLocales& operator=(const OwnLocales&) = delete;

    // Makes the locale name from the definition in charset; empty on success, else what failed.
    std::string Make(const std::string& name, const std::string& definition, const std::string& charset) {
        if (folder_.empty()) return "no folder";
        const std::string command = "localedef -f " + charset + " -i " + definition + " " +
                                    (folder_ / name).string() + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return command + " failed: tools/ensure-packages installs the locales' sources";
        setenv("LOCPATH", folder_.c_str(), 1);
        return {};
    }
    std::string Own(const char* file) const { return (folder_ / file).string(); }

private:
    std::filesystem::path folder_;
};

// A locale gives its separator in its own character set; the program's texts are UTF-8 (what
// the window shows), so it is converted, and one that takes more than a byte there gives the
// full stop, as it does in the same locale in UTF-8.
TEST(DecimalSeparator, ALegacyCharacterSetsSeparatorIsConvertedToTheProgramsText) {
    OwnLocales locales;
    ASSERT_EQ(locales.Make("pl_PL.ISO-8859-2", "pl_PL", "ISO-8859-2"), "");
    ASSERT_EQ(locales.Make("xx_XX.ISO-8859-1", locales.Own("dot"), "ISO-8859-1"), "");
    ASSERT_EQ(locales.Make("xx_XX.UTF-8", locales.Own("dot"), "UTF-8"), "");
    struct {
        const char* locale;
        char separator;
        Texts min;  // what Zadanie Min shows
    } cases[] = {
        {"pl_PL.ISO-8859-2", ',', {"1", "0,1", "1", "0,1"}},
        {"xx_XX.ISO-8859-1", '.', {"1", "0.1", "1", "0.1"}},
        {"xx_XX.UTF-8", '.', {"1", "0.1", "1", "0.1"}},
    };
    unsetenv("LC_NUMERIC");
    const std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(vcl::ReadDecimalSeparator(), c.separator);
        SetDecimalSeparator(vcl::ReadDecimalSeparator());
        RecordingFrontend frontend;
        demos::ZadanieMin();
        EXPECT_EQ(frontend.Messages(), c.min);
    }
    if (saved.empty()) unsetenv("LC_ALL"); else setenv("LC_ALL", saved.c_str(), 1);
    SetDecimalSeparator('.');
}

}  // namespace
