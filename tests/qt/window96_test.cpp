// The window on a screen at 96 pixels per inch: the font, then every place and size, scaled.

#include "WindowFixture.h"

namespace {

using namespace window_test;

// ---- 96 pixels per inch: the font, then every place and size, scaled ----

using Window96 = MainWindow;

TEST_F(Window96, ScalesTheFontByTheSettingAndTheLayoutByTheDesignFontsLine) {
    ASSERT_EQ(CurrentFrontend()->ScreenPixelsPerInch(), 96) << "the test's screen is not at 96";
    // -13 at 120 is -10 at 96; on the design font's proportions (a line of 16 for 13) its line
    // is 12, so every place and size is scaled by 12/16, whatever the substitute font measures.
    auto scaled = [](int v) { return static_cast<int>(std::lround(v * 12 / 16.0)); };

    EXPECT_EQ(QFontInfo(window->font()).pixelSize(), 10);
    EXPECT_EQ(window->frameGeometry(), QRect(scaled(FormRect().x()), scaled(FormRect().y()), scaled(FormRect().width()),
                                               scaled(FormRect().height())));
    EXPECT_EQ(ChildNames(window), DesignedNames());
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* widget = Child<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->pos(), QPoint(scaled(c.left), scaled(c.top)));
        EXPECT_EQ(widget->height(), scaled(c.height));
        if (c.button) {
            EXPECT_EQ(widget->width(), scaled(c.width));
        } else {
            QRect ink = QFontMetrics(widget->font()).boundingRect(c.caption);
            EXPECT_EQ(widget->width(), std::max(widget->sizeHint().width(), ink.x() + ink.width()));
        }
    }
}

}  // namespace
