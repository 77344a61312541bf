// The real widgets under a Wayland compositor (weston, headless or nested in an X server, which
// gives it a keyboard): the window comes up on the wayland platform, each button shows its
// boxes as transients of the window (the compositor places them), and closing ends the loop.
// Usage: qt_wayland_test headless|nested [gtest options]

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DesignedWindow.h"
#include "QtFrontend.h"
#include "Unit1.h"
#include "X11Session.h"
#include "vcl/Frontend.h"

namespace {

bool nested = false;

// While it lives, reads each box as it is shown, with the window it is a transient of, and
// presses its OK button.
class TransientWatcher : public QObject {
public:
    TransientWatcher() { qApp->installEventFilter(this); }
    ~TransientWatcher() override { qApp->removeEventFilter(this); }

    std::vector<std::string> texts;
    std::vector<QWindow*> parents;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || event->type() != QEvent::Show || !box->isWindow()) return false;
        texts.push_back(box->text().toStdString());
        parents.push_back(box->windowHandle() != nullptr ? box->windowHandle()->transientParent() : nullptr);
        QPointer<QMessageBox> open(box);
        QTimer::singleShot(0, box, [open] {
            if (open != nullptr) QTest::mouseClick(open->buttons().front(), Qt::LeftButton);
        });
        return false;
    }
};

TEST(OnWayland, TheWindowComesUpOnWaylandAndEachButtonShowsItsBoxesOverIt) {
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "wayland");
    SetDecimalSeparator('.');
    TApplication application;
    TForm1* form = nullptr;
    application.CreateForm(&form);
    CurrentFrontend()->ShowForm(*form);
    QWidget* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("Form1")) window = widget;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle().toStdString(), designed::kCaption);

    for (const designed::ButtonTexts& b : designed::Buttons()) {
        SCOPED_TRACE(b.button);
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(b.button));
        ASSERT_NE(button, nullptr);
        TransientWatcher watcher;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(watcher.texts, b.texts);
        for (QWindow* parent : watcher.parents) EXPECT_EQ(parent, window->windowHandle());
    }

    // Closing the window ends the message loop.
    QTimer::singleShot(0, window, [window] { window->close(); });
    CurrentFrontend()->Run(*form);
    EXPECT_FALSE(window->isVisible());
}

// weston with a socket of its own, in a runtime folder of its own, for the whole test program.
class WaylandEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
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
        frontend_ = CreateQtFrontend(argc_, argv_);
        ASSERT_NE(frontend_, nullptr) << "no window under weston";
        SetFrontend(frontend_.get());
    }
    void TearDown() override {
        SetFrontend(nullptr);
        frontend_.reset();
        weston_.reset();
        std::string remove = "rm -rf '" + runtime_ + "'";
        if (!runtime_.empty() && std::system(remove.c_str()) != 0) std::fprintf(stderr, "left %s\n", runtime_.c_str());
    }

private:
    X11Session x11_;
    std::optional<Child> weston_;
    std::string runtime_;
    std::unique_ptr<Frontend> frontend_;
    char name_[16] = "qt_wayland_test";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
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
