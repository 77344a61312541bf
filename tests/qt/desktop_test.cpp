// The real widgets on a real X server (Xvfb) at one screen setting, with or without a window
// manager: the window's outer place and size on one factor near the settings' ratio, every
// caption fitting in the widgets' own fonts, and every box's frame centred on the screen.
// Usage: qt_desktop_test <pixels per inch> wm|nowm [gtest options]

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "vcl/Scaling.h"
#include "X11Session.h"

namespace {

int ppi = 120;
bool withWindowManager = true;
X11Session* x11 = nullptr;

// The frame once it has stayed the same for a while (the window manager puts it on, the
// program may then move the window once).
Rect SettledFrame(QWidget* window) {
    Rect last = x11->Frame(static_cast<xcb_window_t>(window->winId()));
    int same = 0;
    for (int i = 0; i < 200 && same < 15; ++i) {
        QTest::qWait(20);
        Rect now = x11->Frame(static_cast<xcb_window_t>(window->winId()));
        same = now == last ? same + 1 : 0;
        last = now;
    }
    return last;
}

std::string Text(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

using OnDesktop = window_test::MainWindow;

TEST_F(OnDesktop, TheWindowsFrameIsAtTheFormsPlaceAndSizeOnOneFactorNearTheSettingsRatio) {
    ASSERT_EQ(CurrentFrontend()->ScreenPixelsPerInch(), ppi);
    const int line = form->TextHeight;  // the design's 16, scaled
    const double factor = line / 16.0;
    EXPECT_NEAR(factor, ppi / 120.0, 1.0 / 16);
    if (ppi == 120) {
        EXPECT_EQ(line, 16);
    }
    auto scaled = [line](int v) { return MulDiv(v, line, 16); };

    Rect frame = SettledFrame(window);
    const Rect expected{scaled(192), scaled(125), scaled(870), scaled(640)};
    // On a screen Qt scales, places are whole units of several pixels: an edge rounds to the
    // nearest, a size by up to one unit.
    const double slack = window->devicePixelRatioF() > 1 ? window->devicePixelRatioF() : 0;
    EXPECT_NEAR(frame.x, expected.x, slack);
    EXPECT_NEAR(frame.y, expected.y, slack);
    EXPECT_NEAR(frame.width, expected.width, slack);
    EXPECT_NEAR(frame.height, expected.height, slack);
    std::printf("outer %s, factor %g (%d/16)\n", Text(frame).c_str(), factor, line);

    // Every control on the same factor.
    const qreal ratio = window->devicePixelRatioF();
    for (const designed::Control& c : designed::kControls) {
        if (!c.button) continue;
        SCOPED_TRACE(c.name);
        QRect shown = Child<QWidget>(c.name)->geometry();
        EXPECT_NEAR(shown.x() * ratio, scaled(c.left), slack);
        EXPECT_NEAR(shown.y() * ratio, scaled(c.top), slack);
        EXPECT_NEAR(shown.width() * ratio, scaled(c.width), slack);
        EXPECT_NEAR(shown.height() * ratio, scaled(c.height), slack);
    }
}

TEST_F(OnDesktop, EveryCaptionFitsInTheWidgetsOwnFont) {
    std::vector<QRect> labels;
    for (const designed::Control& c : designed::kControls) {
        SCOPED_TRACE(c.name);
        if (c.button) {
            auto* button = Child<QPushButton>(c.name);
            ASSERT_NE(button, nullptr);
            QFontMetrics metrics(button->font());
            // Clear of the button's frame on both sides by a margin of its own.
            int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            int margin = frame + 2;
            int text = metrics.boundingRect(button->text()).width();
            EXPECT_LE(text + 2 * margin, button->width())
                << "caption " << text << " wide in a button " << button->width() << " wide";
            EXPECT_LE(metrics.height() + 2 * frame, button->height());
        } else {
            auto* label = Child<QLabel>(c.name);
            ASSERT_NE(label, nullptr);
            QFontMetrics metrics(label->font());
            // All of it: the text's own ink (underscores and descenders included) inside the
            // label, which draws its line from the top, the line laid out as wide as it is,
            // and the right end inside the window.
            ASSERT_TRUE(label->alignment() & Qt::AlignTop);
            QRect ink = metrics.boundingRect(label->text()).translated(0, metrics.ascent());
            EXPECT_LE(ink.bottom(), label->height() - 1) << "ink " << ink.bottom() + 1 << " rows down";
            EXPECT_LE(ink.right(), label->width() - 1) << "ink " << ink.right() + 1 << " columns across";
            EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
            EXPECT_LE(metrics.height(), label->height());
            EXPECT_LE(label->geometry().right(), window->width() - 1);
            labels.push_back(label->geometry());
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].intersects(labels[j])) << "labels " << i + 1 << " and " << j + 1;
}

// While it lives, measures each box's frame as the window system gives it, does what it is
// given to the box, if anything, then presses OK.
class FrameWatcher : public QObject {
public:
    explicit FrameWatcher(std::function<void(QMessageBox*)> then = {}) : then_(std::move(then)) {
        qApp->installEventFilter(this);
    }
    ~FrameWatcher() override { qApp->removeEventFilter(this); }

    struct Seen {
        std::string text;
        Rect frame;
    };
    std::vector<Seen> boxes;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || event->type() != QEvent::Show || !box->isWindow()) return false;
        QPointer<QMessageBox> open(box);
        QTimer::singleShot(0, box, [this, open] {
            if (open == nullptr) return;
            Rect frame = SettledFrame(open);
            boxes.push_back({open->text().toStdString(), frame});
            if (then_) then_(open);
            if (open != nullptr) QTest::mouseClick(open->buttons().front(), Qt::LeftButton);
        });
        return false;
    }

    std::function<void(QMessageBox*)> then_;
};

TEST_F(OnDesktop, EveryBoxsFrameIsCentredOnTheScreenAndTheFocusComesBackToTheButton) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QScreen* screen = window->screen();
    const qreal ratio = screen->devicePixelRatio();
    const QRect area = screen->availableGeometry();
    const double centreX = (area.x() + area.width() / 2.0) * ratio;
    const double centreY = (area.y() + area.height() / 2.0) * ratio;
    double farthest = 0;
    auto check = [&](const std::vector<FrameWatcher::Seen>& boxes) {
        for (const auto& box : boxes) {
            SCOPED_TRACE(box.text.substr(0, 40));
            double dx = box.frame.x + box.frame.width / 2.0 - centreX;
            double dy = box.frame.y + box.frame.height / 2.0 - centreY;
            EXPECT_LE(std::abs(dx), 2.0) << Text(box.frame);
            EXPECT_LE(std::abs(dy), 2.0) << Text(box.frame);
            farthest = std::max({farthest, std::abs(dx), std::abs(dy)});
        }
    };

    for (const designed::ButtonTexts& b : designed::Buttons()) {
        SCOPED_TRACE(b.button);
        auto* button = Child<QPushButton>(b.button);
        ASSERT_NE(button, nullptr);
        FrameWatcher watcher;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(watcher.boxes.size(), b.texts.size());
        check(watcher.boxes);
        QTest::qWait(50);
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
    {
        SCOPED_TRACE("the error box and a box wider than the window");
        FrameWatcher watcher;
        Application->ShowException(Exception("Zly indeks"));
        ShowMessage(AnsiString(std::string(60, ' ') + std::string(400, 'x')));
        ASSERT_EQ(watcher.boxes.size(), 2u);
        // Qt caps a box's width, so it outgrows the window only at the smaller settings.
        if (ppi <= 120) {
            EXPECT_GT(watcher.boxes[1].frame.width, SettledFrame(window).width);
        }
        check(watcher.boxes);
    }
    std::printf("largest distance of a box's centre from the screen's: %g px\n", farthest);
}

TEST_F(OnDesktop, ABoxMovedAfterItSettledStaysWhereItWasPut) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const int target = 100;
    Rect moved, later;
    FrameWatcher watcher([&](QMessageBox* box) {
        auto id = static_cast<xcb_window_t>(box->winId());
        x11->Move(id, target, target);
        moved = SettledFrame(box);
        // Longer than anything the program does to a box after showing it.
        QTest::qWait(1500);
        later = x11->Frame(id);
    });
    ShowMessage("Przesun mnie");
    ASSERT_EQ(watcher.boxes.size(), 1u);
    const Rect centred = watcher.boxes[0].frame;
    SCOPED_TRACE("centred at " + Text(centred) + ", moved to " + Text(moved) + ", later " + Text(later));
    // The client's top left goes where it was asked; its frame, if any, round it.
    EXPECT_NEAR(moved.x, target, 20);
    EXPECT_NEAR(moved.y, target, 60);
    EXPECT_EQ(moved.width, centred.width);
    EXPECT_EQ(moved.height, centred.height);
    EXPECT_EQ(later, moved);
}

// Xvfb at the setting, with the window manager when asked, for the whole test program.
class DesktopEnvironment : public QtFrontendEnvironment {
public:
    DesktopEnvironment() : QtFrontendEnvironment(QtPlatforms::Visible) {}

protected:
    void Prepare() override {
        std::string screen = ppi > 150 ? "3840x2160x24" : "1920x1080x24";
        ASSERT_EQ(session_.Start(screen), "");
        session_.SetResources("Xft.dpi:\t" + std::to_string(ppi) + "\n");
        if (withWindowManager) {
            ASSERT_EQ(session_.StartWindowManager(JWM_CONFIG), "");
        }
        x11 = &session_;
        setenv("DISPLAY", session_.Display().c_str(), 1);
        for (const char* variable : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                                     "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"})
            unsetenv(variable);
    }
    void Finish() override { x11 = nullptr; }

private:
    X11Session session_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s <pixels per inch> wm|nowm\n", argv[0]);
        return 2;
    }
    ppi = std::atoi(argv[1]);
    withWindowManager = std::string(argv[2]) == "wm";
    std::printf("%d pixels per inch, %s window manager\n", ppi, withWindowManager ? "with a" : "without a");
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);
    return RUN_ALL_TESTS();
}
