// The real program on the text terminal: how it ends when its output or input fails, and its
// boxes on a pseudo-terminal of several widths.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DesignedWindow.h"
#include "Escapes.h"
#include "FramedBoxes.h"

namespace {

using Clock = std::chrono::steady_clock;
// Far more than any run takes, even with the sanitizers; a run still going then has hung.
constexpr auto kPatience = std::chrono::seconds(60);

// The environment the program runs in: this one without a display, in the C locale, with the
// terminal's variables as given ("NAME=value").
std::vector<std::string> Environment(const std::vector<std::string>& set) {
    std::vector<std::string> added = {"LC_ALL=C"};
    added.insert(added.end(), set.begin(), set.end());
    return EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NO_COLOR", "TERM", "COLUMNS",
                               "LC_*", "LANG"},
                              added);
}

struct Ending {
    bool exited = false;
    int status = -1;  // the exit status, or the signal that ended it
};

// Waits for the program to end, for at most the rest of the patience; kills it then.
Ending EndOf(Child& program, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    std::optional<int> raw = program.Wait(std::max(left, std::chrono::milliseconds(0)));
    if (!raw && program.Started()) {
        raw = program.Kill();
        ADD_FAILURE() << "the program did not end: killed";
    }
    if (!raw) return {};
    if (WIFEXITED(*raw)) return {true, WEXITSTATUS(*raw)};
    return {false, WIFSIGNALED(*raw) ? WTERMSIG(*raw) : -1};
}

// Reads what the descriptors bring until each has ended or the deadline has passed.
void Drain(std::vector<std::pair<int, std::string*>> sources, Clock::time_point deadline) {
    while (!sources.empty() && Clock::now() < deadline) {
        std::vector<pollfd> ready;
        for (auto& source : sources) ready.push_back({source.first, POLLIN, 0});
        if (poll(ready.data(), ready.size(), 50) <= 0) continue;
        for (std::size_t i = ready.size(); i-- > 0;) {
            if (ready[i].revents == 0) continue;
            char buffer[4096];
            ssize_t got = read(sources[i].first, buffer, sizeof buffer);
            if (got > 0) {
                sources[i].second->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(sources[i].first);
                sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

// Reads what fd brings into text until ready() holds; false when the deadline passes or fd
// ends first.
bool ReadUntil(int fd, std::string& text, Clock::time_point deadline, const std::function<bool()>& ready) {
    while (!ready()) {
        if (Clock::now() >= deadline) return false;
        pollfd in{fd, POLLIN, 0};
        // ready() may come true without a byte to read, so it is asked again now and then.
        if (poll(&in, 1, 10) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR) return ready();
    }
    return true;
}

// Whether the process is blocked in poll(), waiting for a descriptor, as /proc says of the
// system call it is in.
bool InPoll(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    if (!(file >> number)) return false;
#ifdef SYS_poll
    if (number == SYS_poll) return true;
#endif
    return number == SYS_ppoll;
}

// ---- Failing output and input ----

// Waiting: open, nothing ever comes. Late: left non-blocking, the text comes once the program
// has found nothing to read and waits for it.
enum class Input { Text, Waiting, Late, Folder, Closed };
enum class Output { Pipe, Full, Closed, ReaderGone };

struct Fault {
    const char* name;
    Input input;
    const char* typed;  // for Input::Text
    Output output;
    bool ignoreSigpipe;
    Ending ending;
    std::string error;  // all that goes to standard error
    // A display asked for that cannot be used: Qt is brought up and given up before the
    // terminal takes over ("NAME=value"; none when null).
    const char* display = nullptr;
};

// What the program says when it gives the window up for the terminal (only a program that
// has the window says it).
std::string NoWindow([[maybe_unused]] const std::string& platform) {
#ifndef SZABLONY_HAVE_QT
    return "";
#endif
    return "The window cannot be shown (Qt platform \"" + platform +
           "\"), so the program runs in the terminal instead.\n";
}

// No X server has a number this high.
constexpr const char* kDeadDisplay = "DISPLAY=:32097";

// The top button pressed by its number, each of its boxes closed, and q.
std::string TopButtonThenQuit() {
    return "1\n" + std::string(designed::TextsOf(designed::ButtonsFromTheTop().front()->name).size(), '\n') + "q\n";
}

TEST(TheProgram, EndsWithAStatusAndOneLineThatSayWhatFailed) {
    const std::string whole = TopButtonThenQuit();
    const Fault faults[] = {
        {"the normal run", Input::Text, whole.c_str(), Output::Pipe, false, {true, 0}, ""},
        {"input ending inside a box", Input::Text, "1\n\n", Output::Pipe, false, {true, 0}, ""},
        {"input left non-blocking", Input::Late, whole.c_str(), Output::Pipe, false, {true, 0}, ""},
        // Nothing is ever typed: the program must not wait for it.
        {"output to /dev/full", Input::Waiting, "", Output::Full, false, {true, 1},
         "Szablony: cannot write output: No space left on device\n"},
        {"output closed", Input::Waiting, "", Output::Closed, false, {true, 1},
         "Szablony: cannot write output: Bad file descriptor\n"},
        {"input a folder", Input::Folder, "", Output::Pipe, false, {true, 1},
         "Szablony: cannot read input: Is a directory\n"},
        {"input closed", Input::Closed, "", Output::Pipe, false, {true, 1},
         "Szablony: cannot read input: Bad file descriptor\n"},
        // What Qt opens and leaves behind must not take the place of a closed stream.
        {"input closed, offscreen asked", Input::Closed, "", Output::Pipe, false, {true, 1},
         NoWindow("offscreen") + "Szablony: cannot read input: Bad file descriptor\n",
         "QT_QPA_PLATFORM=offscreen"},
        {"input closed, a dead display", Input::Closed, "", Output::Pipe, false, {true, 1},
         NoWindow("xcb") + "Szablony: cannot read input: Bad file descriptor\n", kDeadDisplay},
        {"output closed, offscreen asked", Input::Waiting, "", Output::Closed, false, {true, 1},
         NoWindow("offscreen") + "Szablony: cannot write output: Bad file descriptor\n",
         "QT_QPA_PLATFORM=offscreen"},
        {"output closed, a dead display", Input::Waiting, "", Output::Closed, false, {true, 1},
         NoWindow("xcb") + "Szablony: cannot write output: Bad file descriptor\n", kDeadDisplay},
        // The reader of the pipe has gone: the end of the output, without a word.
        {"a pipe without reader", Input::Waiting, "", Output::ReaderGone, false, {false, SIGPIPE}, ""},
        {"a pipe without reader, SIGPIPE ignored", Input::Waiting, "", Output::ReaderGone, true,
         {true, 141}, ""},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        int in[2], out[2], err[2];
        ASSERT_EQ(pipe(in), 0);
        ASSERT_EQ(pipe(out), 0);
        ASSERT_EQ(pipe(err), 0);
        if (fault.output == Output::ReaderGone) close(out[0]);
        const int folder = open("/", O_RDONLY | O_DIRECTORY);
        const int full = open("/dev/full", O_WRONLY);
        ASSERT_GE(folder, 0);
        ASSERT_GE(full, 0);

        // The flag goes with the open pipe into the child: its reads find nothing yet.
        if (fault.input == Input::Late) {
            ASSERT_EQ(fcntl(in[0], F_SETFL, O_NONBLOCK), 0);
        }
        std::vector<std::string> display;
        if (fault.display != nullptr) display.push_back(fault.display);
        ChildOptions options;
        options.ignoreBrokenPipe = fault.ignoreSigpipe;
        switch (fault.input) {
            case Input::Text:
            case Input::Waiting:
            case Input::Late: options.descriptors[0] = in[0]; break;
            case Input::Folder: options.descriptors[0] = folder; break;
            case Input::Closed: options.descriptors[0] = -1; break;
        }
        switch (fault.output) {
            case Output::Pipe:
            case Output::ReaderGone: options.descriptors[1] = out[1]; break;
            case Output::Full: options.descriptors[1] = full; break;
            case Output::Closed: options.descriptors[1] = -1; break;
        }
        options.descriptors[2] = err[1];
        Child program({SZABLONY_PROGRAM}, Environment(display), options);
        ASSERT_TRUE(program.Started());
        for (int fd : {out[1], err[1], folder, full}) close(fd);
        const Clock::time_point deadline = Clock::now() + kPatience;
        const std::string prompt =
            "Press a button (" + designed::ButtonNumbers() + ", or its caption; q to quit):\n";
        std::string output, errors;
        if (fault.input == Input::Late) {
            ASSERT_TRUE(ReadUntil(out[0], output, deadline, [&] {
                return output.ends_with(prompt) && InPoll(program.Pid());
            })) << "the program did not come to wait for its input; it wrote: " << output;
        }
        if (fault.input == Input::Text || fault.input == Input::Late) {
            ASSERT_EQ(write(in[1], fault.typed, std::strlen(fault.typed)),
                      static_cast<ssize_t>(std::strlen(fault.typed)));
        }
        if (fault.input != Input::Waiting) close(in[1]);

        close(in[0]);
        std::vector<std::pair<int, std::string*>> sources{{err[0], &errors}};
        if (fault.output != Output::ReaderGone) sources.push_back({out[0], &output});
        Drain(sources, deadline);
        const Ending ending = EndOf(program, deadline);
        if (fault.input == Input::Waiting) close(in[1]);

        EXPECT_EQ(ending.exited, fault.ending.exited);
        EXPECT_EQ(ending.status, fault.ending.status);
        EXPECT_EQ(errors, fault.error);
        if (fault.output == Output::Pipe) {
            // The window and its prompt were shown; after a failed read, nothing more.
            EXPECT_EQ(output.rfind(designed::kCaption, 0), 0u);
            if (fault.ending.status != 0) {
                EXPECT_EQ(output.find(prompt) + prompt.size(), output.size());
            }
        }
    }
}

#ifdef SZABLONY_HAVE_QT
// The program alone in a folder, without the window's module it opens from beside it: where a
// display is asked for, one line says why there is no window, and the terminal takes over.
TEST(TheProgram, WithoutTheWindowsModuleSaysSoInOneLineAndRunsInTheTerminal) {
    char folder[] = "/tmp/szablony-alone-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string copy = std::string(folder) + "/Szablony";
    {
        std::ifstream from(SZABLONY_PROGRAM, std::ios::binary);
        std::ofstream to(copy, std::ios::binary);
        to << from.rdbuf();
        ASSERT_TRUE(from && to);
    }
    ASSERT_EQ(chmod(copy.c_str(), 0700), 0);
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(write(in[1], "q\n", 2), 2);
    close(in[1]);
    ChildOptions options;
    options.descriptors[0] = in[0];
    options.captureOutput = true;
    options.captureErrors = true;
    Child program({copy}, Environment({kDeadDisplay}), options);
    close(in[0]);
    ASSERT_TRUE(program.Started());
    const auto [output, errors] = program.ReadOutputAndErrors();
    const Ending ending = EndOf(program, Clock::now() + kPatience);
    std::remove(copy.c_str());
    rmdir(folder);

    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.status, 0);
    const std::string start = "The window cannot be shown (the Qt front end could not be loaded: " +
                              std::string(folder) + "/";
    const std::string end = "szablony-qt.so: cannot open shared object file: No such file or directory), so "
                            "the program runs in the terminal instead.\n";
    EXPECT_EQ(errors.rfind(start, 0), 0u) << errors;
    EXPECT_TRUE(errors.size() > end.size() && errors.compare(errors.size() - end.size(), end.size(), end) == 0)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(output.rfind(designed::kCaption, 0), 0u);
}
#endif

// ---- Boxes on a pseudo-terminal ----

// The program on a pseudo-terminal of a given width, driven as a user would: waiting for each
// prompt before typing.
class OnTerminal {
public:
    OnTerminal(unsigned short columns, const std::vector<std::string>& variables) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
            return;
        }
        Resize(columns);
        const std::string slave = ptsname(master_);
        int err[2];
        if (pipe(err) != 0) return;
        ChildOptions options;
        options.terminal = slave;  // its input and output, and its controlling terminal
        options.descriptors[2] = err[1];
        child_.emplace(std::vector<std::string>{SZABLONY_PROGRAM}, Environment(variables), options);
        close(err[1]);
        errors_ = err[0];
    }
    ~OnTerminal() {
        if (master_ >= 0) close(master_);
    }

    void Resize(unsigned short columns) {
        winsize size{};
        size.ws_row = 50;
        size.ws_col = columns;
        ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
    }

    // Reads until the output shown since the last wait ends with what, as a prompt left for
    // the user does; a prompt wider than the terminal comes wrapped at its spaces.
    bool WaitFor(const std::string& what) {
        while (!EndsWith(Unwrapped(shown_.substr(waited_)), what)) {
            pollfd ready{master_, POLLIN, 0};
            if (Clock::now() > deadline_ || poll(&ready, 1, 50) < 0) break;
            char buffer[4096];
            ssize_t got = ready.revents != 0 ? read(master_, buffer, sizeof buffer) : 0;
            if (got < 0 && errno != EINTR && errno != EAGAIN) break;
            if (got > 0) shown_.append(buffer, static_cast<std::size_t>(got));
        }
        if (EndsWith(Unwrapped(shown_.substr(waited_)), what)) {
            waited_ = shown_.size();
            return true;
        }
        ADD_FAILURE() << "no \"" << what << "\" at the end of:\n" << Cleaned();
        return false;
    }

    void Type(const std::string& text) {
        ASSERT_EQ(write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Types q, reads to the end, and returns the program's ending; its standard error in errors.
    Ending Quit(std::string& errors) {
        Type("q\n");
        Drain({{errors_, &errors}}, deadline_);
        Ending ending = child_ ? EndOf(*child_, deadline_) : Ending{};
        Drain({{master_, &shown_}}, Clock::now() + std::chrono::milliseconds(200));
        master_ = -1;  // closed by Drain
        return ending;
    }

    // Everything shown so far, without carriage returns.
    std::string Cleaned() const {
        std::string text;
        for (char c : shown_)
            if (c != '\r') text += c;
        return text;
    }

private:
    // text with each line break the terminal layout puts for a space it wrapped at read as that
    // space again.
    static std::string Unwrapped(std::string text) {
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1))
            text.replace(at, 2, " ");
        return text;
    }
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    int master_ = -1;
    int errors_ = -1;
    std::optional<Child> child_;
    std::string shown_;
    std::size_t waited_ = 0;  // what WaitFor has seen of shown_
    Clock::time_point deadline_ = Clock::now() + kPatience;
};

const std::string kPrompt = "Press a button (" + designed::ButtonNumbers() + ", or its caption; q to quit): ";
const std::string kBoxPrompt = "(Enter closes the box) ";

// Back at the prompt, quits: the program ends with 0 and says nothing on standard error.
void ExpectPromptThenCleanQuit(OnTerminal& terminal) {
    EXPECT_TRUE(terminal.WaitFor(kPrompt));
    std::string errors;
    Ending ending = terminal.Quit(errors);
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(errors, "");
}

// The texts of the top button, number 1.
const std::vector<std::string>& TopButtonTexts() {
    return designed::TextsOf(designed::ButtonsFromTheTop().front()->name);
}

// Presses the top button (as command says: "1", or "?1" for its code first), closes its boxes
// (resizing to the width given for each, when given, just before it is shown), quits and
// returns its boxes.
std::vector<framed::Box> TopButtonBoxes(OnTerminal& terminal, const std::vector<unsigned short>& widths = {},
                                        const std::string& command = "1") {
    const std::vector<std::string>& texts = TopButtonTexts();
    EXPECT_TRUE(terminal.WaitFor(kPrompt));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i < widths.size()) terminal.Resize(widths[i]);
        terminal.Type(i == 0 ? command + "\n" : "\n");
        EXPECT_TRUE(terminal.WaitFor(kBoxPrompt));
    }
    terminal.Type("\n");
    ExpectPromptThenCleanQuit(terminal);
    return framed::Boxes(terminal.Cleaned(), "[Szablony]");
}

// Every line of each box within its width, and its text put back together exactly.
void ExpectFitted(const std::vector<framed::Box>& boxes, const std::vector<unsigned short>& widths) {
    const std::vector<std::string>& texts = TopButtonTexts();
    ASSERT_EQ(boxes.size(), texts.size());
    ASSERT_EQ(widths.size(), texts.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1) + " at " + std::to_string(widths[i]) + " columns");
        const framed::Box& box = boxes[i];
        EXPECT_EQ(box.problem, "");
        EXPECT_EQ(box.text, texts[i]);
        std::vector<std::string> lines = box.framed;
        lines.push_back(box.caption);
        lines.push_back(box.prompt);
        for (const std::string& line : lines) EXPECT_LE(line.size(), widths[i]) << line;
        // As wide as the text needs, within the terminal.
        EXPECT_EQ(box.framed.front().size(), std::min<std::size_t>(widths[i], texts[i].size() + 2));
    }
}

TEST(TheProgramOnATerminal, FitsEachBoxToTheWidthAndKeepsEveryCharacter) {
    // The last box is the longest; the first ends in two spaces.
    for (unsigned short columns : {40, 80, 200}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        OnTerminal terminal(columns, {"TERM=xterm"});
        ExpectFitted(TopButtonBoxes(terminal), std::vector<unsigned short>(TopButtonTexts().size(), columns));
    }
}

TEST(TheProgramOnATerminal, FitsEachBoxUnderItsLineOfCodeToTheWidth) {
    for (unsigned short columns : {40, 80}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        OnTerminal terminal(columns, {"TERM=xterm"});
        ExpectFitted(TopButtonBoxes(terminal, {}, "?1"), std::vector<unsigned short>(TopButtonTexts().size(), columns));
    }
}

TEST(TheProgramOnATerminal, FollowsAResizeFromOneBoxToTheNext) {
    // Wide, narrow, middling, wide again, ...: one width a box.
    std::vector<unsigned short> widths;
    for (std::size_t i = 0; i < TopButtonTexts().size(); ++i) widths.push_back(std::array<unsigned short, 3>{200, 40, 80}[i % 3]);
    OnTerminal terminal(120, {"TERM=xterm"});
    ExpectFitted(TopButtonBoxes(terminal, widths), widths);
}

// Too narrow for a frame: every line of a box within the width, every character of its text
// shown in order.
TEST(TheProgramOnATerminal, ATerminalTooNarrowForAFrameShowsEachBoxUnframedWithinItsWidth) {
    const std::vector<std::string>& texts = TopButtonTexts();
    for (unsigned short columns : {1, 2}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        OnTerminal terminal(columns, {"TERM=xterm"});
        const std::vector<framed::Box> boxes = TopButtonBoxes(terminal);
        ASSERT_EQ(boxes.size(), texts.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE("box " + std::to_string(i + 1));
            EXPECT_TRUE(boxes[i].unframed);
            EXPECT_EQ(boxes[i].problem, "");
            for (const std::string& line : boxes[i].framed) EXPECT_LE(line.size(), columns) << line;
            EXPECT_EQ(boxes[i].text, texts[i]);
        }
    }
}

TEST(TheProgramOnATerminal, NoColorADumbTerminalAndAMissingTermDropOnlyTheBold) {
    OnTerminal styled(80, {"TERM=xterm"});
    TopButtonBoxes(styled);
    const std::string plain = escapes::Without(styled.Cleaned());
    ASSERT_NE(plain, styled.Cleaned());  // there was bold to drop

    for (const std::vector<std::string>& variables :
         {std::vector<std::string>{"TERM=xterm", "NO_COLOR=1"}, std::vector<std::string>{"TERM=dumb"},
          std::vector<std::string>{}, std::vector<std::string>{"TERM="}}) {
        SCOPED_TRACE(variables.empty() ? "TERM unset" : variables.back());
        OnTerminal terminal(80, variables);
        TopButtonBoxes(terminal);
        EXPECT_EQ(terminal.Cleaned().find('\x1b'), std::string::npos);
        EXPECT_EQ(terminal.Cleaned(), plain);
    }
}

// "?" and Button8's number: Metaprogram's code, then its boxes; everything shown, up to the
// prompt after them.
std::string MetaprogramLesson(const std::vector<std::string>& variables) {
    OnTerminal terminal(80, variables);
    EXPECT_TRUE(terminal.WaitFor(kPrompt));
    terminal.Type("?" + std::to_string(designed::NumberOf("Button8")) + "\n");
    for (std::size_t i = 0; i < designed::TextsOf("Button8").size(); ++i) {
        EXPECT_TRUE(terminal.WaitFor(kBoxPrompt));
        terminal.Type("\n");
    }
    ExpectPromptThenCleanQuit(terminal);
    return terminal.Cleaned();
}

// Colour starts with "\x1b[3" (a foreground colour); bold, which NO_COLOR, a dumb terminal and
// a missing TERM also drop, with "\x1b[1m".
TEST(TheProgramOnATerminal, ColoursTheCodeOnlyWhereColourIsWelcome) {
    const std::string coloured = MetaprogramLesson({"TERM=xterm"});
    EXPECT_NE(coloured.find("\x1b[3"), std::string::npos);
    const std::string plain = escapes::Without(coloured);
    EXPECT_NE(plain.find("Pow3<7>::result"), std::string::npos);
    // Said once, under the first list.
    const std::string hint = "A ? before a button's number or caption shows its code first: ?1\n";
    EXPECT_EQ(plain.find(hint), plain.rfind(hint));
    EXPECT_NE(plain.find(hint), std::string::npos);

    for (const std::vector<std::string>& variables :
         {std::vector<std::string>{"TERM=xterm", "NO_COLOR=1"}, std::vector<std::string>{"TERM=dumb"},
          std::vector<std::string>{}}) {
        SCOPED_TRACE(variables.empty() ? "TERM unset" : variables.back());
        const std::string shown = MetaprogramLesson(variables);
        EXPECT_EQ(shown.find('\x1b'), std::string::npos);
        EXPECT_EQ(escapes::Without(shown), plain);
    }
}

}  // namespace
