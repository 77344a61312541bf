// WinMain on the real Qt front end, linked with a form description that cannot be read.

#include <gtest/gtest.h>

#include "QtSession.h"
#include "vcl.h"

namespace {

TEST(QtWinMain, ABrokenFormDescriptionShowsTheErrorBoxAloneAndReturnsZero) {
    TApplication application;
    BoxWatcher watcher;
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
    ASSERT_EQ(watcher.boxes.size(), 1u);
    const SeenBox& box = watcher.boxes[0];
    EXPECT_EQ(box.text, "Form description, line 3: unknown property Colour of TForm1.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.title, application.Title.str());
    EXPECT_EQ(box.buttons, 1);
    EXPECT_EQ(FindWindow("Form1"), nullptr);
}

}  // namespace
