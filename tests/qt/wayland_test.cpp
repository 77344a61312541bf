// The real widgets under a Wayland compositor: weston (headless, or nested in an X server, which
// gives it a keyboard), and sway, mutter and KWin where they are installed, each nested in a
// private X server whose screen is the compositor's output, and sway headless too, with a virtual
// keyboard (wtype) of the compositor's own. The window comes up on the wayland platform, each
// button shows its boxes as transients of the window (the compositor places them), closing ends
// the loop, and F1 shows the lesson window there too, which marks the line of each box while it
// is open. No box asks the compositor to activate a window, pressed and closed by keys as a user
// does, and the keyboard comes back to the pressed button; a window taller than the output stays
// whole on it. mutter alone centres each box over the window, told that it is modal to it. As
// in a GNOME session (gnome: mutter with XWayland), the program goes through XWayland, where
// mutter frames the boxes and the program centres them.
// Usage: qt_wayland_test headless|nested|sway|sway-headless|mutter|gnome|kwin [1|2] [gtest
// options], the output at scale 1 (the default) or 2; it ends with 77 where that compositor (or,
// for sway-headless, wtype) is not installed.

#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "LessonCode.h"
#include "LessonWindow.h"
#include "QtPlatform.h"
#include "Resources.h"
#include "WindowFixture.h"
#include "X11Session.h"

using namespace std::chrono_literals;

namespace {

std::string compositor;  // the mode named on the command line
int scale = 1;           // the output's scale, named after it (1 or 2)

// Whether the compositor is nested in an X server, whose screen shows its output and whose
// keyboard it reads.
bool Nested() { return compositor != "headless" && compositor != "sway-headless"; }
// Whether the compositor has a keyboard the test can type on.
bool HasKeyboard() { return compositor != "headless"; }
bool Sway() { return compositor.starts_with("sway"); }

std::string runtimeFolder;  // the compositor's XDG_RUNTIME_DIR

// What the program asks the compositor to activate, and the windows it ends while a frame waits
// for the compositor's answer: read from the Wayland library's trace of every request it sends
// and every event it takes (WAYLAND_DEBUG=client, on the standard error, which goes through here
// and on to the terminal without the trace), and from Qt's warning where the compositor has no
// activation protocol and the request goes nowhere.
class ProtocolLog {
public:
    struct Counts {
        int tokens = 0;       // xdg_activation_v1.get_activation_token: Qt asks for one first
        int activations = 0;  // xdg_activation_v1.activate, each with a token
        int unsupported = 0;  // asked of a compositor that cannot activate
        // wl_surface.destroy of a surface whose last wl_surface.frame has had no
        // wl_callback.done yet, and was asked for less than 100 ms before (the time after which
        // Qt takes a window as not shown, and the program waits no longer): Qt's Wayland client
        // takes that answer on a thread of its own, and can release it twice when it comes as
        // the window ends.
        int endedAwaitingFrame = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    // Before Qt connects to the compositor.
    void Start() {
        int fds[2];
        if (pipe(fds) != 0) return;
        terminal_ = dup(STDERR_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        setenv("WAYLAND_DEBUG", "client", 1);
        reader_ = std::thread([this, in = fds[0]] { Read(in); });
    }

    void Stop() {
        if (!reader_.joinable()) return;
        dup2(terminal_, STDERR_FILENO);  // the pipe's last writer goes: the reader ends
        reader_.join();
        close(terminal_);
    }

    // What was asked until now: a mark written after it shows where the reader has got to.
    // The mark is written without the lock held: the reader takes the lock for each line, and a
    // full pipe would otherwise leave each waiting for the other.
    Counts Now() { return Until([](const Counts&) { return true; }, 0ms); }

    // What was asked until now, and then until holds() does of it, for timeout at most.
    Counts Until(const std::function<bool(const Counts&)>& holds, std::chrono::milliseconds timeout) {
        int mark = 0;
        {
            std::lock_guard lock(mutex_);
            mark = ++marksWritten_;
        }
        const std::string line = "szablony-mark " + std::to_string(mark) + "\n";
        const bool written = write(STDERR_FILENO, line.data(), line.size()) >= 0;
        std::unique_lock lock(mutex_);
        if (written) seen_.wait_for(lock, 10s, [&] { return marksRead_ >= mark; });
        seen_.wait_for(lock, timeout, [&] { return holds(counts_); });
        return counts_;
    }

    // The trace that led to the last window ended while a frame awaited its answer.
    std::string LastEnded() {
        std::lock_guard lock(mutex_);
        return lastEnded_;
    }

private:
    void Read(int in) {
        std::string pending;
        char buffer[65536];
        for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;) {
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                Take(std::string_view(pending).substr(0, end + 1));
        }
        close(in);
    }

    void Take(std::string_view line) {
        std::lock_guard lock(mutex_);
        if (line.starts_with("szablony-mark ")) {
            marksRead_ = std::stoi(std::string(line.substr(14)));
            seen_.notify_all();
            return;
        }
        const Counts before = counts_;
        if (line.find("-> xdg_activation_v1@") != line.npos && line.find(".activate(") != line.npos)
            ++counts_.activations;
        if (line.find("-> xdg_activation_v1@") != line.npos && line.find(".get_activation_token(") != line.npos)
            ++counts_.tokens;
        if (line.find("does not support QWindow::requestActivate") != line.npos) ++counts_.unsupported;
        TakeFrames(line);
        if (!(counts_ == before)) seen_.notify_all();
        // The trace's lines begin with their time in brackets.
        if (!line.starts_with('[') && write(terminal_, line.data(), line.size()) < 0) return;
    }

    // "[time] -> wl_surface@S.frame(new id wl_callback@C)", "[time] wl_callback@C.done(...)" and
    // "[time] -> wl_surface@S.destroy()", the time in milliseconds.
    void TakeFrames(std::string_view line) {
        if (recent_.size() == 40) recent_.pop_front();
        recent_.emplace_back(line);
        auto number = [&](std::size_t at) { return std::atoi(std::string(line.substr(at)).c_str()); };
        const double time = std::atof(std::string(line.substr(1)).c_str());
        constexpr std::string_view request = "-> wl_surface@", frame = ".frame(new id wl_callback@", callback = "wl_callback@";
        constexpr double kNotShown = 100;  // ms
        if (const std::size_t at = line.find(request); at != line.npos) {
            const int surface = number(at + request.size());
            if (const std::size_t c = line.find(frame); c != line.npos)
                awaiting_[number(c + frame.size())] = {surface, time};
            else if (line.find(".destroy()") != line.npos &&
                     std::erase_if(awaiting_, [&](const auto& awaited) {
                         return awaited.second.first == surface && time - awaited.second.second < kNotShown;
                     }) > 0) {
                ++counts_.endedAwaitingFrame;
                lastEnded_.clear();
                for (const std::string& before : recent_) lastEnded_ += before;
            }
        } else if (const std::size_t at = line.find(callback); at != line.npos && line.find(".done(") != line.npos) {
            awaiting_.erase(number(at + callback.size()));
        }
    }

    std::map<int, std::pair<int, double>> awaiting_;  // frames awaiting their answer: callback, surface and time
    std::deque<std::string> recent_;
    std::string lastEnded_;
    int terminal_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable seen_;
    Counts counts_;
    int marksWritten_ = 0;
    int marksRead_ = 0;
};

ProtocolLog protocol;
X11Session* screen = nullptr;  // the X server the compositor is nested in

// Presses and releases a key (an X keysym's name) on the compositor's keyboard: the X server's
// where the compositor is nested, else a virtual keyboard of the compositor's own.
bool Type(const std::string& key) {
    const std::vector<std::string> command =
        Nested() ? std::vector<std::string>{"xdotool", "key", key} : std::vector<std::string>{"wtype", "-k", key};
    const std::vector<std::string> environment =
        Nested() ? CleanEnvironment({"DISPLAY=" + screen->Display()})
                 : CleanEnvironment({"XDG_RUNTIME_DIR=" + runtimeFolder, "WAYLAND_DISPLAY=" + qEnvironmentVariable("WAYLAND_DISPLAY").toStdString()});
    ::Child typist(command, environment);
    return typist.Wait(10s).value_or(-1) == 0;
}

// While it lives, reads each box as it is shown and closes it with Enter on the compositor's
// keyboard once the compositor has given the keyboard to it, as a user would.
class BoxesClosedByKey : public QObject {
public:
    BoxesClosedByKey() { qApp->installEventFilter(this); }
    ~BoxesClosedByKey() override { qApp->removeEventFilter(this); }

    int shown = 0;
    int closedByKey = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || event->type() != QEvent::Show || !box->isWindow()) return false;
        ++shown;
        QTimer::singleShot(0, box, [this, open = QPointer(box)] {
            if (QTest::qWaitFor([&] { return open == nullptr || open->isActiveWindow(); }, 10000) && open != nullptr &&
                Type("Return") && QTest::qWaitFor([&] { return open == nullptr || !open->isVisible(); }, 10000)) {
                ++closedByKey;
                return;
            }
            // Not given the keyboard: closed all the same, so that the test goes on to say so.
            if (open != nullptr && !open->buttons().isEmpty()) open->buttons().front()->click();
        });
        return false;
    }
};

// Returns once the window manager of the X server Qt is on (mutter, through XWayland) has dealt
// with every request made before the call, and Qt with every event the manager sent meanwhile:
// the manager answers a question put to it after them (the frame it would give a window of the
// test's own), and Qt hears the answer after them. False when it has not within timeout.
bool CaughtUpThroughX(std::chrono::milliseconds timeout) {
    auto* qt = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = qt != nullptr ? qt->connection() : nullptr;
    if (connection == nullptr) return false;
    auto atom = [&](const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return atom;
    };
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t asking = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, asking, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    const bool answered = QtHearsPropertyChange(asking, [&] {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = asking;
        message.type = request;
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        return extents;
    }, static_cast<int>(timeout.count()));
    xcb_destroy_window(connection, asking);
    xcb_flush(connection);
    return answered;
}

// Presses the button and, as each box it brings is shown, hands the box to look (a box Qt may
// take away meanwhile, when look waits), then closes the box by its button.
template <typename Look>
void LookAtEachBox(QPushButton* button, Look look) {
    struct Watch : QObject {
        explicit Watch(Look look) : look(std::move(look)) {}
        Look look;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (box == nullptr || event->type() != QEvent::Show || !box->isWindow()) return false;
            QTimer::singleShot(0, box, [this, open = QPointer(box)]() mutable {
                look(open);
                if (open != nullptr) open->buttons().front()->click();
            });
            return false;
        }
    } watch{std::move(look)};
    qApp->installEventFilter(&watch);
    QTest::mouseClick(button, Qt::LeftButton);
    qApp->removeEventFilter(&watch);
}

class OnWayland : public window_test::MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
    }

    // Whether the compositor makes the window active (Qt cannot wait for it on Wayland).
    bool BecomesActive() {
        return QTest::qWaitFor([this] { return window->isActiveWindow(); }, 10000);
    }

    // Where the window's own top left stands on the output, found as a user sees it: the place
    // on the screen that shows the button as the button draws itself.
    std::optional<QPoint> ClientOnOutput(const char* name) { return ClientOnOutput(Child<QPushButton>(name), name); }

    // The same for the window that holds the widget; the screenshot kept is named so.
    static std::optional<QPoint> ClientOnOutput(QWidget* button, const QString& name) {
        if (button == nullptr) return std::nullopt;
        std::optional<QPoint> found;
        (void)QTest::qWaitFor([&] {
            const QImage look = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const Rect all = screen->Frame(screen->Root());
            const std::vector<std::uint32_t> shown = screen->CaptureFrame(screen->Root());
            if (shown.size() != static_cast<std::size_t>(all.width) * all.height) return false;
            auto matches = [&](int x, int y) {
                for (int row = 0; row < look.height(); ++row) {
                    const auto* line = reinterpret_cast<const QRgb*>(look.constScanLine(row));
                    const std::uint32_t* on = &shown[static_cast<std::size_t>(y + row) * all.width + x];
                    for (int column = 0; column < look.width(); ++column)
                        if ((line[column] & 0xffffff) != on[column]) return false;
                }
                return true;
            };
            // SZABLONY_SCREENSHOTS names a folder to keep what the output showed in.
            if (const QString folder = qEnvironmentVariable("SZABLONY_SCREENSHOTS"); !folder.isEmpty()) {
                QImage image(all.width, all.height, QImage::Format_RGB32);
                for (int y = 0; y < all.height; ++y)
                    for (int x = 0; x < all.width; ++x)
                        image.setPixel(x, y, 0xff000000 | shown[static_cast<std::size_t>(y) * all.width + x]);
                image.save(folder + QStringLiteral("/%1-%2-%3.png").arg(QString::fromStdString(compositor)).arg(scale).arg(name));
            }
            for (int y = 0; y + look.height() <= all.height; ++y)
                for (int x = 0; x + look.width() <= all.width; ++x)
                    if (matches(x, y)) {
                        found = QPoint(x, y) / scale - button->mapTo(button->window(), QPoint());
                        return true;
                    }
            return false;
        }, 10000);
        return found;
    }
};

TEST_F(OnWayland, TheWindowComesUpOnWaylandAndEachButtonShowsItsBoxesOverIt) {
    // A GNOME session with XWayland has the program go through it.
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), compositor == "gnome" ? "xcb" : "wayland");
    EXPECT_EQ(window->windowTitle().toStdString(), designed::kCaption);

    // weston leaves title bars to its clients, so Qt draws them (its default decoration on
    // this Qt: the window icon in the left 35 pixels, three buttons in the right 77, and the
    // caption, in a 14-pixel font, centred over the whole width and cut where those begin).
    // Under the sanitizers the tests run without them.
    const QMargins frame = window->windowHandle()->frameMargins();
    const bool titleBars = qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION") &&
                           !Sway() && compositor != "kwin" && compositor != "gnome";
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
            EXPECT_EQ(box.modality, Qt::WindowModal);
            // A box modal to its window has Qt's title bar as the window has.
            if (titleBars) {
                EXPECT_EQ(box.frameTop, frame.top()) << box.text;
            }
            EXPECT_TRUE(captionFits(box)) << box.text << ": " << box.width << " pixels wide";
        }
    }

    // Closing the window ends the message loop.
    QTimer::singleShot(0, window, [this] { window->close(); });
    CurrentFrontend()->Run(*form);
    EXPECT_FALSE(window->isVisible());
}

// Through XWayland mutter frames each box with its own title bar, and the program centres the
// framed box on the screen, as on X: looked at once mutter has framed it.
TEST_F(OnWayland, ThroughXWaylandEachBoxIsFramedAndCentredOnTheScreen) {
    if (compositor != "gnome") GTEST_SKIP() << "only through XWayland";
    std::vector<QPoint> offCentre;
    LookAtEachBox(Child<QPushButton>("Button3"), [&](QPointer<QMessageBox>& open) {
        const bool framed = QTest::qWaitFor([&] {
            return open == nullptr || (open->windowHandle()->isExposed() && open->windowHandle()->frameMargins().top() > 0);
        }, 10000);
        // Once mutter has placed the framed box and Qt has heard where, and the same again for
        // what the program asked on hearing it.
        const bool settled = CaughtUpThroughX(5s) && CaughtUpThroughX(5s);
        if (open == nullptr) return;
        EXPECT_TRUE(framed) << "no title bar round the box";
        EXPECT_TRUE(settled) << "mutter did not answer";
        offCentre.push_back(open->frameGeometry().center() - open->screen()->availableGeometry().center());
    });
    ASSERT_EQ(offCentre.size(), designed::TextsOf("Button3").size());
    for (const QPoint& off : offCentre) {
        EXPECT_LE(std::abs(off.x()), 2);
        EXPECT_LE(std::abs(off.y()), 2);
    }
}

// mutter centres each box over the window it belongs to, the box marked for it as modal to the
// window, and attached to it as GNOME Shell has modal dialogs (the test's mutter is set so):
// found on the output as a user sees it, once the box has drawn itself there.
TEST_F(OnWayland, UnderMutterEachBoxIsCentredOverTheWindow) {
    if (compositor != "mutter") GTEST_SKIP() << "only mutter places a box by the mark";
    const std::optional<QPoint> client = ClientOnOutput("Button1");
    ASSERT_TRUE(client.has_value()) << "the window is not to be seen on the output";
    const QMargins frame = window->windowHandle()->frameMargins();
    const QRect owner = QRect(*client, window->size()).marginsAdded(frame);
    std::vector<QRect> boxes;
    int unseen = 0;
    LookAtEachBox(Child<QPushButton>("Button3"), [&](QPointer<QMessageBox>& open) {
        (void)QTest::qWaitFor([&] { return open == nullptr || open->windowHandle()->isExposed(); }, 10000);
        if (open == nullptr) return;
        const std::optional<QPoint> at = ClientOnOutput(open->buttons().front(), QStringLiteral("box%1").arg(boxes.size() + 1));
        if (at) boxes.push_back(QRect(*at, open->size()).marginsAdded(open->windowHandle()->frameMargins()));
        else ++unseen;
    });
    EXPECT_EQ(unseen, 0) << "a box not to be seen on the output";
    ASSERT_EQ(boxes.size(), designed::TextsOf("Button3").size());
    for (const QRect& box : boxes) {
        const QPoint off = box.center() - owner.center();
        EXPECT_LE(std::abs(off.x()), 3) << "the box at " << box.x() << "," << box.y() << ", the window at " << owner.x()
                                        << "," << owner.y() << " " << owner.width() << "x" << owner.height();
        EXPECT_LE(std::abs(off.y()), 3) << "the box at " << box.x() << "," << box.y() << ", the window at " << owner.x()
                                        << "," << owner.y() << " " << owner.width() << "x" << owner.height();
    }
}

// A compositor may show any request to activate a window as a call for attention (sway flashes
// the title red): the boxes ask none, and the compositor gives the keyboard back to the window
// as each box goes, to the button pressed, the one before it having had it. Each button is
// pressed and each box closed from the compositor's keyboard, as a user does: Qt asks for an
// activation only with the serial of input the compositor gave it.
TEST_F(OnWayland, ButtonsBoxesAskNoActivationAndTheKeyboardComesBackToTheButton) {
    if (!HasKeyboard()) GTEST_SKIP() << "headless weston has no keyboard";
    ASSERT_TRUE(BecomesActive());
    // The keyboard's first key brings the compositor's keyboard to the window: a key that
    // presses nothing.
    struct KeyWatch : QObject {
        bool released = false;
        bool eventFilter(QObject*, QEvent* event) override {
            released = released || event->type() == QEvent::KeyRelease;
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    ASSERT_TRUE(Type("Shift_L"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.released; }, 10000));
    qApp->removeEventFilter(&watch);
    const std::vector<designed::ButtonTexts>& buttons = designed::Buttons();
    QWidget* before = Child<QPushButton>(buttons.back().button);
    ProtocolLog::Counts all;
    for (const designed::ButtonTexts& b : buttons) {
        SCOPED_TRACE(b.button);
        QPushButton* push = Child<QPushButton>(b.button);
        ASSERT_NE(push, nullptr);
        before->setFocus(Qt::TabFocusReason);
        push->setFocus(Qt::TabFocusReason);
        const ProtocolLog::Counts start = protocol.Now();
        BoxesClosedByKey closer;
        bool done = false;
        QMetaObject::Connection clicked =
            QObject::connect(push, &QPushButton::clicked, push, [&done] { done = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(Type("space"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
        QObject::disconnect(clicked);
        EXPECT_EQ(closer.shown, static_cast<int>(b.texts.size()));
        EXPECT_EQ(closer.closedByKey, closer.shown) << "a box the compositor gave no keyboard to";
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == push; }, 10000))
            << "the keyboard is with " << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName().toStdString() : "no widget")
            << ", the active window " << (QApplication::activeWindow() != nullptr ? QApplication::activeWindow()->metaObject()->className() : "none");
        // Qt asks for a token (which the log shows at once) before it can ask for an activation
        // with it, once the token has come back: that request waited for.
        const ProtocolLog::Counts end = protocol.Until([&](const ProtocolLog::Counts& now) {
            return now.activations - start.activations >= now.tokens - start.tokens;
        }, 5s);
        EXPECT_EQ(end.tokens - start.tokens, 0);
        EXPECT_EQ(end.activations - start.activations, 0);
        EXPECT_EQ(end.unsupported - start.unsupported, 0);
        EXPECT_EQ(end.endedAwaitingFrame - start.endedAwaitingFrame, 0)
            << "boxes ended while a frame of theirs awaited the compositor's answer; the last:\n" << protocol.LastEnded();
        std::printf("%s, %s: %d boxes, %d tokens, %d activation requests\n", compositor.c_str(), b.button,
                    closer.shown, end.tokens - start.tokens,
                    end.activations - start.activations + end.unsupported - start.unsupported);
        all.activations += end.activations - start.activations + end.unsupported - start.unsupported;
        before = push;
    }
    std::printf("%s: %d activation requests over all boxes\n", compositor.c_str(), all.activations);
}

// The output (800 x 450 in Qt's units, at either scale) is lower than the form's window with its
// title bar: the compositor places it, and the whole window, title bar included, stays on the
// output. Qt draws the bar under weston and mutter (the window's own top left is then as far
// below the output's top as the bar is high); sway and KWin draw their own above the window, of
// a height Qt is not told; weston's panel takes the output's top. Found by its top button, which
// a window pushed above the output hides.
TEST_F(OnWayland, AWindowTallerThanTheOutputStaysWholeOnIt) {
    if (!Nested()) GTEST_SKIP() << "a headless compositor shows nothing to look at";
    const QSize output = QSize(screen->Frame(screen->Root()).width, screen->Frame(screen->Root()).height) / scale;
    // The compositor may size the window again once it is shown (mutter maximizes one nearly as
    // large as the output): looked at until it stands whole, for a while.
    std::optional<QPoint> client;
    QMargins frame;
    auto whole = [&] {
        frame = window->windowHandle()->frameMargins();
        client = ClientOnOutput("Button1");
        return client && client->y() + window->height() + frame.bottom() <= output.height() &&
               client->x() + window->width() + frame.right() <= output.width();
    };
    (void)QTest::qWaitFor(whole, 5000);
    ASSERT_TRUE(client.has_value()) << "the window's top is not to be seen on the output";
    EXPECT_GE(client->y(), frame.top());
    EXPECT_GE(client->x(), frame.left());
    EXPECT_LE(client->y() + window->height() + frame.bottom(), output.height());
    EXPECT_LE(client->x() + window->width() + frame.right(), output.width());
    std::printf("%s at scale %d: the window's top left at %d,%d, its size %dx%d, Qt's frame %d,%d,%d,%d, the output %dx%d\n",
                compositor.c_str(), scale, client->x(), client->y(), window->width(), window->height(), frame.left(),
                frame.top(), frame.right(), frame.bottom(), output.width(), output.height());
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
                marks.push_back(lesson->findChild<LessonCode*>(QStringLiteral("LessonText"))->MarkedBlock());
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
    EXPECT_EQ(lesson->findChild<LessonCode*>(QStringLiteral("LessonText"))->MarkedBlock(), -1);
}

// The platform the program asks Qt for, from the session: where GNOME's session has XWayland the
// program goes through it (Wayland after it), elsewhere Wayland comes first; a platform the user
// names stands.
TEST(PlatformList, GoesThroughXWaylandOnGnomeOnlyWhereTheUserNamesNone) {
    struct {
        const char* how;
        std::vector<std::pair<const char*, const char*>> environment;
        std::vector<std::string> arguments;
        const char* platforms;
    } cases[] = {
        {"GNOME with XWayland", {{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, {}, "xcb;wayland"},
        {"GNOME Classic, named in lower case", {{"XDG_CURRENT_DESKTOP", "GNOME-Classic:gnome"}}, {}, "xcb;wayland"},
        {"GNOME without XWayland", {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", nullptr}}, {}, "wayland"},
        {"KDE", {{"XDG_CURRENT_DESKTOP", "KDE"}}, {}, "wayland;xcb"},
        {"no desktop named", {{"XDG_CURRENT_DESKTOP", nullptr}}, {}, "wayland;xcb"},
        {"GNOME, Wayland named by the user",
         {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"QT_QPA_PLATFORM", "wayland"}}, {}, "wayland"},
        {"GNOME, Wayland named on the command line", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, {"-platform", "wayland"}, "wayland"},
    };
    const std::vector<std::pair<const char*, const char*>> session = {
        {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", nullptr}};
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP"})
        saved[name] = std::getenv(name) != nullptr ? std::optional<std::string>(std::getenv(name)) : std::nullopt;
    auto set = [](const char* name, const char* value) { value != nullptr ? setenv(name, value, 1) : unsetenv(name); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        for (const auto& [name, value] : session) set(name, value);
        for (const auto& [name, value] : c.environment) set(name, value);
        std::vector<std::string> arguments = {"Szablony"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        EXPECT_EQ(QtCommandLine(static_cast<int>(arguments.size()), argv.data()).platforms, c.platforms);
    }
    for (const auto& [name, value] : saved) set(name.c_str(), value ? value->c_str() : nullptr);
}

// The user sway runs as: sway refuses to run as root, so a test run as root makes one.
constexpr const char* kSwayUser = "szablony-sway";

// The compositor with a socket of its own, in a runtime folder of its own, for the whole test
// program; all but headless weston in a private X server.
class WaylandEnvironment : public QtFrontendEnvironment {
public:
    WaylandEnvironment() : QtFrontendEnvironment(QtPlatforms::Visible) {}

protected:
    void Prepare() override {
        char folder[] = "/tmp/szablony-wayland-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        runtime_ = folder;
        runtimeFolder = runtime_;
        std::vector<std::string> environment = CleanEnvironment({"XDG_RUNTIME_DIR=" + runtime_});
        if (Nested()) {
            ASSERT_EQ(x11_.Start(std::to_string(800 * scale) + "x" + std::to_string(450 * scale) + "x24"), "");
            environment.push_back("DISPLAY=" + x11_.Display());
            screen = &x11_;
        }
        std::string socket = "szablony";
        std::vector<std::string> command;
        bool group = false;
        if (compositor == "headless" || compositor == "nested") {
            command = {"weston", "--socket=szablony", "--idle-time=0"};
            if (Nested())
                command.insert(command.end(), {"--backend=x11-backend.so", "--width=800", "--height=450",
                                               "--scale=" + std::to_string(scale)});
            else command.push_back("--backend=headless-backend.so");
        } else if (Sway()) {
            socket = "wayland-1";
            const std::string config = runtime_ + "/sway.conf";
            std::ofstream(config) << "xwayland disable\noutput * resolution " << 800 * scale << "x" << 450 * scale
                                  << " scale " << scale << "\n";
            environment.insert(environment.end(), {"HOME=" + runtime_, Nested() ? "WLR_BACKENDS=x11" : "WLR_BACKENDS=headless",
                                                   "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
            command = {"sway", "-c", config};
            if (geteuid() == 0) {
                passwd* user = getpwnam(kSwayUser);
                if (user == nullptr) {
                    // Another run may add the same user at the same moment: what counts is
                    // that the user is there afterwards.
                    Child add({"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kSwayUser},
                              CleanEnvironment());
                    add.Wait(30s);
                    user = getpwnam(kSwayUser);
                }
                ASSERT_NE(user, nullptr) << "could not add the user " << kSwayUser;
                ASSERT_EQ(chown(runtime_.c_str(), user->pw_uid, user->pw_gid), 0);
                command.insert(command.begin(), {"setpriv", "--reuid=" + std::to_string(user->pw_uid),
                                                 "--regid=" + std::to_string(user->pw_gid), "--clear-groups"});
            }
        } else if (compositor == "mutter" || compositor == "gnome") {
            environment.push_back("MUTTER_DEBUG_DUMMY_MODE_SPECS=" + std::to_string(800 * scale) + "x" + std::to_string(450 * scale));
            environment.push_back("MUTTER_DEBUG_DUMMY_MONITOR_SCALES=" + std::to_string(scale));
            // mutter alone, as GNOME Shell sets it: modal dialogs attached to their windows.
            if (compositor == "mutter") {
                std::filesystem::create_directories(runtime_ + "/config/glib-2.0/settings");
                std::ofstream(runtime_ + "/config/glib-2.0/settings/keyfile") << "[org/gnome/mutter]\nattach-modal-dialogs=true\n";
                environment.insert(environment.end(), {"GSETTINGS_BACKEND=keyfile", "XDG_CONFIG_HOME=" + runtime_ + "/config"});
            }
            command = {"dbus-run-session", "--", "mutter", "--nested", "--wayland", "--no-x11",
                       "--wayland-display=szablony"};
            // As in a GNOME session, with XWayland, whose display mutter names on its standard
            // error.
            if (compositor == "gnome")
                command = {"sh", "-c", "exec dbus-run-session -- mutter --nested --wayland --wayland-display=szablony 2>\"$0\"",
                           runtime_ + "/mutter.log"};
            group = true;
        } else if (compositor == "kwin") {
            // Debian gives kwin_wayland a file capability, which a container may refuse to
            // exec with: a copy has none, and works the same.
            const std::string copy = runtime_ + "/kwin_wayland";
            std::filesystem::copy_file("/usr/bin/kwin_wayland", copy);
            command = {"dbus-run-session", "--", copy, "--x11-display", x11_.Display(), "--no-lockscreen",
                       "--socket", "szablony", "--width", "800", "--height", "450", "--scale", std::to_string(scale)};
            group = true;
        }
        compositor_.emplace(command, environment, false, -1, group);
        ASSERT_TRUE(compositor_->Started()) << command.front() << " would not start";
        // Up once its socket takes a connection.
        const std::string path = runtime_ + "/" + socket;
        const bool up = WaitInRuntimeFolder(20s, [&] { return Accepts(path); });
        ASSERT_FALSE(!up && compositor_->Wait(0ms)) << command.front() << " ended at once";
        ASSERT_TRUE(up) << compositor << " did not come up";

        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
        for (const char* variable : {"DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "XDG_CURRENT_DESKTOP"})
            unsetenv(variable);
        if (compositor == "gnome") {
            const std::string xwayland = XWaylandDisplay();
            ASSERT_FALSE(xwayland.empty()) << "mutter named no XWayland display";
            setenv("DISPLAY", xwayland.c_str(), 1);
            setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
            for (const auto& entry : std::filesystem::directory_iterator(runtime_))
                if (entry.path().filename().string().starts_with(".mutter-Xwaylandauth"))
                    setenv("XAUTHORITY", entry.path().c_str(), 1);
        }
        // A headless sway has a keyboard only while a virtual one is there: each key comes from
        // a keyboard of its own, which goes as soon as it is typed, and with the last keyboard
        // the seat loses its keyboard, its key releases included. One stays for the whole run.
        if (compositor == "sway-headless") {
            keyboard_.emplace(std::vector<std::string>{"wtype", "-s", "86400000", "-k", "Shift_L"},
                              CleanEnvironment({"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket}));
            ASSERT_TRUE(keyboard_->Started()) << "wtype would not start";
        }
        protocol.Start();
    }
    void Finish() override {
        protocol.Stop();
        keyboard_.reset();
        compositor_.reset();
        screen = nullptr;
        std::error_code ignored;
        if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ignored);
    }

private:
    // The display of the XWayland that mutter starts, as it names it in its log.
    std::string XWaylandDisplay() {
        constexpr std::string_view said = "Using public X11 display ";
        std::string display;
        WaitInRuntimeFolder(20s, [&] {
            std::ifstream log(runtime_ + "/mutter.log");
            for (std::string line; std::getline(log, line);)
                if (const auto at = line.find(said); at != std::string::npos) {
                    display = line.substr(at + said.size());
                    display = display.substr(0, display.find(','));
                    return true;
                }
            return false;
        });
        return display;
    }

    // Waits until holds() does, asking it again at each file made, written or moved in the
    // runtime folder; false when it has not within timeout, or the compositor ended first.
    bool WaitInRuntimeFolder(std::chrono::milliseconds timeout, const std::function<bool()>& holds) {
        const int changes = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (changes < 0 || inotify_add_watch(changes, runtime_.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO) < 0) {
            if (changes >= 0) close(changes);
            return holds();
        }
        const int ended = static_cast<int>(syscall(SYS_pidfd_open, compositor_->Pid(), 0));
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        bool held = false;
        while (!(held = holds())) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd ready[2] = {{changes, POLLIN, 0}, {ended, POLLIN, 0}};
            if (poll(ready, ended >= 0 ? 2 : 1, static_cast<int>(left.count())) > 0 && (ready[1].revents & POLLIN)) {
                held = holds();
                break;
            }
            char events[4096];
            while (read(changes, events, sizeof events) > 0) {}
        }
        if (ended >= 0) close(ended);
        close(changes);
        return held;
    }

    // Whether a Unix socket there takes connections. The compositor listens on it as soon as it
    // has made it: a connection refused in between is tried again, for a second at most.
    static bool Accepts(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path.data(), path.size());
        for (const auto until = std::chrono::steady_clock::now() + 1s; std::chrono::steady_clock::now() < until;) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return false;
            const int connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            const int error = errno;
            close(fd);
            if (connected == 0) return true;
            if (error != ECONNREFUSED) return false;
        }
        return false;
    }

    X11Session x11_;
    std::optional<Child> compositor_;
    std::optional<Child> keyboard_;
    std::string runtime_;
};

// Whether the program is in PATH.
bool Installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t begin = 0, end; begin <= folders.size(); begin = end + 1) {
        end = std::min(folders.find(':', begin), folders.size());
        if (access((folders.substr(begin, end - begin) + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::map<std::string, std::string> programs = {
        {"headless", "weston"}, {"nested", "weston"}, {"sway", "sway"}, {"sway-headless", "wtype"},
        {"mutter", "mutter"}, {"gnome", "mutter"}, {"kwin", "kwin_wayland"}};
    const auto program = argc == 2 || argc == 3 ? programs.find(argv[1]) : programs.end();
    if (argc == 3) scale = std::atoi(argv[2]);
    if (program == programs.end() || (scale != 1 && scale != 2)) {
        std::fprintf(stderr, "usage: %s headless|nested|sway|sway-headless|mutter|gnome|kwin [1|2]\n", argv[0]);
        return 2;
    }
    compositor = argv[1];
    if (!Installed(program->second) || (compositor == "sway-headless" && !Installed("sway"))) {
        std::printf("%s is not installed: skipped\n", program->second.c_str());
        return 77;
    }
    RegisterLessons();
    ::testing::AddGlobalTestEnvironment(new WaylandEnvironment);
    return RUN_ALL_TESTS();
}
