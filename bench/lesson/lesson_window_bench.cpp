// How long the lesson window takes to appear, beside how long a message box takes, on the real
// Qt front end and the display in $DISPLAY (see ./measure, which starts one of its own).
//   BM_LessonOnF1: F1 on a button whose lesson is not shown, until the lesson has drawn itself;
//                  each time another button, the lesson window kept between times.
//   BM_FirstLessonOnF1: the same in a lesson window made anew each time, so each button's
//                  code and words are built afresh.
//   BM_BoxOnShowMessage: ShowMessage, until its box has drawn itself.
// Both counted to the first paint of the window, with the manual time of each iteration; the
// window is closed again outside the timing.

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "LessonWindow.h"
#include "QtFrontend.h"
#include "Resources.h"
#include "Unit1.h"
#include "vcl/Dialogs.h"
#include "vcl/Frontend.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first time a window that matches is painted, once it lives.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<bool(QWidget*)> matches) : matches_(std::move(matches)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    std::optional<Clock::time_point> at;
    std::function<void(QWidget*)> then;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || at || !watched->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!matches_(window)) return false;
        at = Clock::now();
        if (then) then(window);
        return false;
    }
    std::function<bool(QWidget*)> matches_;
};

// Runs the event loop until done says so, for at most ten seconds.
bool Until(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Program {
    std::unique_ptr<Frontend> frontend;
    TApplication application;
    TForm1* form = nullptr;
    QWidget* window = nullptr;
};

Program* program = nullptr;

QPushButton* Push(const char* name) {
    return program->window->findChild<QPushButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// F1 on Button3 and Button2 in turn; with fresh, the lesson window is destroyed after each.
void LessonOnF1(benchmark::State& state, bool fresh) {
    const char* buttons[] = {"Button3", "Button2"};
    int turn = 0;
    for (auto _ : state) {
        QPushButton* push = Push(buttons[turn++ % 2]);
        push->setFocus(Qt::TabFocusReason);
        FirstPaint painted([](QWidget* window) { return dynamic_cast<LessonWindow*>(window) != nullptr; });
        const auto start = Clock::now();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(push, &f1);
        if (!Until([&] { return painted.at.has_value(); })) {
            state.SkipWithError("the lesson did not appear");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*painted.at - start).count());
        QPointer<LessonWindow> shown = LessonWindow::Shown();
        shown->close();
        Until([] { return LessonWindow::Shown() == nullptr; });
        if (fresh) {
            LessonWindow::Destroyed(*shown);
            delete shown.data();
        }
    }
}

void BM_LessonOnF1(benchmark::State& state) { LessonOnF1(state, false); }
void BM_FirstLessonOnF1(benchmark::State& state) { LessonOnF1(state, true); }

void BM_BoxOnShowMessage(benchmark::State& state) {
    for (auto _ : state) {
        FirstPaint painted([](QWidget* window) { return qobject_cast<QMessageBox*>(window) != nullptr; });
        // Closed from its own event loop once it has drawn itself.
        painted.then = [](QWidget* box) { QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection); };
        const auto start = Clock::now();
        ShowMessage("a: (1, Malleus)");
        if (!painted.at) {
            state.SkipWithError("the box did not draw itself");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*painted.at - start).count());
    }
}

BENCHMARK(BM_LessonOnF1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstLessonOnF1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoxOnShowMessage)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterLessons();
    Program running;
    running.frontend = CreateQtFrontend(argc, argv);
    if (running.frontend == nullptr) return 2;
    SetFrontend(running.frontend.get());
    running.application.CreateForm(&running.form);
    running.frontend->ShowForm(*running.form);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("Form1")) running.window = widget;
    if (running.window == nullptr || !Until([&] { return running.window->isActiveWindow(); })) {
        std::fprintf(stderr, "the program's window did not come up\n");
        return 2;
    }
    program = &running;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    SetFrontend(nullptr);
    return 0;
}
