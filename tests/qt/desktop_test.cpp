// The real widgets on a real X server (Xvfb) at one screen setting, with or without a window
// manager: the window's outer place and size on one factor near the settings' ratio, every
// caption fitting in the widgets' own fonts, and every box's frame centred on the screen.
// The lesson window on the same screen: beside the window, never over its buttons, and marking
// the line of each box while the box, modal to the window alone, waits.
// Usage: qt_desktop_test <pixels per inch> wm|nowm [gtest options]

#include <QApplication>
#include <QFontMetrics>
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
#include <string>
#include <vector>

#include "LessonWindow.h"
#include "WindowFixture.h"
#include "vcl/Lesson.h"
#include "vcl/Scaling.h"
#include "vcl/StdCtrls.h"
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
            if (open != nullptr && open->isVisible()) QTest::mouseClick(open->buttons().front(), Qt::LeftButton);
        });
        return false;
    }

    std::function<void(QMessageBox*)> then_;
};

// How far each box's frame is from the centre of the screen's free area, in pixels; each is
// expected within 2 of it. The farthest distance.
double ExpectCentred(const std::vector<FrameWatcher::Seen>& boxes, QScreen* screen) {
    const qreal ratio = screen->devicePixelRatio();
    const QRect area = screen->availableGeometry();
    const double centreX = (area.x() + area.width() / 2.0) * ratio;
    const double centreY = (area.y() + area.height() / 2.0) * ratio;
    double farthest = 0;
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.text.substr(0, 40));
        double dx = box.frame.x + box.frame.width / 2.0 - centreX;
        double dy = box.frame.y + box.frame.height / 2.0 - centreY;
        EXPECT_LE(std::abs(dx), 2.0) << Text(box.frame);
        EXPECT_LE(std::abs(dy), 2.0) << Text(box.frame);
        farthest = std::max({farthest, std::abs(dx), std::abs(dy)});
    }
    return farthest;
}

TEST_F(OnDesktop, EveryBoxsFrameIsCentredOnTheScreenAndTheFocusComesBackToTheButton) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    double farthest = 0;
    auto check = [&](const std::vector<FrameWatcher::Seen>& boxes) {
        farthest = std::max(farthest, ExpectCentred(boxes, window->screen()));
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

ShownLine LineOf(const QTextBlock& block) {
    const QString shown = block.text();
    qsizetype digits = 0;
    while (digits < shown.size() && shown[digits] == u' ') ++digits;
    qsizetype end = digits;
    while (end < shown.size() && shown[end].isDigit()) ++end;
    if (end == digits || shown.mid(end, 2) != QLatin1String("  ")) return {};
    return {shown.mid(digits, end - digits).toUInt(), shown.mid(end + 2).toStdString()};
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
        // Time for a window manager to have its say on the focus.
        QTest::qWait(300);
        return lesson;
    }

    // The button's rectangle on the screen, in the screen's pixels.
    Rect OnScreen(const QWidget* widget) const {
        const qreal ratio = window->devicePixelRatioF();
        const QRect r = window_test::InScreenPixels(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), ratio);
        return {r.x(), r.y(), r.width(), r.height()};
    }
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(Lessons, F1ShowsTheButtonsCodeBesideTheWindowInTheWindowsTextSize) {
    QPushButton* push = Child<QPushButton>("Button3");
    EXPECT_EQ(push->toolTip().toStdString(), "F1: Show code");
    LessonWindow* lesson = PressF1("Button3");
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->windowTitle().toStdString(), "<int,string>");
    EXPECT_TRUE(lesson->isWindow());
    // The focus stays on the button, for F1 on the next one.
    EXPECT_EQ(QApplication::focusWidget(), push);

    const QTextDocument* document = lesson->Text()->document();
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
        const ShownLine line = LineOf(block);
        EXPECT_EQ(line.number, n) << block.text().toStdString();
        shown += line.text + "\n";
    }
    EXPECT_EQ(shown, header);

    // Monospace, at least as tall as the buttons' text.
    EXPECT_TRUE(QFontInfo(lesson->Text()->font()).fixedPitch());
    EXPECT_GE(QFontMetrics(lesson->Text()->font()).height(), QFontMetrics(push->font()).height());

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
    const std::vector<BoxOrigin> origins = BoxesOfClick(button);
    ASSERT_EQ(origins.size(), 3u);
    const Lesson* expected = LessonFor(button);
    ASSERT_NE(expected, nullptr);
    LessonWindow* lesson = PressF1("Button3");
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->MarkedBlock(), -1);

    struct Seen {
        int marked = -1;
        ShownLine line;
        std::string status;
        bool inView = false, windowBlocked = false, lessonBlocked = true, closedByEnter = false;
    };
    std::vector<Seen> seen;
    const BlockWatch windowWatch(window), lessonWatch(lesson);
    FrameWatcher watcher([&](QMessageBox* box) {
        Seen now;
        now.marked = lesson->MarkedBlock();
        const QTextBlock block = lesson->Text()->document()->findBlockByNumber(now.marked);
        now.line = LineOf(block);
        now.status = lesson->Status()->text().toStdString();
        now.inView = lesson->Text()->viewport()->rect().contains(lesson->Text()->cursorRect(QTextCursor(block)));
        now.windowBlocked = windowWatch.blocked;
        now.lessonBlocked = lessonWatch.blocked;
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        now.closedByEnter = QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
        seen.push_back(now);
    });
    QTest::mouseClick(Child<QPushButton>("Button3"), Qt::LeftButton);
    ASSERT_EQ(seen.size(), origins.size());
    ExpectCentred(watcher.boxes, window->screen());
    for (std::size_t i = 0; i < origins.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1));
        const LessonSection* section = expected->Find(origins[i].file, origins[i].line);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(seen[i].marked, lesson->BlockOf(*section, origins[i].line));
        EXPECT_EQ(seen[i].line.number, origins[i].line);
        EXPECT_EQ(seen[i].line.text, section->file->Line(origins[i].line));
        EXPECT_NE(seen[i].status.find(std::to_string(i + 1) + " of 3"), std::string::npos) << seen[i].status;
        EXPECT_TRUE(seen[i].inView);
        EXPECT_TRUE(seen[i].windowBlocked);
        EXPECT_FALSE(seen[i].lessonBlocked);
        EXPECT_TRUE(seen[i].closedByEnter);
    }
    EXPECT_EQ(lesson->MarkedBlock(), -1);

    // Another button pressed: the lesson follows it.
    std::vector<std::string> titles;
    std::vector<int> marks;
    FrameWatcher other([&](QMessageBox*) {
        titles.push_back(lesson->windowTitle().toStdString());
        marks.push_back(lesson->MarkedBlock());
    });
    QTest::mouseClick(Child<QPushButton>("Button8"), Qt::LeftButton);
    ASSERT_FALSE(titles.empty());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(titles[i], "Metaprogram");
        EXPECT_GE(marks[i], 0);
    }
}

TEST_F(Lessons, TheKeyboardAloneShowsSwitchesEntersAndClosesTheLessonAndSoDoesTheContextMenu) {
    LessonWindow* lesson = PressF1("Button3");
    ASSERT_NE(lesson, nullptr);
    ASSERT_EQ(PressF1("Button2"), lesson);
    EXPECT_EQ(lesson->windowTitle().toStdString(), "szablon klasy");
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("Button2"));
    // F1 again on the same button: into the lesson, where the keys scroll and Escape closes it.
    PressF1("Button2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == lesson->Text(); }, 5000));
    QScrollBar* scroll = lesson->Text()->verticalScrollBar();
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
    EXPECT_EQ(lesson->windowTitle().toStdString(), "specjalizacje");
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
