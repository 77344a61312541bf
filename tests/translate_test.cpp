// Substitute, which puts the numbers and names into the program's translated messages: a
// translation may reorder the arguments, and what names no argument is left as it stands.

#include <gtest/gtest.h>

#include <string>

#include "vcl/Translate.h"

namespace {

TEST(Substitute, PutsEachArgumentInPlaceOfItsNumber) {
    struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"(%1 of %2)", "(2 of 5)"},
        {"(%2: %1)", "(5: 2)"},              // a translation's own order
        {"%1%1", "22"},                      // the same argument twice
        {"100%% of %1", "100% of 2"},        // "%%" is one "%"
        {"%3 and %0", "%3 and %0"},          // no such argument: as it stands
        {"ends in %", "ends in %"},
        {"no arguments", "no arguments"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Substitute(c.text, {"2", "5"}), c.expected) << c.text;
    // An argument is put in as it is, even one that looks like a placeholder.
    EXPECT_EQ(Substitute("%1 %2", {"%2", "x"}), "%2 x");
}

}  // namespace
