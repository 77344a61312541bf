// The designed window's table answers for every button the form has, and only for those.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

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

// The terminal's column and the tab chain each hold every button once, in an order the form
// settles (no two buttons at one place, no two with one tab order); only a button has a number.
TEST(DesignedWindow, TheColumnAndTheTabChainHoldEveryButtonOnceInAnOrderTheFormSettles) {
    const std::vector<const designed::Control*> column = designed::ButtonsFromTheTop();
    const std::vector<const designed::Control*> chain = designed::TabChain();
    ASSERT_EQ(column.size(), designed::Buttons().size());
    ASSERT_EQ(chain.size(), column.size());
    for (std::size_t i = 0; i < column.size(); ++i) {
        EXPECT_EQ(designed::NumberOf(column[i]->name), static_cast<int>(i) + 1);
        EXPECT_NE(std::find(chain.begin(), chain.end(), column[i]), chain.end()) << column[i]->name;
        if (i > 0) {
            EXPECT_LT(chain[i - 1]->tabOrder, chain[i]->tabOrder) << chain[i]->name;
            EXPECT_TRUE(column[i - 1]->top < column[i]->top ||
                        (column[i - 1]->top == column[i]->top && column[i - 1]->left < column[i]->left))
                << column[i]->name;
        }
    }
    for (const char* notAButton : {"Label1", "Button", ""})
        EXPECT_THROW(designed::NumberOf(notAButton), std::invalid_argument) << notAButton;
}
