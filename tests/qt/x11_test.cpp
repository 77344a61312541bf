// The real program on a real X server (Xvfb, with a window manager): the display probe, the
// window's outer place and size, its icon, and the exit when its window or its error box is
// closed, or its window destroyed from outside.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "DesignedWindow.h"
#include "X11Session.h"

using namespace std::chrono_literals;

namespace {

using designed::kCaption;

// What the probe prints, and how it ended.
struct ProbeResult {
    std::string output;
    std::optional<int> status;
};

ProbeResult Probe(const std::vector<std::string>& environment, std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), QT_FRONTEND_PROBE);
    Child probe(arguments, CleanEnvironment(environment), true);
    ProbeResult result{probe.ReadOutput(), probe.Wait(30s)};
    return result;
}

bool ExitedWithZero(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

TEST(DisplayProbe, GivesUpWithoutEndingTheProcessWhenTheDisplayCannotBeOpened) {
    const std::string nowhere = "DISPLAY=" + UnusedDisplay();
    struct {
        const char* how;
        std::vector<std::string> environment;
        std::vector<std::string> arguments;
    } cases[] = {
        {"the session's display", {nowhere}, {}},
        {"xcb named in QT_QPA_PLATFORM", {nowhere, "QT_QPA_PLATFORM=xcb"}, {}},
        {"xcb named on the command line", {nowhere}, {"-platform", "xcb"}},
        {"a Wayland display that is not there", {"WAYLAND_DISPLAY=wayland-nowhere"}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        ProbeResult result = Probe(c.environment, c.arguments);
        EXPECT_TRUE(ExitedWithZero(result.status)) << "status " << result.status.value_or(-1);
        EXPECT_EQ(result.output, "none\n");
    }
}

// With no platform named and no display in the session, Qt is not tried at all, and the front
// end says nothing: there is no display, which is no fault.
TEST(DisplayProbe, IsNotTriedAndSaysNothingWhereNoDisplayIsAskedFor) {
    Child probe({"sh", "-c", "exec \"$0\" 2>&1", QT_FRONTEND_PROBE}, CleanEnvironment(), true);
    EXPECT_EQ(probe.ReadOutput(), "none\n");
    EXPECT_TRUE(ExitedWithZero(probe.Wait(30s)));
}

TEST(DisplayProbe, ComesUpOnTheDisplayAndReadsItsSetting) {
    X11Session x11;
    ASSERT_EQ(x11.Start(), "");
    x11.SetResources("Xft.dpi:\t120\n");
    const std::string display = "DISPLAY=" + x11.Display();
    struct {
        const char* how;
        std::vector<std::string> environment;
        const char* output;
    } cases[] = {
        {"the session's display", {display}, "xcb 120\n"},
        // Qt's own scaling at 1.25 does not change the screen's setting.
        {"Qt scaling by the fraction", {display, "QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough"}, "xcb 120\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        ProbeResult result = Probe(c.environment);
        EXPECT_TRUE(ExitedWithZero(result.status));
        EXPECT_EQ(result.output, c.output);
    }
}

// The program with its standard input at its end (the terminal closes the window at once): its
// wait status, within 30 s, and what it wrote on each stream.
struct TerminalRun {
    std::optional<int> status;
    std::string output, errors;
};

TerminalRun RunWithoutInput(const std::vector<std::string>& environment) {
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing < 0) return {};
    ChildOptions options;
    options.descriptors[0] = nothing;
    options.captureOutput = options.captureErrors = true;
    Child program({SZABLONY_PROGRAM}, CleanEnvironment(environment), options);
    close(nothing);
    TerminalRun run;
    std::tie(run.output, run.errors) = program.ReadOutputAndErrors();
    run.status = program.Wait(30s);
    return run;
}

// Where no window can be seen, the program runs in the terminal, says so in one sentence on
// standard error and ends with 0 at the end of its input.
void ExpectTheTerminal(const TerminalRun& run) {
    EXPECT_TRUE(ExitedWithZero(run.status)) << "status " << run.status.value_or(-1);
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), kCaption);
    EXPECT_LE(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("runs in the terminal instead.\n"), std::string::npos) << run.errors;
}

TEST(FrontendChoice, APlatformThatShowsNothingOrHasNoScreenGivesTheTerminal) {
    const std::string nowhere = "DISPLAY=" + UnusedDisplay();
    struct {
        const char* how;
        std::vector<std::string> environment;
    } cases[] = {
        {"offscreen", {"QT_QPA_PLATFORM=offscreen"}},
        {"minimal", {"QT_QPA_PLATFORM=minimal"}},
        {"linuxfb without a frame buffer", {"QT_QPA_PLATFORM=linuxfb:fb=/dev/nonexistent-fb"}},
        {"eglfs without a screen", {"QT_QPA_PLATFORM=eglfs"}},
        {"a platform that does not exist", {"QT_QPA_PLATFORM=nonexistent"}},
        {"a display no server answers", {nowhere}},
        {"a Wayland display that is not there", {"WAYLAND_DISPLAY=wayland-nowhere"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        ExpectTheTerminal(RunWithoutInput(c.environment));
    }
}

// A screen that takes windows but on which nothing readable can be drawn gives the terminal, and
// the sentence says why.
TEST(FrontendChoice, AScreenThatCannotBeDrawnOnGivesTheTerminal) {
    X11Session x11;
    ASSERT_EQ(x11.Start(), "");
    X11Session eightBits;
    ASSERT_EQ(eightBits.Start("1024x768x8"), "");
    const std::string display = "DISPLAY=" + x11.Display();
    struct {
        const char* how;
        std::vector<std::string> environment;
        const char* why;
    } cases[] = {
        {"256 colours", {"DISPLAY=" + eightBits.Display()}, "colour depth is 8"},
        {"Qt's scale 0", {display, "QT_SCALE_FACTOR=0"}, "no room for a line of text"},
        {"Qt's scale negative", {display, "QT_SCALE_FACTOR=-3"}, "(Qt platform \"xcb\")"},
        {"a hundred thousand pixels an inch", {display, "QT_FONT_DPI=100000"}, "no room for a line of text"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        TerminalRun run = RunWithoutInput(c.environment);
        ExpectTheTerminal(run);
        EXPECT_NE(run.errors.find(c.why), std::string::npos) << run.errors;
    }
}

// A socket that takes connections (the kernel completes them) and never says a word, as a
// wedged display server does; or that says the first bytes of an answer to each and then
// nothing more.
class SilentServer {
public:
    SilentServer(const sockaddr* address, socklen_t length, std::string firstBytes = {})
        : state_(std::make_unique<State>()) {
        int& fd = state_->fd;
        fd = socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && (bind(fd, address, length) != 0 || listen(fd, 8) != 0)) {
            close(fd);
            fd = -1;
        }
        if (fd < 0 || firstBytes.empty()) return;
        state_->answering = std::thread([state = state_.get(), firstBytes] {
            for (int connection; (connection = accept4(state->fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                [[maybe_unused]] ssize_t sent = send(connection, firstBytes.data(), firstBytes.size(), MSG_NOSIGNAL);
                state->held.push_back(connection);
            }
        });
    }
    ~SilentServer() {
        if (state_ == nullptr || state_->fd < 0) return;
        shutdown(state_->fd, SHUT_RDWR);  // ends the wait for the next connection
        if (state_->answering.joinable()) state_->answering.join();
        for (int connection : state_->held) close(connection);
        close(state_->fd);
    }
    SilentServer(SilentServer&&) noexcept = default;
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool Listening() const { return state_->fd >= 0; }

private:
    struct State {
        int fd = -1;
        std::thread answering;
        std::vector<int> held;  // the connections answered, kept open
    };
    std::unique_ptr<State> state_;
};

SilentServer SilentUnix(const std::string& path, bool abstract, const std::string& firstBytes = {}) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return SilentServer(reinterpret_cast<const sockaddr*>(&address), length, firstBytes);
}

// An X server on its abstract socket, as X servers on Linux listen, on a number no other
// process holds (another test run may bind the first unused one at the same moment): its
// display.
std::optional<std::pair<std::string, SilentServer>> SilentX(const std::string& firstBytes = {}) {
    for (int number = std::stoi(UnusedDisplay().substr(1)), tries = 0; tries < 50; ++number, ++tries) {
        SilentServer server = SilentUnix("/tmp/.X11-unix/X" + std::to_string(number), true, firstBytes);
        if (server.Listening()) return std::pair(":" + std::to_string(number), std::move(server));
    }
    return std::nullopt;
}

// The program does not wait for ever on a display that never answers, or answers only in part:
// it names it and runs in the terminal.
TEST(FrontendChoice, ADisplayThatNeverAnswersGivesTheTerminalAndIsNamed) {
    auto x = SilentX();
    ASSERT_TRUE(x);
    // The first byte of an X server's welcome (of 8 at least).
    auto xInPart = SilentX("\x01");
    ASSERT_TRUE(xInPart);
    // X over TCP, on the first display number whose port is free.
    std::optional<SilentServer> tcp;
    int tcpNumber = 50;
    for (; tcpNumber < 90 && !(tcp && tcp->Listening()); ++tcpNumber) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(6000 + tcpNumber));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        tcp.emplace(reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ASSERT_TRUE(tcp->Listening());
    --tcpNumber;
    // A Wayland compositor's sockets in a runtime folder of the test's own.
    char runtime[] = "/tmp/szablony-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    const std::string waylandSocket = std::string(runtime) + "/wayland-silent";
    SilentServer wayland = SilentUnix(waylandSocket, false);
    ASSERT_TRUE(wayland.Listening());
    // The first word of the callback's done event (of 12 bytes).
    const std::string waylandInPartSocket = std::string(runtime) + "/wayland-in-part";
    SilentServer waylandInPart = SilentUnix(waylandInPartSocket, false, std::string("\x02\0\0\0", 4));
    ASSERT_TRUE(waylandInPart.Listening());

    struct {
        const char* how;
        std::vector<std::string> environment;
        std::string named;
    } cases[] = {
        {"X on a local socket", {"DISPLAY=" + x->first}, "DISPLAY=" + x->first},
        {"X answering in part", {"DISPLAY=" + xInPart->first}, "DISPLAY=" + xInPart->first},
        {"X over TCP", {"DISPLAY=127.0.0.1:" + std::to_string(tcpNumber)},
         "DISPLAY=127.0.0.1:" + std::to_string(tcpNumber)},
        {"Wayland", {std::string("XDG_RUNTIME_DIR=") + runtime, "WAYLAND_DISPLAY=wayland-silent"},
         "WAYLAND_DISPLAY=wayland-silent"},
        {"Wayland answering in part",
         {std::string("XDG_RUNTIME_DIR=") + runtime, "WAYLAND_DISPLAY=wayland-in-part"},
         "WAYLAND_DISPLAY=wayland-in-part"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        TerminalRun run = RunWithoutInput(c.environment);
        ExpectTheTerminal(run);
        EXPECT_NE(run.errors.find(c.named + " did not answer"), std::string::npos) << run.errors;
    }
    std::remove(waylandSocket.c_str());
    std::remove(waylandInPartSocket.c_str());
    rmdir(runtime);
}

// Xvfb at the form's own pixels per inch with a window manager that frames windows.
class OnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(x11.Start(), "");
        x11.SetResources("Xft.dpi:\t" + std::to_string(designed::kForm.pixelsPerInch) + "\n");
        ASSERT_EQ(x11.StartWindowManager("jwm", JWM_CONFIG), "");
    }
    std::vector<std::string> Environment() const { return CleanEnvironment({"DISPLAY=" + x11.Display()}); }

    X11Session x11;
};

TEST_F(OnX11, TheWindowIsFramedAtTheFormsPlaceAndSizeAndClosingItEndsTheProgramWithZero) {
    Child program({SZABLONY_PROGRAM}, Environment());
    ASSERT_TRUE(program.Started());
    std::optional<xcb_window_t> window = x11.WaitForWindow(kCaption, 30s);
    ASSERT_TRUE(window) << "no window; the program " << (program.Wait(0ms) ? "ended" : "runs");

    // The frame settles once the window manager has put it on.
    const designed::Form& form = designed::kForm;
    const Rect designedFrame{form.left, form.top, form.width, form.height};
    Rect frame;
    EXPECT_TRUE(x11.WaitForChange(*window, 10s, [&] { return (frame = x11.Frame(*window)) == designedFrame; }))
        << "the frame did not come to the form's place and size";
    EXPECT_EQ(frame, designedFrame)
        << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;

    // The icon set: width, height and pixels of each size in turn.
    std::vector<std::uint32_t> icon = x11.Cardinals(*window, "_NET_WM_ICON");
    std::vector<std::uint32_t> sizes;
    for (std::size_t at = 0; at + 2 <= icon.size();) {
        const std::uint64_t pixels = std::uint64_t{icon[at]} * icon[at + 1];
        ASSERT_LE(pixels, icon.size() - at - 2) << "an icon cut short";
        EXPECT_EQ(icon[at], icon[at + 1]);
        sizes.push_back(icon[at]);
        at += 2 + pixels;
    }
    std::sort(sizes.begin(), sizes.end());
    std::vector<std::uint32_t> built = {SZABLONY_ICON_SIZES};  // the build's list of sizes
    std::sort(built.begin(), built.end());
    EXPECT_EQ(sizes, built);

    x11.Close(*window);
    std::optional<int> status = program.Wait(30s);
    ASSERT_TRUE(status) << "the program did not end when its window was closed";
    EXPECT_TRUE(ExitedWithZero(status)) << "status " << *status;
}

// On a screen smaller than the form's window (800 x 450 at the form's pixels per inch), the
// window's frame is moved to the screen's top left, so that the title bar is on the screen, with
// and without a window manager.
TEST(OnASmallScreen, TheWindowLargerThanTheScreenHasItsTitleBarOnIt) {
    for (const char* manager : {"jwm", ""}) {
        SCOPED_TRACE(*manager ? manager : "no window manager");
        X11Session x11;
        ASSERT_EQ(x11.Start("800x450x24"), "");
        x11.SetResources("Xft.dpi:\t" + std::to_string(designed::kForm.pixelsPerInch) + "\n");
        if (*manager) {
            ASSERT_EQ(x11.StartWindowManager(manager, JWM_CONFIG), "");
        }
        Child program({SZABLONY_PROGRAM}, CleanEnvironment({"DISPLAY=" + x11.Display()}));
        std::optional<xcb_window_t> window = x11.WaitForWindow(kCaption, 30s);
        ASSERT_TRUE(window) << "no window";
        // jwm makes the window no larger than the screen; without a manager it keeps its size.
        const Rect expected =
            *manager ? Rect{0, 0, 800, 450} : Rect{0, 0, designed::kForm.width, designed::kForm.height};
        Rect frame;
        EXPECT_TRUE(x11.WaitForChange(*window, 10s, [&] { return (frame = x11.Frame(*window)) == expected; }))
            << "the frame did not come to the screen's top left";
        EXPECT_EQ(frame, expected) << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
        x11.Close(*window);
        EXPECT_TRUE(ExitedWithZero(program.Wait(30s)));
    }
}

// Presses keys in the window one after another as a user does, the window made active before
// each.
void PressKeys(const X11Session& x11, xcb_window_t window, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        Child xdotool({"xdotool", "windowactivate", "--sync", std::to_string(window), "key", key},
                      CleanEnvironment({"DISPLAY=" + x11.Display()}));
        ASSERT_TRUE(xdotool.Started()) << "no xdotool: run tools/ensure-packages";
        EXPECT_TRUE(ExitedWithZero(xdotool.Wait(30s))) << key;
    }
}

// A window destroyed behind the program's back (xdotool windowclose) is gone as if closed: the
// program ends with 0, whatever was open over it, and it shows no box after it.
TEST_F(OnX11, TheWindowDestroyedFromOutsideEndsTheProgramWithZeroWhateverIsOpen) {
    // Each key pressed on the first button of the tab order, which has the focus, and the window
    // it opens waited for before the next key (a lesson is captioned with its button's caption).
    struct Step {
        const char* key;
        const char* opens;
    };
    const char* lesson = designed::TabChain().front()->caption;
    struct {
        const char* how;
        std::vector<Step> steps;
    } cases[] = {
        {"nothing else open", {}},
        {"a box open", {{"space", "Szablony"}}},
        {"the lesson and a box open", {{"F1", lesson}, {"space", "Szablony"}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        Child program({SZABLONY_PROGRAM}, Environment());
        ASSERT_TRUE(program.Started());
        std::optional<xcb_window_t> window = x11.WaitForWindow(kCaption, 30s);
        ASSERT_TRUE(window) << "no window";
        for (const Step& step : c.steps) {
            PressKeys(x11, *window, {step.key});
            ASSERT_TRUE(x11.WaitForWindow(step.opens, 30s)) << "no " << step.opens;
        }

        x11.Destroy(*window);
        std::optional<int> status = program.Wait(30s);
        ASSERT_TRUE(status) << "the program did not end when its window was destroyed";
        EXPECT_TRUE(ExitedWithZero(status)) << "status " << *status;
    }
}

// A box destroyed so counts as closed: the next one comes, and the window is not left waiting.
TEST_F(OnX11, ABoxDestroyedFromOutsideIsClosedAndTheNextOneComes) {
    Child program({SZABLONY_PROGRAM}, Environment());
    ASSERT_TRUE(program.Started());
    std::optional<xcb_window_t> window = x11.WaitForWindow(kCaption, 30s);
    ASSERT_TRUE(window) << "no window";
    // The focused button shows more than one box.
    ASSERT_GT(designed::TextsOf(designed::TabChain().front()->name).size(), 1u);
    PressKeys(x11, *window, {"space"});
    std::optional<xcb_window_t> first = x11.WaitForWindow("Szablony", 30s);
    ASSERT_TRUE(first) << "no box";

    // The server has destroyed the box before it answers this session's next question: the box
    // found after it is another.
    x11.Destroy(*first);
    std::optional<xcb_window_t> next = x11.WaitForWindow("Szablony", 30s);
    ASSERT_TRUE(next && *next != *first) << "no box after the destroyed one";
    EXPECT_FALSE(program.Wait(0ms)) << "the program ended";
}

// The lesson destroyed behind the program's back counts as closed: the next F1 on the same button
// shows it again, in a new window, with or without a box open as it went.
TEST_F(OnX11, TheLessonDestroyedFromOutsideComesBackOnTheNextF1) {
    const char* lesson = designed::TabChain().front()->caption;
    struct {
        const char* how;
        bool boxOpen;
    } cases[] = {{"nothing else open", false}, {"a box open", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        Child program({SZABLONY_PROGRAM}, Environment());
        std::optional<xcb_window_t> window = x11.WaitForWindow(kCaption, 30s);
        ASSERT_TRUE(window) << "no window";
        PressKeys(x11, *window, {"F1"});
        std::optional<xcb_window_t> first = x11.WaitForWindow(lesson, 30s);
        ASSERT_TRUE(first) << "no lesson";
        std::optional<xcb_window_t> box;
        if (c.boxOpen) {
            PressKeys(x11, *window, {"space"});
            box = x11.WaitForWindow("Szablony", 30s);
            ASSERT_TRUE(box) << "no box";
        }

        x11.Destroy(*first);
        if (box) {
            // The click's boxes, each closed as it comes, until the last has gone.
            const std::size_t boxes = designed::TextsOf(designed::TabChain().front()->name).size();
            for (std::size_t closed = 1;; ++closed) {
                x11.Close(*box);
                ASSERT_TRUE(x11.WaitUntilGone(*box, 30s)) << "box " << closed << " did not close";
                if (closed == boxes) break;
                box = x11.WaitForWindow("Szablony", 30s);
                ASSERT_TRUE(box) << "no box " << closed + 1;
            }
        }
        PressKeys(x11, *window, {"F1"});
        std::optional<xcb_window_t> again = x11.WaitForWindow(lesson, 30s);
        ASSERT_TRUE(again) << "the lesson did not come back";
        EXPECT_NE(*again, *first);
        EXPECT_FALSE(program.Wait(0ms)) << "the program ended";
    }
}

// The lesson stays above the program's window while it is open: when it is shown beside (or,
// on a screen too small for both, partly over) the window, and when the window is made active
// again to press a button, with the button's box open. On a 1920x1080 screen under jwm, at the
// design's setting and at twice the usual one, where the window leaves no room beside it.
TEST(OnX11Settings, TheLessonStaysAboveTheWindowWhenTheWindowIsActivatedWithABoxOpen) {
    const char* lesson = designed::TabChain().front()->caption;
    for (int ppi : {96, 192}) {
        SCOPED_TRACE(std::to_string(ppi) + " pixels per inch");
        X11Session x11;
        ASSERT_EQ(x11.Start("1920x1080x24"), "");
        x11.SetResources("Xft.dpi:\t" + std::to_string(ppi) + "\n");
        ASSERT_EQ(x11.StartWindowManager("jwm", JWM_CONFIG), "");
        Child program({SZABLONY_PROGRAM}, CleanEnvironment({"DISPLAY=" + x11.Display()}));
        std::optional<xcb_window_t> window = x11.WaitForWindow(kCaption, 30s);
        ASSERT_TRUE(window) << "no window";
        PressKeys(x11, *window, {"F1"});
        std::optional<xcb_window_t> shown = x11.WaitForWindow(lesson, 30s);
        ASSERT_TRUE(shown) << "no lesson";
        // Once the window manager has handled the keyboard going back to the window, the
        // program what the manager told it, and the manager what the program asked then.
        auto settled = [&] {
            return x11.CaughtUpWithWindowManager(5s) && x11.CaughtUpWithClient(*window, 5s) &&
                   x11.CaughtUpWithClient(*window, 5s) && x11.CaughtUpWithWindowManager(5s);
        };
        ASSERT_TRUE(settled()) << "the window manager or the program did not answer";
        EXPECT_TRUE(x11.Above(*shown, *window)) << "shown";
        PressKeys(x11, *window, {"space"});
        ASSERT_TRUE(x11.WaitForWindow("Szablony", 30s)) << "no box";
        ASSERT_TRUE(settled()) << "the window manager or the program did not answer";
        EXPECT_TRUE(x11.Above(*shown, *window)) << "with a box open";
        x11.Destroy(*window);
        EXPECT_TRUE(program.Wait(30s));
    }
}

// A server that can name no monitors (neither RandR nor Xinerama) still shows the boxes,
// centred on its one screen, and keeps the program's connection.
TEST(OnAServerWithoutMonitors, TheBoxesComeCentredOnTheScreen) {
    X11Session x11;
    ASSERT_EQ(x11.Start("1920x1080x24", {"-extension", "RANDR"}), "");
    x11.SetResources("Xft.dpi:\t" + std::to_string(designed::kForm.pixelsPerInch) + "\n");
    ASSERT_EQ(x11.StartWindowManager("jwm", JWM_CONFIG), "");
    Child program({SZABLONY_PROGRAM}, CleanEnvironment({"DISPLAY=" + x11.Display()}));
    std::optional<xcb_window_t> window = x11.WaitForWindow(kCaption, 30s);
    ASSERT_TRUE(window) << "no window";
    PressKeys(x11, *window, {"space"});
    std::optional<xcb_window_t> box = x11.WaitForWindow("Szablony", 30s);
    ASSERT_TRUE(box) << "no box";
    const Rect frame = x11.Frame(*box);
    EXPECT_NEAR(frame.x + frame.width / 2.0, 960, 2) << frame.x << " " << frame.width;
    EXPECT_NEAR(frame.y + frame.height / 2.0, 540, 2) << frame.y << " " << frame.height;
    EXPECT_FALSE(program.Wait(0ms)) << "the program ended";
}

TEST_F(OnX11, ABrokenFormDescriptionShowsOnlyTheErrorBoxAndClosingItEndsTheProgramWithZero) {
    Child program({BROKEN_PROGRAM}, Environment());
    ASSERT_TRUE(program.Started());
    // The box is captioned with the title, which comes from the program's file name.
    std::optional<xcb_window_t> box = x11.WaitForWindow("Szablony_broken", 30s);
    ASSERT_TRUE(box) << "no error box";
    for (const std::string& title : x11.Titles()) EXPECT_NE(title, kCaption);

    x11.Close(*box);
    std::optional<int> status = program.Wait(30s);
    ASSERT_TRUE(status) << "the program did not end when its box was closed";
    EXPECT_TRUE(ExitedWithZero(status)) << "status " << *status;
}

}  // namespace
