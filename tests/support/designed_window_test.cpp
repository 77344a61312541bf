// The designed window's table answers for every button the form has, and only for those.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "DesignedWindow.h"

TEST(DesignedWindow, EveryButtonHasItsTextsAndAnUnknownButtonIsAnError) {
    std::size_t buttons = 0;
    for (const designed::Control& c : designed::kControls) {
        if (!c.button) continue;
        ++buttons;
        EXPECT_FALSE(designed::TextsOf(c.name).empty()) << c.name;
    }
    EXPECT_GT(buttons, 0u);
    EXPECT_EQ(designed::Buttons().size(), buttons);
    // A button name one past the form's, a label's, a name in the wrong case, none.
    std::string past = "Button" + std::to_string(buttons + 1);
    while (std::any_of(designed::kControls.begin(), designed::kControls.end(),
                       [&](const designed::Control& c) { return c.name == past; }))
        past += "0";
    for (const std::string& unknown : {past, std::string("Label1"), std::string("button1"), std::string()})
        EXPECT_THROW(designed::TextsOf(unknown), std::invalid_argument) << unknown;
}
