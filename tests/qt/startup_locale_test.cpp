// Start-up in the user's regional settings (run with LC_ALL=pl_PL.UTF-8).

#include "WindowFixture.h"

namespace {

using namespace window_test;

// ---- Start-up in the user's regional settings (run with LC_ALL=pl_PL.UTF-8) ----

TEST(QtStartUp, LeavesTheCLibrarysNumbersAlone) {
    ASSERT_STREQ(std::getenv("LC_ALL"), "pl_PL.UTF-8");
    // Qt takes the user's locale for the rest of the C library...
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "pl_PL.UTF-8");
    // ...but numbers printed and read by it keep the point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    EXPECT_STREQ(text, "0.5");
    // The program's own separator comes from the user's settings all the same.
    EXPECT_EQ(DecimalSeparator(), ',');
}

}  // namespace
