// The real widgets on a real X server (Xvfb) at one screen setting, under one window manager or
// none: the window's outer place and size on one factor near the settings' ratio, mapped at its
// size at once, every caption fitting in the widgets' own fonts, every box mapped where it stays
// with its frame centred on the screen and wide enough for its whole caption in the title bar the
// manager draws. The lesson window on the same screen: beside the window, never over its buttons,
// and marking the line of each box while the box, modal to the window alone, waits.
// Usage: qt_desktop_test <pixels per inch> nowm|jwm|openbox|openbox-picom|xfwm4[-composite]|
//        metacity[-composite]|fluxbox [xinerama] [gtest options]
// With xinerama, the screen is two monitors side by side that only Xinerama tells apart.
// With SZABLONY_SCREENSHOTS set to a folder, the narrowest box of "Zad. complex" is saved there.

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LessonCode.h"
#include "LessonWindow.h"
#include "Resources.h"
#include "WindowFixture.h"
#include "vcl/Lesson.h"
#include "vcl/Scaling.h"
#include "vcl/StdCtrls.h"
#include "X11Session.h"

using namespace std::chrono_literals;

namespace {

int ppi = 120;
std::string manager = "jwm";  // or "nowm"
// Two monitors joined by Xinerama alone, side by side, each of this size.
bool xinerama = false;
constexpr int kHeadWidth = 1280, kHeadHeight = 1024;
X11Session* x11 = nullptr;

bool WithWindowManager() { return manager != "nowm"; }

xcb_window_t Id(QWidget* window) { return static_cast<xcb_window_t>(window->winId()); }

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

// Returns once the program has handled every event the server sent it before the call, and the
// server has every request the program made meanwhile: it hears of a property changed on its
// window after those events. False when it has not heard within 5 s.
bool ProgramCaughtUp(QWidget* window) {
    const bool done = QtHearsPropertyChange(Id(window), [&] { return x11->Stir(Id(window)); }, 5000);
    xcb_connection_t* own = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
    return done;
}

// Returns once the window manager and the program have dealt with everything that happened
// before the call, and the manager with what the program did about it.
void CaughtUp(QWidget* window) {
    EXPECT_TRUE(x11->CaughtUpWithWindowManager(5s)) << "the window manager did not answer";
    EXPECT_TRUE(ProgramCaughtUp(window)) << "the program did not hear of a change to its window";
    EXPECT_TRUE(x11->CaughtUpWithWindowManager(5s)) << "the window manager did not answer";
}

std::string Text(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The frame of each of the program's windows as the X server reports it when the window is
// first exposed where a user can see it, that is as soon as it is mapped and framed.
class FirstFrames : public QObject {
public:
    FirstFrames() { qApp->installEventFilter(this); }
    ~FirstFrames() override { qApp->removeEventFilter(this); }
    std::optional<Rect> Of(QWidget* window) const {
        for (const auto& [id, frame] : frames_)
            if (id == Id(window)) return frame;
        return std::nullopt;
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window == nullptr || event->type() != QEvent::Expose || !window->isExposed() || !window->isTopLevel())
            return false;
        const auto id = static_cast<xcb_window_t>(window->winId());
        if (!x11->Viewable(id)) return false;
        for (const auto& seen : frames_)
            if (seen.first == id) return false;
        frames_.emplace_back(id, x11->Frame(id));
        return false;
    }
    std::vector<std::pair<xcb_window_t, Rect>> frames_;
};

class OnDesktop : public window_test::MainWindow {
protected:
    void SetUp() override {
        first = std::make_unique<FirstFrames>();
        MainWindow::SetUp();
    }
    void TearDown() override { first.reset(); }
    std::unique_ptr<FirstFrames> first;
};

TEST_F(OnDesktop, TheWindowsFrameIsAtTheFormsPlaceAndSizeOnOneFactorNearTheSettingsRatio) {
    ASSERT_EQ(CurrentFrontend()->ScreenPixelsPerInch(), ppi);
    const designed::Form& design = designed::kForm;
    const int line = form->TextHeight;  // the design's, scaled
    const double factor = static_cast<double>(line) / design.textHeight;
    EXPECT_NEAR(factor, static_cast<double>(ppi) / design.pixelsPerInch, 1.0 / design.textHeight);
    if (ppi == design.pixelsPerInch) {
        EXPECT_EQ(line, design.textHeight);
    }
    auto scaled = [line, &design](int v) { return MulDiv(v, line, design.textHeight); };

    Rect frame = SettledFrame(window);
    const Rect expected{scaled(design.left), scaled(design.top), scaled(design.width), scaled(design.height)};
    // Mapped at that place and size, never larger first.
    const std::optional<Rect> mapped = first->Of(window);
    ASSERT_TRUE(mapped.has_value());
    EXPECT_EQ(*mapped, frame) << "first mapped at " << Text(*mapped);
    // No negative base size in the size hints (a manager would make the window that much
    // smaller than its minimum, or 65536 pixels wide).
    const std::vector<std::uint32_t> hints = x11->Cardinals(Id(window), "WM_NORMAL_HINTS");
    if (hints.size() >= 17 && (hints[0] & (1u << 8))) {
        EXPECT_GE(static_cast<std::int32_t>(hints[15]), 0);
        EXPECT_GE(static_cast<std::int32_t>(hints[16]), 0);
    }
    // On a screen Qt scales, places are whole units of several pixels: an edge rounds to the
    // nearest, a size by up to one unit.
    const double slack = window->devicePixelRatioF() > 1 ? window->devicePixelRatioF() : 0;
    EXPECT_NEAR(frame.x, expected.x, slack);
    EXPECT_NEAR(frame.y, expected.y, slack);
    EXPECT_NEAR(frame.width, expected.width, slack);
    EXPECT_NEAR(frame.height, expected.height, slack);
    std::printf("outer %s, first mapped %s, factor %g (%d/16)\n", Text(frame).c_str(), Text(*mapped).c_str(),
                factor, line);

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

// Where the frame of a box of that size stands centred on the screen's free area.
bool Centred(const Rect& frame, QScreen* screen) {
    const qreal ratio = screen->devicePixelRatio();
    const QRect area = screen->availableGeometry();
    const double dx = frame.x + frame.width / 2.0 - (area.x() + area.width() / 2.0) * ratio;
    const double dy = frame.y + frame.height / 2.0 - (area.y() + area.height() / 2.0) * ratio;
    return std::abs(dx) <= 2 && std::abs(dy) <= 2;
}

// The columns of a title bar that show something other than the bar itself: in each row the
// bar is the colour most of the row has, and whatever stands out of it is the caption, the icon
// or a button.
int InkColumns(const std::vector<std::uint32_t>& pixels, int width, int rows) {
    if (width <= 0 || rows <= 0 || pixels.size() < static_cast<std::size_t>(width) * rows) return 0;
    std::vector<bool> ink(static_cast<std::size_t>(width), false);
    for (int y = 0; y < rows; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        std::vector<std::uint32_t> sorted(row, row + width);
        std::sort(sorted.begin(), sorted.end());
        std::uint32_t bar = sorted[0];
        std::size_t best = 0;
        for (std::size_t i = 0, run = 0; i < sorted.size(); ++i) {
            run = i > 0 && sorted[i] == sorted[i - 1] ? run + 1 : 1;
            if (run > best) best = run, bar = sorted[i];
        }
        for (int x = 0; x < width; ++x) {
            auto channel = [](std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xff); };
            int difference = 0;
            for (int shift : {0, 8, 16}) difference += std::abs(channel(row[x], shift) - channel(bar, shift));
            if (difference > 60) ink[static_cast<std::size_t>(x)] = true;
        }
    }
    return static_cast<int>(std::count(ink.begin(), ink.end(), true));
}

// While it lives, measures each box as the window system gives it: its frame as first mapped,
// its frame once centred (waited for a short while, not longer), and what its title bar shows.
// Then does what it is given to the box, if anything, and presses OK.
class FrameWatcher : public QObject {
public:
    explicit FrameWatcher(std::function<void(QMessageBox*)> then = {}) : then_(std::move(then)) {
        qApp->installEventFilter(this);
    }
    // The columns of the title bar a box is expected to show drawn on, once drawn.
    int wantInk = 0;
    ~FrameWatcher() override { qApp->removeEventFilter(this); }

    struct Seen {
        std::string text;
        Rect first;  // as first mapped
        Rect frame;  // as last seen
        int titleBar = 0;
        int titleInk = 0;  // columns of the title bar that show something
        std::vector<std::uint32_t> shot;  // the whole frame
    };
    std::vector<Seen> boxes;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* exposed = qobject_cast<QWindow*>(watched);
        // Where a user first sees it: a window manager may map the box inside a frame it has
        // not shown yet (Qt takes it as exposed then) and show the frame only once it is placed.
        if (exposed != nullptr && event->type() == QEvent::Expose && exposed->isExposed() && open_ != nullptr &&
            exposed == open_->windowHandle() && !first_ && x11->Viewable(Id(open_)))
            first_ = x11->Frame(Id(open_));
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || event->type() != QEvent::Show || !box->isWindow()) return false;
        open_ = box;
        first_.reset();
        QPointer<QMessageBox> open(box);
        QTimer::singleShot(0, box, [this, open] {
            if (open == nullptr) return;
            Seen seen;
            seen.text = open->text().toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return first_.has_value(); }, 5000));
            seen.first = first_.value_or(Rect{});
            const auto id = Id(open);
            // A box placed only after it was mapped would move now.
            (void)QTest::qWaitFor([&] { return open != nullptr && Centred(x11->Frame(id), open->screen()); }, 1000);
            if (open == nullptr) return;
            seen.frame = x11->Frame(id);
            if (const std::vector<std::uint32_t> extents = x11->FrameExtents(id); !extents.empty()) {
                seen.titleBar = static_cast<int>(extents[2]);
                // Once the manager has drawn the box as the active window, and Qt its inside:
                // the inside in the box's colour, the bar not black as a window is before
                // anything draws on it, and the title bar showing as much as wanted, else the
                // same in captures a while apart.
                (void)QTest::qWaitFor([&] { return open != nullptr && open->isActiveWindow(); }, 2000);
                const std::uint32_t inside = open->palette().color(QPalette::Window).rgb() & 0xffffff;
                const std::size_t corner = static_cast<std::size_t>(seen.titleBar + 2) * seen.frame.width +
                                           static_cast<std::size_t>(extents[0] + 2);
                const std::size_t bar = static_cast<std::size_t>(seen.titleBar / 2) * seen.frame.width +
                                        static_cast<std::size_t>(seen.frame.width / 2);
                std::vector<std::uint32_t> before;
                int same = 0;
                (void)QTest::qWaitFor([&] {
                    seen.shot = x11->CaptureFrame(id);
                    same = seen.shot == before ? same + 1 : 0;
                    before = seen.shot;
                    if (seen.shot.size() <= corner || seen.shot[corner] != inside || seen.shot[bar] == 0) return false;
                    const int ink = InkColumns(seen.shot, seen.frame.width, seen.titleBar);
                    return (wantInk > 0 && ink >= wantInk - 1) || same >= 10;
                }, 3000);
                seen.titleInk = InkColumns(seen.shot, seen.frame.width, seen.titleBar);
            }
            boxes.push_back(std::move(seen));
            if (then_) then_(open);
            if (open != nullptr && open->isVisible()) QTest::mouseClick(open->buttons().front(), Qt::LeftButton);
        });
        return false;
    }

    std::function<void(QMessageBox*)> then_;
    QPointer<QMessageBox> open_;
    std::optional<Rect> first_;
};

// How far each box's frame is from the centre of the screen's free area, in pixels; each is
// expected within 2 of it on a screen Qt scales, where a place in Qt's units is a pixel or two
// off. On a screen it does not scale every place is a whole pixel, and a box framed as the window
// manager said it would be stands within half a pixel (that much where the frame and the area
// differ in parity): a frame foretold wrong, a pixel or more off, shows there. The farthest
// distance.
double ExpectCentred(const std::vector<FrameWatcher::Seen>& boxes, QScreen* screen) {
    const qreal ratio = screen->devicePixelRatio();
    const double slack = ratio == 1.0 ? 0.5 : 2.0;
    const QRect area = screen->availableGeometry();
    const double centreX = (area.x() + area.width() / 2.0) * ratio;
    const double centreY = (area.y() + area.height() / 2.0) * ratio;
    double farthest = 0;
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.text.substr(0, 40));
        double dx = box.frame.x + box.frame.width / 2.0 - centreX;
        double dy = box.frame.y + box.frame.height / 2.0 - centreY;
        EXPECT_LE(std::abs(dx), slack) << Text(box.frame);
        EXPECT_LE(std::abs(dy), slack) << Text(box.frame);
        // Mapped there at once, never moved after.
        EXPECT_EQ(box.first, box.frame) << "first mapped at " << Text(box.first) << ", then " << Text(box.frame);
        farthest = std::max({farthest, std::abs(dx), std::abs(dy)});
    }
    return farthest;
}

// How far a box's frame went from where it was first mapped, in pixels, the farthest of all.
int FarthestMove(const std::vector<FrameWatcher::Seen>& boxes) {
    int farthest = 0;
    for (const auto& box : boxes)
        farthest = std::max({farthest, std::abs(box.frame.x - box.first.x), std::abs(box.frame.y - box.first.y),
                             std::abs(box.frame.width - box.first.width),
                             std::abs(box.frame.height - box.first.height)});
    return farthest;
}


void SaveShot(const FrameWatcher::Seen& box, const std::string& name) {
    const char* folder = std::getenv("SZABLONY_SCREENSHOTS");
    if (folder == nullptr || box.shot.empty()) return;
    QImage image(box.frame.width, box.frame.height, QImage::Format_RGB32);
    for (int y = 0; y < box.frame.height; ++y)
        for (int x = 0; x < box.frame.width; ++x)
            image.setPixel(x, y, box.shot[static_cast<std::size_t>(y) * box.frame.width + x]);
    const std::string path = std::string(folder) + "/" + std::to_string(ppi) + "-" + manager + "-" + name + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    std::printf("saved %s\n", path.c_str());
}

TEST_F(OnDesktop, EveryBoxIsMappedCentredWithItsWholeCaptionAndTheFocusComesBackToTheButton) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    double farthest = 0;
    std::vector<FrameWatcher::Seen> all;
    FrameWatcher::Seen wide;
    {
        SCOPED_TRACE("a box wider than the window, whose caption has all the room it needs");
        FrameWatcher watcher;
        ShowMessage(AnsiString(std::string(60, ' ') + std::string(400, 'x')));
        ASSERT_EQ(watcher.boxes.size(), 1u);
        // Qt caps a box's width, so it outgrows the window only at the smaller settings.
        if (ppi <= 120) {
            EXPECT_GT(watcher.boxes[0].frame.width, SettledFrame(window).width);
        }
        farthest = std::max(farthest, ExpectCentred(watcher.boxes, window->screen()));
        wide = watcher.boxes[0];
    }
    std::vector<FrameWatcher::Seen> complex;
    for (const designed::ButtonTexts& b : designed::Buttons()) {
        SCOPED_TRACE(b.button);
        auto* button = Child<QPushButton>(b.button);
        ASSERT_NE(button, nullptr);
        FrameWatcher watcher;
        watcher.wantInk = wide.titleInk;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(watcher.boxes.size(), b.texts.size());
        farthest = std::max(farthest, ExpectCentred(watcher.boxes, window->screen()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == button; }, 2000));
        all.insert(all.end(), watcher.boxes.begin(), watcher.boxes.end());
        if (std::string(b.button) == "Button7") complex = watcher.boxes;
    }
    {
        SCOPED_TRACE("the error box");
        FrameWatcher watcher;
        watcher.wantInk = wide.titleInk;
        Application->ShowException(Exception("Zly indeks"));
        ASSERT_EQ(watcher.boxes.size(), 1u);
        farthest = std::max(farthest, ExpectCentred(watcher.boxes, window->screen()));
        all.push_back(watcher.boxes[0]);
    }
    std::printf("largest distance of a box's centre from the screen's: %g px\n", farthest);
    // The gravity the box asks to be placed with (ICCCM: 10 static, 1 north-west).
    const std::vector<std::uint32_t> hints = x11->Cardinals(Id(window), "WM_NORMAL_HINTS");
    std::printf("largest distance of a box's frame from where it was first mapped: %d px; window's gravity %d\n",
                std::max(FarthestMove(all), FarthestMove({wide})),
                hints.size() >= 18 && (hints[0] & (1u << 9)) ? static_cast<int>(hints[17]) : 1);

    // The whole caption: a box's title bar shows as much as that of the wide box (each the same
    // icon, caption and buttons).
    const auto narrowest = std::min_element(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a.frame.width < b.frame.width;
    });
    ASSERT_NE(narrowest, all.end());
    std::printf("narrowest box %d px wide (\"%s\"); title bar %d px high, %d columns of it drawn on, "
                "%d in the wide box's\n",
                narrowest->frame.width, narrowest->text.substr(0, 30).c_str(), narrowest->titleBar,
                narrowest->titleInk, wide.titleInk);
    ASSERT_FALSE(complex.empty());
    const auto complexNarrowest = std::min_element(complex.begin(), complex.end(), [](const auto& a, const auto& b) {
        return a.frame.width < b.frame.width;
    });
    std::printf("\"Zad. complex\" narrowest box %d px wide, %d columns of its title bar drawn on, %d in the wide "
                "box's\n",
                complexNarrowest->frame.width, complexNarrowest->titleInk, wide.titleInk);
    if (wide.titleBar > 0) {
        EXPECT_GT(wide.titleInk, 0);
        for (const auto& box : all) {
            SCOPED_TRACE(box.text.substr(0, 40));
            EXPECT_GE(box.titleInk, wide.titleInk - 1) << box.frame.width << " px wide";
        }
    }
    SaveShot(*complexNarrowest, "zad-complex");
    SaveShot(wide, "wide");
}

// Runs xdotool on the test's X server.
bool XDoTool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    Child tool(command, CleanEnvironment({"DISPLAY=" + x11->Display()}));
    return tool.Wait(10s).value_or(-1) == 0;
}

// A click on the window an open box blocks starts nothing, and the keyboard stays with the box
// (or comes back to it), so that Enter still closes it: tried on the first box of each button,
// with the X server's own pointer and keyboard, as a user does.
TEST_F(OnDesktop, AClickOnTheWindowABoxBlocksLeavesTheKeyboardWithTheBox) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    struct ClickThenEnter : QObject {
        QWidget* window = nullptr;
        int shown = 0, keptTheKeyboard = 0, closedByEnter = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (box == nullptr || event->type() != QEvent::Show || !box->isWindow()) return false;
            const bool first = shown++ == 0;
            QTimer::singleShot(0, box, [this, first, open = QPointer(box)] {
                if (first && QTest::qWaitFor([&] { return open == nullptr || open->isActiveWindow(); }, 10000) &&
                    open != nullptr) {
                    // Near the window's bottom left corner, away from the box in the middle.
                    const Rect frame = x11->Frame(Id(window));
                    const Rect under = x11->Frame(Id(open));
                    const int x = frame.x + 8, y = frame.y + frame.height - 8;
                    EXPECT_FALSE(x >= under.x && x < under.x + under.width && y >= under.y && y < under.y + under.height);
                    EXPECT_TRUE(XDoTool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
                    // Whatever the manager and the program make of the click is done.
                    CaughtUp(window);
                    if (QTest::qWaitFor([&] { return open == nullptr || open->isActiveWindow(); }, 3000)) ++keptTheKeyboard;
                    // Enter goes where the server sends the keys: to the box, once it has them.
                    EXPECT_TRUE(QTest::qWaitFor([&] { return open == nullptr || x11->InputFocus() == Id(open); }, 3000))
                        << "the server sends the keys to " << x11->InputFocus() << ", not to the box";
                    if (open != nullptr && XDoTool({"key", "Return"}) &&
                        QTest::qWaitFor([&] { return open == nullptr || !open->isVisible(); }, 3000))
                        ++closedByEnter;
                }
                if (open != nullptr && open->isVisible()) open->buttons().front()->click();
            });
            return false;
        }
    };
    for (const designed::ButtonTexts& b : designed::Buttons()) {
        SCOPED_TRACE(b.button);
        auto* button = Child<QPushButton>(b.button);
        ASSERT_NE(button, nullptr);
        ClickThenEnter watch;
        watch.window = window;
        qApp->installEventFilter(&watch);
        QTest::mouseClick(button, Qt::LeftButton);
        qApp->removeEventFilter(&watch);
        EXPECT_EQ(watch.shown, static_cast<int>(b.texts.size())) << "a click on the window started something";
        EXPECT_EQ(watch.keptTheKeyboard, 1) << "the keyboard stayed with the window";
        EXPECT_EQ(watch.closedByEnter, 1);
    }
}

TEST_F(OnDesktop, ABoxMovedAfterItSettledStaysWhereItWasPut) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const int target = 100;
    Rect moved, later;
    FrameWatcher watcher([&](QMessageBox* box) {
        auto id = static_cast<xcb_window_t>(box->winId());
        x11->Move(id, target, target);
        moved = SettledFrame(box);
        // The program has heard of the move, and whatever it did about it has been done.
        CaughtUp(box);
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

// ---- Monitors ----

// The screen divided into monitors as RandR gives them (xrandr --setmonitor), and back to the
// one of the whole screen when it goes.
class Monitors {
public:
    ~Monitors() {
        for (const std::string& name : names_) Xrandr({"--delmonitor", name});
    }
    // A monitor of that rectangle, in the screen's pixels; the first takes the screen's output.
    void Add(const std::string& name, const Rect& r) {
        const std::string geometry = std::to_string(r.width) + "/300x" + std::to_string(r.height) + "/200+" +
                                     std::to_string(r.x) + "+" + std::to_string(r.y);
        Xrandr({"--setmonitor", name, geometry, names_.empty() ? "screen" : "none"});
        names_.push_back(name);
    }
    static void Xrandr(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xrandr");
        Child xrandr(arguments, CleanEnvironment({"DISPLAY=" + x11->Display()}), true);
        xrandr.ReadOutput();
        EXPECT_EQ(xrandr.Wait(10s), std::optional<int>(0)) << arguments[1] << " " << arguments[2];
    }

private:
    std::vector<std::string> names_;
};

bool CentredOn(const Rect& frame, const Rect& area) {
    return std::abs(frame.x + frame.width / 2.0 - (area.x + area.width / 2.0)) <= 2 &&
           std::abs(frame.y + frame.height / 2.0 - (area.y + area.height / 2.0)) <= 2;
}

Rect WholeScreen(QWidget* window) {
    const QSize size = window->screen()->virtualSize() * window->devicePixelRatioF();
    return {0, 0, size.width(), size.height()};
}

// Whether the window's middle is on the monitor.
bool MiddleOn(const Rect& window, const Rect& monitor) {
    const int x = window.x + window.width / 2, y = window.y + window.height / 2;
    return x >= monitor.x && x < monitor.x + monitor.width && y >= monitor.y && y < monitor.y + monitor.height;
}

// Two monitors side by side: RandR's, of which Qt makes a screen each, or Xinerama's heads,
// which Qt reports as one screen over both.
TEST_F(OnDesktop, ABoxIsCentredOnTheMonitorThatHoldsTheWindowAfterTheWindowMovesThere) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const Rect screen = WholeScreen(window);
    Rect left{0, 0, screen.width / 2, screen.height}, right{screen.width / 2, 0, screen.width / 2, screen.height};
    std::optional<Monitors> monitors;
    if (xinerama) {
        ASSERT_EQ(QGuiApplication::screens().size(), 1);
        left = {0, 0, kHeadWidth, kHeadHeight};
        right = {kHeadWidth, 0, kHeadWidth, kHeadHeight};
        ASSERT_EQ(screen, (Rect{0, 0, 2 * kHeadWidth, kHeadHeight}));
    } else {
        monitors.emplace();
        monitors->Add("left", left);
        monitors->Add("right", right);
        ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::screens().size() == 2; }, 5000));
    }
    for (const auto& [name, monitor] : {std::pair{"left", left}, std::pair{"right", right}}) {
        SCOPED_TRACE(name);
        x11->Move(Id(window), monitor.x + 40, monitor.y + 40);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return MiddleOn(x11->Frame(Id(window)), monitor) &&
                   (xinerama || window->screen()->name() == QLatin1String(name));
        }, 5000)) << Text(x11->Frame(Id(window)));
        FrameWatcher watcher([&](QMessageBox* box) {
            // The window's transient, for the window manager.
            EXPECT_EQ(x11->Cardinals(Id(box), "WM_TRANSIENT_FOR"), std::vector<std::uint32_t>{Id(window)});
        });
        ShowMessage("Na ktorym monitorze?");
        ASSERT_EQ(watcher.boxes.size(), 1u);
        const Rect frame = watcher.boxes[0].frame;
        EXPECT_TRUE(CentredOn(frame, monitor)) << Text(frame) << " on " << Text(monitor);
        EXPECT_EQ(watcher.boxes[0].first, frame) << "first mapped at " << Text(watcher.boxes[0].first);
    }
}

TEST_F(OnDesktop, AnOpenBoxWhoseScreenShrinksIsCentredOnItAgain) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const Rect screen = WholeScreen(window);
    const Rect small{0, 0, screen.width * 3 / 8, screen.height * 3 / 8};
    Rect before, after;
    bool recentred = false;
    FrameWatcher watcher([&](QMessageBox* box) {
        before = x11->Frame(Id(box));
        Monitors monitors;
        monitors.Add("small", small);
        recentred = QTest::qWaitFor([&] { return CentredOn(after = x11->Frame(Id(box)), small); }, 5000);
    });
    ShowMessage("Ekran maleje");
    ASSERT_EQ(watcher.boxes.size(), 1u);
    EXPECT_TRUE(CentredOn(before, screen)) << Text(before);
    EXPECT_TRUE(recentred) << "at " << Text(after) << " on a screen of " << Text(small);
    EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::screens().size() == 1; }, 5000));
}

// ---- The lesson window ----

std::string ReadSource(const std::string& name) {
    std::ifstream in(std::string(SZABLONY_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A line of code as the lesson shows it: its number, then two spaces, then the line.
struct ShownLine {
    unsigned number = 0;
    std::string text;
};

// The lesson's code, and its status line.
LessonCode* CodeOf(const LessonWindow& lesson) { return lesson.findChild<LessonCode*>(QStringLiteral("LessonText")); }
std::string StatusOf(const LessonWindow& lesson) {
    return lesson.findChild<QLabel*>(QStringLiteral("LessonStatus"))->text().toStdString();
}

// The blocks the code marks, in the order it marks them.
std::vector<int> MarkedBlocks(const LessonCode* code) {
    std::vector<int> blocks;
    for (const QTextEdit::ExtraSelection& selection : code->extraSelections())
        blocks.push_back(selection.cursor.blockNumber());
    return blocks;
}

// A block of the lesson's text: the number painted beside it, and its text, which holds none.
ShownLine LineOf(const LessonWindow& lesson, const QTextBlock& block) {
    return {CodeOf(lesson)->LineNumberOf(block.blockNumber()), block.text().toStdString()};
}

// Whether Qt holds the window's input back for a modal box, as it says to the window.
class BlockWatch : public QObject {
public:
    explicit BlockWatch(QWidget* window) : window_(window) { window->installEventFilter(this); }
    ~BlockWatch() override {
        if (window_ != nullptr) window_->removeEventFilter(this);
    }
    bool blocked = false;

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) blocked = true;
        if (event->type() == QEvent::WindowUnblocked) blocked = false;
        return false;
    }
    QPointer<QWidget> window_;
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The lines the lesson marks and shows now that the box's frame covers on the screen, as
// "line 12".
std::string MarkedUnder(const LessonWindow& lesson, const Rect& box) {
    std::string covered;
    const LessonCode* text = CodeOf(lesson);
    for (int marked : MarkedBlocks(text)) {
        const QRect line = text->cursorRect(QTextCursor(text->document()->findBlockByNumber(marked)));
        if (!text->viewport()->rect().contains(line)) continue;
        const QRect onScreen = window_test::InScreenPixels(
            QRect(text->viewport()->mapToGlobal(QPoint(0, line.top())), QSize(text->viewport()->width(), line.height())),
            text->devicePixelRatioF());
        if (Overlap(box, {onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height()}))
            covered += " line " + std::to_string(text->LineNumberOf(marked));
    }
    return covered;
}

class Lessons : public OnDesktop {
protected:
    void SetUp() override {
        OnDesktop::SetUp();
        ASSERT_TRUE(WaitUntilActive(window));
    }

    TButton& Button(const char* name) { return dynamic_cast<TButton&>(*form->FindComponent(name)); }

    // F1 on the button, with the keyboard focus on it; the lesson window it shows.
    LessonWindow* PressF1(const char* name) {
        QPushButton* push = Child<QPushButton>(name);
        push->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->windowHandle(), Qt::Key_F1);
        LessonWindow* lesson = LessonWindow::Shown();
        if (lesson != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(lesson));
        }
        // The window manager has had its say on the focus, and the program has heard it: a
        // manager that activates the lesson as it maps it (fluxbox) hears from the program to
        // give the keyboard back, and the program then hears that it has.
        CaughtUp(window);
        EXPECT_TRUE(ProgramCaughtUp(window)) << "the program did not hear of a change to its window";
        return lesson;
    }

    // The button's rectangle on the screen, in the screen's pixels.
    Rect OnScreen(const QWidget* widget) const {
        const qreal ratio = window->devicePixelRatioF();
        const QRect r = window_test::InScreenPixels(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), ratio);
        return {r.x(), r.y(), r.width(), r.height()};
    }
};


TEST_F(Lessons, F1ShowsTheButtonsCodeBesideTheWindowInTheWindowsTextSize) {
    QPushButton* push = Child<QPushButton>("Button3");
    EXPECT_EQ(push->toolTip().toStdString(), "Show code: right mouse button, or F1 while the button has the keyboard focus");
    LessonWindow* lesson = PressF1("Button3");
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->windowTitle().toStdString(), designed::ControlNamed("Button3").caption);
    EXPECT_TRUE(lesson->isWindow());
    // The focus stays on the button, for F1 on the next one.
    EXPECT_EQ(QApplication::focusWidget(), push);

    const QTextDocument* document = CodeOf(*lesson)->document();
    EXPECT_TRUE(document->toPlainText().contains(
        QStringLiteral(R"(TKlasa2<int, AnsiString> a = TKlasa2<int, AnsiString>(1, "Malleus");)")));
    // The whole header, line by line and numbered, under a heading with its name and lines.
    const std::string header = ReadSource("templates/TKlasa2.h");
    ASSERT_FALSE(header.empty());
    const auto lines = static_cast<unsigned>(std::count(header.begin(), header.end(), '\n'));
    const QString heading = QStringLiteral("templates/TKlasa2.h, lines 1-%1").arg(lines);
    QTextBlock block = document->begin();
    while (block.isValid() && block.text() != heading) block = block.next();
    ASSERT_TRUE(block.isValid()) << heading.toStdString();
    std::string shown;
    for (unsigned n = 1; n <= lines; ++n) {
        block = block.next();
        const ShownLine line = LineOf(*lesson, block);
        EXPECT_EQ(line.number, n) << block.text().toStdString();
        shown += line.text + "\n";
    }
    EXPECT_EQ(shown, header);

    // Monospace, at least as tall as the buttons' text.
    EXPECT_TRUE(QFontInfo(CodeOf(*lesson)->font()).fixedPitch());
    EXPECT_GE(QFontMetrics(CodeOf(*lesson)->font()).height(), QFontMetrics(push->font()).height());

    // On the screen, level with the window, over none of its buttons; to its right where the
    // screen has room for it there.
    const Rect main = SettledFrame(window);
    const Rect side = SettledFrame(lesson);
    const QSize screen = window->screen()->geometry().size() * window->devicePixelRatioF();
    std::printf("window %s, lesson %s\n", Text(main).c_str(), Text(side).c_str());
    if (screen.width() - (main.x + main.width) >= side.width) {
        EXPECT_GE(side.x, main.x + main.width);
    }
    EXPECT_GE(side.x, 0);
    EXPECT_LE(side.x + side.width, screen.width());
    EXPECT_NEAR(side.y, main.y, 2 * window->devicePixelRatioF());
    for (const designed::Control& c : designed::kControls)
        if (c.button) {
            EXPECT_FALSE(Overlap(side, OnScreen(Child<QWidget>(c.name)))) << c.name;
        }
}

// The lines are the ones the core says each box comes from; the box is modal to the window
// alone, centred, and Enter closes it.
TEST_F(Lessons, WhileEachBoxIsOpenTheLessonMarksTheLineThatShowedItAndIsNotBlocked) {
    TButton& button = Button("Button3");
    const Lesson* expected = LessonFor(button);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(expected->boxes.size(), designed::TextsOf("Button3").size());
    // F1 runs no handler, and a press runs it once.
    int runs = 0;
    const auto handler = button.OnClick;
    button.OnClick = [&](TObject* sender) {
        ++runs;
        handler(sender);
    };
    LessonWindow* lesson = PressF1("Button3");
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(CodeOf(*lesson)->MarkedBlock(), -1);

    struct Seen {
        int marked = -1;
        ShownLine line;
        std::string status;
        bool inView = false, windowBlocked = false, lessonBlocked = true, closedByEnter = false;
        bool aboveWindow = false;
        std::string underBox;
    };
    std::vector<Seen> seen;
    const BlockWatch windowWatch(window), lessonWatch(lesson);
    FrameWatcher watcher([&](QMessageBox* box) {
        Seen now;
        now.marked = CodeOf(*lesson)->MarkedBlock();
        const QTextBlock block = CodeOf(*lesson)->document()->findBlockByNumber(now.marked);
        now.line = LineOf(*lesson, block);
        now.status = StatusOf(*lesson);
        now.inView = CodeOf(*lesson)->viewport()->rect().contains(CodeOf(*lesson)->cursorRect(QTextCursor(block)));
        now.windowBlocked = windowWatch.blocked;
        now.lessonBlocked = lessonWatch.blocked;
        // The lesson stays above the window the box holds back, its marked lines clear of
        // the box.
        now.aboveWindow = x11->Above(Id(lesson), Id(window));
        now.underBox = MarkedUnder(*lesson, x11->Frame(Id(box)));
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        now.closedByEnter = QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
        seen.push_back(now);
    });
    QTest::mouseClick(Child<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(seen.size(), expected->boxes.size());
    ExpectCentred(watcher.boxes, window->screen());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1));
        const LessonPlace shown = expected->boxes[i].Shown();
        ASSERT_NE(shown.file, nullptr);
        EXPECT_EQ(seen[i].marked, CodeOf(*lesson)->BlockOf(shown));
        EXPECT_EQ(seen[i].line.number, shown.line);
        EXPECT_EQ(seen[i].line.text, shown.file->Line(shown.line));
        EXPECT_NE(seen[i].status.find(std::to_string(i + 1) + " of " + std::to_string(seen.size())),
                  std::string::npos)
            << seen[i].status;
        EXPECT_TRUE(seen[i].inView);
        EXPECT_TRUE(seen[i].windowBlocked);
        EXPECT_FALSE(seen[i].lessonBlocked);
        EXPECT_TRUE(seen[i].aboveWindow);
        EXPECT_EQ(seen[i].underBox, "") << "under the box";
        EXPECT_TRUE(seen[i].closedByEnter);
    }
    EXPECT_EQ(CodeOf(*lesson)->MarkedBlock(), -1);

    // Another button pressed: the lesson follows it.
    std::vector<std::string> titles;
    std::vector<int> marks;
    FrameWatcher other([&](QMessageBox*) {
        titles.push_back(lesson->windowTitle().toStdString());
        marks.push_back(CodeOf(*lesson)->MarkedBlock());
    });
    QTest::mouseClick(Child<QPushButton>("Button8"), Qt::LeftButton);
    ASSERT_FALSE(titles.empty());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(titles[i], designed::ControlNamed("Button8").caption);
        EXPECT_GE(marks[i], 0);
    }

    // A box a constructor shows: its line and the statement that made the object are both
    // marked, the statement and the instantiation said above the code.
    struct Marked {
        std::vector<int> blocks;
        std::string status;
        bool inView = false;
        std::string underBox;
    };
    std::vector<Marked> fifth;
    FrameWatcher constructors([&](QMessageBox* box) {
        const QTextBlock block = CodeOf(*lesson)->document()->findBlockByNumber(CodeOf(*lesson)->MarkedBlock());
        fifth.push_back({MarkedBlocks(CodeOf(*lesson)), StatusOf(*lesson),
                         CodeOf(*lesson)->viewport()->rect().contains(CodeOf(*lesson)->cursorRect(QTextCursor(block))),
                         MarkedUnder(*lesson, x11->Frame(Id(box)))});
    });
    QTest::mouseClick(Child<QPushButton>("Button5"), Qt::LeftButton);
    ASSERT_EQ(fifth.size(), designed::TextsOf("Button5").size());
    ASSERT_EQ(fifth[0].blocks.size(), 2u);
    EXPECT_EQ(LineOf(*lesson, CodeOf(*lesson)->document()->findBlockByNumber(fifth[0].blocks[0])).text,
              "    TTablica<double, 10> nk1(0.0);");
    EXPECT_NE(fifth[0].status.find("\nTTablica<double, 10> nk1(0.0);\n"), std::string::npos) << fifth[0].status;
    EXPECT_NE(fifth[0].status.find("TTablica<double, 10>::TTablica(), T = double, STALA = 10"), std::string::npos);
    EXPECT_TRUE(fifth[0].inView);
    for (const Marked& each : fifth) EXPECT_EQ(each.underBox, "") << "under the box";
    EXPECT_EQ(fifth[1].blocks.size(), 1u);
}

TEST_F(Lessons, TheKeyboardAloneShowsSwitchesEntersAndClosesTheLessonAndSoDoesTheContextMenu) {
    LessonWindow* lesson = PressF1("Button3");
    ASSERT_NE(lesson, nullptr);
    ASSERT_EQ(PressF1("Button2"), lesson);
    EXPECT_EQ(lesson->windowTitle().toStdString(), designed::ControlNamed("Button2").caption);
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("Button2"));
    // F1 again on the same button: into the lesson, where the keys scroll and Escape closes it.
    PressF1("Button2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == CodeOf(*lesson); }, 5000));
    QScrollBar* scroll = CodeOf(*lesson)->verticalScrollBar();
    const int top = scroll->value();
    QTest::keyClick(lesson->windowHandle(), Qt::Key_PageDown);
    EXPECT_GT(scroll->value(), top);
    QTest::keyClick(lesson->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(lesson->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));

    // The context menu, as the menu key or the right mouse button opens it.
    QPushButton* push = Child<QPushButton>("Button4");
    std::vector<std::string> entries;
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* action : menu->actions()) entries.push_back(action->text().toStdString());
        menu->setActiveAction(menu->actions().front());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4), push->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(push, &menuKey);
    EXPECT_EQ(entries, std::vector<std::string>{"Show code"});
    ASSERT_EQ(LessonWindow::Shown(), lesson);
    EXPECT_EQ(lesson->windowTitle().toStdString(), designed::ControlNamed("Button4").caption);
}

// Xvfb at the setting, with the window manager when asked, for the whole test program.
class DesktopEnvironment : public QtFrontendEnvironment {
public:
    DesktopEnvironment() : QtFrontendEnvironment(QtPlatforms::Visible) {}

protected:
    void Prepare() override {
        if (xinerama) {
            ASSERT_EQ(session_.StartXinerama(kHeadWidth, kHeadHeight), "");
        } else {
            ASSERT_EQ(session_.Start(ppi > 150 ? "3840x2160x24" : "1920x1080x24"), "");
        }
        session_.SetResources("Xft.dpi:\t" + std::to_string(ppi) + "\n");
        if (WithWindowManager()) {
            ASSERT_EQ(session_.StartWindowManager(manager, JWM_CONFIG), "");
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
    xinerama = argc == 4 && std::string(argv[3]) == "xinerama";
    if ((argc != 3 && !xinerama) || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s <pixels per inch> nowm|<window manager> [xinerama]\n", argv[0]);
        return 2;
    }
    ppi = std::atoi(argv[1]);
    manager = argv[2];
    std::printf("%d pixels per inch, %s%s\n", ppi, WithWindowManager() ? manager.c_str() : "no window manager",
                xinerama ? ", two monitors joined by Xinerama" : "");
    RegisterMainIcon();
    RegisterLessons();
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);
    return RUN_ALL_TESTS();
}
