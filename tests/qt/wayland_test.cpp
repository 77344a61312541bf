// The real widgets under a Wayland compositor (weston, headless or nested in an X server, which
// gives it a keyboard): the window comes up on the wayland platform, each button shows its
// boxes as transients of the window (the compositor places them), and closing ends the loop;
// F1 shows the lesson window there too, which marks the line of each box while it is open.
// Usage: qt_wayland_test headless|nested [gtest options]

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <thread>

#include <QMessageBox>
#include <QPushButton>

#include "LessonWindow.h"
#include "WindowFixture.h"
#include "X11Session.h"

namespace {

bool nested = false;

using OnWayland = window_test::MainWindow;

TEST_F(OnWayland, TheWindowComesUpOnWaylandAndEachButtonShowsItsBoxesOverIt) {
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "wayland");
    EXPECT_EQ(window->windowTitle().toStdString(), designed::kCaption);

    // weston leaves title bars to its clients, so Qt draws them (its default decoration on
    // this Qt: the window icon in the left 35 pixels, three buttons in the right 77, and the
    // caption, in a 14-pixel font, centred over the whole width and cut where those begin).
    // Under the sanitizers the tests run without them.
    const QMargins frame = window->windowHandle()->frameMargins();
    const bool titleBars = qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION");
    if (titleBars) {
        EXPECT_GT(frame.top(), 0);
    }
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(14);
    auto captionFits = [&](const SeenBox& box) {
        if (!titleBars) return true;
        const int outer = box.width + frame.left() + frame.right();
        const int caption = QFontMetrics(titleFont).horizontalAdvance(QString::fromStdString(box.title));
        return (outer - caption) / 2 >= 35 && (outer + caption) / 2 <= outer - 77;
    };

    for (const designed::ButtonTexts& b : designed::Buttons()) {
        SCOPED_TRACE(b.button);
        std::vector<SeenBox> boxes = Press(b.button);
        EXPECT_EQ(TextsOf(boxes), b.texts);
        for (const SeenBox& box : boxes) {
            EXPECT_EQ(box.transientParent, window->windowHandle());
            EXPECT_TRUE(captionFits(box)) << box.text << ": " << box.width << " pixels wide";
        }
    }

    // Closing the window ends the message loop.
    QTimer::singleShot(0, window, [this] { window->close(); });
    CurrentFrontend()->Run(*form);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(OnWayland, F1ShowsTheLessonWhichMarksTheLineOfEachBox) {
    QPushButton* push = Child<QPushButton>("Button3");
    push->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    LessonWindow* lesson = LessonWindow::Shown();
    ASSERT_NE(lesson, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lesson));
    EXPECT_EQ(lesson->windowTitle().toStdString(), designed::ControlNamed("Button3").caption);

    // What the lesson marks as each box shows itself.
    struct MarkWatch : QObject {
        LessonWindow* lesson = nullptr;
        std::vector<int> marks;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) != nullptr)
                marks.push_back(lesson->MarkedBlock());
            return false;
        }
    } watch;
    watch.lesson = lesson;
    qApp->installEventFilter(&watch);
    const std::vector<SeenBox> boxes = Press("Button3");
    qApp->removeEventFilter(&watch);
    const std::size_t shown = designed::TextsOf("Button3").size();
    EXPECT_EQ(boxes.size(), shown);
    ASSERT_EQ(watch.marks.size(), shown);
    for (std::size_t i = 0; i < watch.marks.size(); ++i) {
        EXPECT_GE(watch.marks[i], 0) << "box " << i + 1;
        if (i > 0) {
            EXPECT_GT(watch.marks[i], watch.marks[i - 1]);
        }
    }
    EXPECT_EQ(lesson->MarkedBlock(), -1);
}

// weston with a socket of its own, in a runtime folder of its own, for the whole test program.
class WaylandEnvironment : public QtFrontendEnvironment {
public:
    WaylandEnvironment() : QtFrontendEnvironment(QtPlatforms::Visible) {}

protected:
    void Prepare() override {
        char folder[] = "/tmp/szablony-wayland-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        runtime_ = folder;
        std::vector<std::string> environment = CleanEnvironment({"XDG_RUNTIME_DIR=" + runtime_});
        std::vector<std::string> command = {"weston", "--socket=szablony", "--idle-time=0"};
        if (nested) {
            ASSERT_EQ(x11_.Start(), "");
            environment.push_back("DISPLAY=" + x11_.Display());
            command.push_back("--backend=x11-backend.so");
        } else {
            command.push_back("--backend=headless-backend.so");
        }
        weston_.emplace(command, environment);
        ASSERT_TRUE(weston_->Started()) << "weston would not start: run tools/ensure-packages";
        const std::string socket = runtime_ + "/szablony";
        struct stat info;
        for (int i = 0; i < 1000 && stat(socket.c_str(), &info) != 0; ++i) {
            ASSERT_FALSE(weston_->Wait(0ms)) << "weston ended at once";
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_EQ(stat(socket.c_str(), &info), 0) << "weston did not come up";

        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("WAYLAND_DISPLAY", "szablony", 1);
        for (const char* variable : {"DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"}) unsetenv(variable);
    }
    void Finish() override {
        weston_.reset();
        std::error_code ignored;
        if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ignored);
    }

private:
    X11Session x11_;
    std::optional<Child> weston_;
    std::string runtime_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 || (std::string(argv[1]) != "headless" && std::string(argv[1]) != "nested")) {
        std::fprintf(stderr, "usage: %s headless|nested\n", argv[0]);
        return 2;
    }
    nested = std::string(argv[1]) == "nested";
    ::testing::AddGlobalTestEnvironment(new WaylandEnvironment);
    return RUN_ALL_TESTS();
}
