// The window at 120 pixels per inch on a screen Qt scales by 2.

#include "WindowFixture.h"

namespace {

using namespace window_test;

// ---- 120 pixels per inch on a screen Qt scales by 2 ----

using WindowOnScaledScreen = MainWindow;

TEST_F(WindowOnScaledScreen, PlacesTheFormInScreenPixelsNotQtUnits) {
    const qreal ratio = window->devicePixelRatioF();
    ASSERT_EQ(ratio, 2.0) << "the test's screen is not scaled by 2";
    ASSERT_EQ(CurrentFrontend()->ScreenPixelsPerInch(), designed::kForm.pixelsPerInch);

    // Odd pixel counts fall between two units: one pixel either way is all Qt can do.
    auto near = [](const QRect& shown, const QRect& designed) {
        return std::abs(shown.left() - designed.left()) <= 1 &&
               std::abs(shown.top() - designed.top()) <= 1 &&
               std::abs(shown.width() - designed.width()) <= 1 &&
               std::abs(shown.height() - designed.height()) <= 1;
    };
    EXPECT_PRED2(near, InScreenPixels(window->frameGeometry(), ratio), FormRect());
    for (const Control& c : kControls) {
        if (!c.button) continue;
        SCOPED_TRACE(c.name);
        QRect shown = InScreenPixels(Child<QWidget>(c.name)->geometry(), ratio);
        EXPECT_PRED2(near, shown, QRect(c.left, c.top, c.width, c.height));
    }
    // The form's font in screen pixels (13 is asked for at 6.5 of Qt's units).
    EXPECT_NEAR(window->font().pointSizeF() / 72.0 *
                    window->screen()->logicalDotsPerInchY() * ratio,
                -designed::kForm.fontHeight, 0.05);
}

}  // namespace
