// The designed window's table answers for every button the form has, and only for those.

#include <gtest/gtest.h>

#include <stdexcept>

#include "DesignedWindow.h"

TEST(DesignedWindow, EveryButtonHasItsTextsAndAnUnknownButtonIsAnError) {
    int buttons = 0;
    for (const designed::Control& c : designed::kControls) {
        if (!c.button) continue;
        ++buttons;
        EXPECT_FALSE(designed::TextsOf(c.name).empty()) << c.name;
    }
    EXPECT_EQ(buttons, 8);
    EXPECT_EQ(designed::Buttons().size(), 8u);
    for (const char* unknown : {"Button9", "Label1", "button1", ""})
        EXPECT_THROW(designed::TextsOf(unknown), std::invalid_argument) << unknown;
}
