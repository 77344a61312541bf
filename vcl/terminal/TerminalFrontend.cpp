#include "TerminalFrontend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <streambuf>

#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// A line longer than this is kept only as far as here; the rest, up to its end, is read and
// dropped, so a line without end cannot grow memory.
constexpr std::size_t kMaxLine = 4096;

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kNormal = "\x1b[0m";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The columns text takes: UTF-8 continuation bytes take none.
std::size_t Columns(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The offset of the first byte of text's column-th column (0-based); text.size() past its end.
std::size_t OffsetOfColumn(std::string_view text, std::size_t column) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (seen == column) return i;
        ++seen;
    }
    return text.size();
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

// A typed line or a caption as the two are compared: without the blanks around it, each run
// of blanks inside it as one space, and its ASCII letters in lower case.
std::string Normalized(std::string_view text) {
    std::string result;
    bool blank = false;
    for (char c : text) {
        if (IsBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && !result.empty()) result += ' ';
        blank = false;
        result += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return result;
}

bool IsQuit(std::string_view command) {
    return command == "q" || command == "quit" || command == "exit";
}

// 1 to count for a run of digits naming a button (leading zeros allowed), 0 for anything else.
std::size_t ButtonNumber(std::string_view text, std::size_t count) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
    if (text.size() > 9) return 0;  // more than any form has buttons
    std::size_t number = 0;
    for (char c : text) number = number * 10 + static_cast<std::size_t>(c - '0');
    return number >= 1 && number <= count ? number : 0;
}

// The terminal shows a form's buttons, which a typed line presses, and its labels: the controls
// whose class is TButton or TLabel or derives from one of them. Any other control is left out.
// These are the form's controls whose class is Control's or derives from it, in column order:
// by Top, then Left.
template <class Control>
std::vector<Control*> ControlsInColumnOrder(const TForm& form) {
    std::vector<Control*> found;
    for (TControl* control : form.Controls())
        if (control->Class().InheritsFrom(Control::StaticClass()))
            found.push_back(&dynamic_cast<Control&>(*control));
    std::stable_sort(found.begin(), found.end(), [](const Control* a, const Control* b) {
        return a->Top != b->Top ? a->Top < b->Top : a->Left < b->Left;
    });
    return found;
}

// The button a normalized command names, by its number or its caption; nullptr for none.
TButton* FindButton(const std::vector<TButton*>& buttons, std::string_view command) {
    if (std::size_t number = ButtonNumber(command, buttons.size())) return buttons[number - 1];
    auto found = std::find_if(buttons.begin(), buttons.end(), [&](const TButton* b) {
        return Normalized(b->Caption.str()) == command;
    });
    return found == buttons.end() ? nullptr : *found;
}

// A stream buffer on a file descriptor. Interrupted and short writes and reads are carried on,
// a descriptor left non-blocking is waited for, and the error that stops it is kept: from then
// on it writes and reads nothing. A descriptor that was closed at start, or is closed when it
// is made, counts as failed at once, so whatever holds that number now is never touched.
class FileBuffer final : public std::streambuf {
public:
    explicit FileBuffer(int fd, bool closedAtStart = false) : fd_(fd) {
        if (closedAtStart)
            error_ = EBADF;
        else if (fcntl(fd, F_GETFL) == -1)
            error_ = errno;
        setp(output_, output_ + sizeof output_);
    }
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    // The errno value that stopped it; 0 while it works.
    int Error() const { return error_; }

protected:
    int sync() override {
        bool written = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(output_, output_ + sizeof output_);
        return written ? 0 : -1;
    }

    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int_type underflow() override {
        while (error_ == 0) {
            ssize_t got = ::read(fd_, input_, sizeof input_);
            if (got > 0) {
                setg(input_, input_, input_ + got);
                return traits_type::to_int_type(*gptr());
            }
            if (got == 0) break;  // the end of the input
            if (errno != EINTR && !WaitFor(POLLIN)) error_ = errno;
        }
        return traits_type::eof();
    }

private:
    bool WriteAll(const char* data, std::size_t size) {
        while (size > 0 && error_ == 0) {
            ssize_t written = ::write(fd_, data, size);
            if (written > 0) {
                data += written;
                size -= static_cast<std::size_t>(written);
            } else if (written == 0) {
                error_ = EIO;  // a write that takes nothing would never end
            } else if (errno != EINTR && !WaitFor(POLLOUT)) {
                error_ = errno;
            }
        }
        return error_ == 0;
    }

    // After a failed call: waits until the descriptor is ready when it only was not ready
    // yet (it was left non-blocking); false for a real error, with errno kept.
    bool WaitFor(short events) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        pollfd ready{fd_, events, 0};
        while (poll(&ready, 1, -1) < 0)
            if (errno != EINTR) return false;
        return true;
    }

    int fd_;
    int error_ = 0;
    char output_[4096];
    char input_[4096];
};

class TerminalFrontend : public Frontend {
public:
    TerminalFrontend(std::istream& in, std::ostream& out, TerminalOptions options,
                     const FileBuffer* inFile = nullptr, const FileBuffer* outFile = nullptr)
        : in_(in), out_(out), options_(std::move(options)), inFile_(inFile), outFile_(outFile) {}

    void ShowForm(TForm& form) override { PrintWindow(form); }
    void Run(TForm& mainForm) override;
    void CloseForm(TForm& form) override {
        if (&form == running_) closeRequested_ = true;
    }
    void FormDestroyed(TForm& form) noexcept override {
        if (&form == running_) {
            running_ = nullptr;
            closeRequested_ = true;
        }
    }

    void ShowMessage(const AnsiString& caption, const AnsiString& text) override {
        ShowBox(false, caption.str(), text.str());
    }
    void ShowError(const AnsiString& caption, const AnsiString& text) override {
        ShowBox(true, caption.str(), text.str());
    }

    int ExitStatus() const override { return status_; }

private:
    struct Line {
        std::string text;
        bool tooLong = false;
    };

    void PrintWindow(const TForm& form);
    void PrintBold(std::string_view text);
    void ShowBox(bool error, const std::string& caption, const std::string& text);
    // Ends a prompt: with a newline in the plain layout, so transcripts are line-based; with a
    // space in the terminal layout, where the typed line follows the prompt.
    void EndPrompt();
    // The next line of input, or nothing once the input has ended or failed.
    std::optional<Line> ReadLine();
    // Sends what is written so far; on a failure, ends the session.
    void Flush();
    // Ends the session after a failed write or read: says so once, on standard error.
    void Fail(const char* what, const FileBuffer* file);

    std::istream& in_;
    std::ostream& out_;
    TerminalOptions options_;
    const FileBuffer* inFile_;
    const FileBuffer* outFile_;
    // Nobody is left to read or answer: the input has ended, or a write or read failed.
    bool ended_ = false;
    int status_ = 0;
    TForm* running_ = nullptr;
    bool closeRequested_ = false;
};

void TerminalFrontend::PrintBold(std::string_view text) {
    if (options_.terminalLayout && options_.bold)
        out_ << kBold << text << kNormal << '\n';
    else
        out_ << text << '\n';
}

void TerminalFrontend::PrintWindow(const TForm& form) {
    PrintBold(form.Caption.str());
    out_ << '\n';
    std::vector<TButton*> buttons = ControlsInColumnOrder<TButton>(form);
    std::size_t width = std::to_string(buttons.size()).size();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        std::string number = std::to_string(i + 1);
        out_ << "  " << std::string(width - number.size(), ' ') << number << "  "
             << buttons[i]->Caption.str() << '\n';
    }
    if (!buttons.empty()) out_ << '\n';
    std::vector<TLabel*> labels = ControlsInColumnOrder<TLabel>(form);
    for (const TLabel* label : labels) out_ << "  " << label->Caption.str() << '\n';
    if (!labels.empty()) out_ << '\n';
}

void TerminalFrontend::EndPrompt() {
    out_ << (options_.terminalLayout ? ' ' : '\n');
    Flush();
}

void TerminalFrontend::Run(TForm& mainForm) {
    running_ = &mainForm;
    closeRequested_ = false;
    while (!closeRequested_ && !ended_) {
        std::vector<TButton*> buttons = ControlsInColumnOrder<TButton>(mainForm);
        std::string count = std::to_string(buttons.size());
        if (buttons.empty())
            out_ << "Nothing to press; q closes the window:";
        else
            out_ << "Press a button (1" << (buttons.size() > 1 ? "-" + count : "")
                 << ", or its caption; q to quit):";
        EndPrompt();

        std::optional<Line> line = ReadLine();
        if (!line) break;
        TButton* button = nullptr;
        if (!line->tooLong) {  // an over-long line names nothing
            std::string command = Normalized(line->text);
            if (IsQuit(command)) break;
            button = FindButton(buttons, command);
        }
        if (button == nullptr) {
            if (buttons.empty())
                out_ << "Type q to quit.\n";
            else
                out_ << "Type a number from 1 to " << count << ", a button's caption, or q to quit.\n";
            continue;
        }

        button->Click();
        if (closeRequested_ || ended_) break;
        out_ << '\n';
        PrintWindow(mainForm);
    }
    running_ = nullptr;
    Flush();
}

void TerminalFrontend::ShowBox(bool error, const std::string& caption, const std::string& text) {
    if (ended_) {
        // Nobody is left to close the box. A message is dropped; an error is not lost.
        if (error) std::cerr << caption << ": " << text << '\n';
        return;
    }
    out_ << '\n';
    PrintBold("[" + caption + "]" + (error ? " Error" : ""));
    if (options_.terminalLayout) {
        for (const std::string& line : FrameBox(text, options_.columns ? options_.columns() : 80))
            out_ << line << '\n';
    } else {
        out_ << '|' << text << "|\n";
    }
    out_ << "(Enter closes the box)";
    EndPrompt();
    ReadLine();  // any line closes the box, and so does the end of input
}

std::optional<TerminalFrontend::Line> TerminalFrontend::ReadLine() {
    Flush();
    if (ended_) return std::nullopt;
    Line line;
    bool any = false;
    char c;
    while (in_.get(c)) {
        if (c == '\n') return line;
        any = true;
        if (line.text.size() == kMaxLine) {
            line.tooLong = true;
            in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            return line;
        }
        line.text += c;
    }
    const bool failed = in_.bad() || (inFile_ != nullptr && inFile_->Error() != 0);
    // The input has ended: a last line without its newline still counts once.
    if (any && !failed) return line;
    if (options_.terminalLayout) out_ << '\n';  // the cursor was left after a prompt
    Flush();
    if (failed) Fail("cannot read input", inFile_);
    ended_ = true;
    return std::nullopt;
}

void TerminalFrontend::Flush() {
    if (status_ != 0) return;
    out_.flush();
    if (out_.bad() || (outFile_ != nullptr && outFile_->Error() != 0))
        Fail("cannot write output", outFile_);
}

void TerminalFrontend::Fail(const char* what, const FileBuffer* file) {
    ended_ = true;
    if (status_ != 0) return;
    int error = file != nullptr ? file->Error() : 0;
    if (error == EPIPE) {  // the reader has gone on purpose: the end of the output, not a fault
        status_ = kExitPipeClosed;
        return;
    }
    status_ = kExitInputOutputError;
    if (Application != nullptr && !Application->Title.IsEmpty())
        std::cerr << Application->Title.str() << ": ";
    std::cerr << what;
    if (error != 0) std::cerr << ": " << std::strerror(error);
    std::cerr << std::endl;
}

// The process's own standard input and output, made before the front end that uses them.
class ProcessStreams {
protected:
    explicit ProcessStreams(ClosedStreams closed)
        : input_(STDIN_FILENO, closed.input), output_(STDOUT_FILENO, closed.output) {}

    FileBuffer input_;
    FileBuffer output_;
    std::istream in_{&input_};
    std::ostream out_{&output_};
};

class ProcessTerminalFrontend final : private ProcessStreams, public TerminalFrontend {
public:
    ProcessTerminalFrontend(ClosedStreams closed, TerminalOptions options)
        : ProcessStreams(closed),
          TerminalFrontend(ProcessStreams::in_, ProcessStreams::out_, std::move(options),
                           &input_, &output_) {}
};

// The width of the terminal on fd as it is now; COLUMNS, then 80, when it cannot be asked.
std::size_t TerminalColumns(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS")) {
        char* end = nullptr;
        unsigned long value = std::strtoul(columns, &end, 10);
        if (end != columns && *end == '\0' && value > 0 && value <= 100000) return value;
    }
    return 80;
}

}  // namespace

std::vector<std::string> FrameBox(std::string_view text, std::size_t columns) {
    std::vector<std::string_view> lines = SplitLines(text);
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, Columns(line));
    const std::size_t inner = std::min(longest, std::max<std::size_t>(columns, 3) - 2);

    const std::string rule = "+" + std::string(inner, '-') + "+";
    std::vector<std::string> framed{rule};
    for (std::string_view line : lines) {
        while (Columns(line) > inner) {
            const std::size_t edge = OffsetOfColumn(line, inner);  // the first byte that is out
            std::size_t cut = edge;
            for (std::size_t i = edge; i > 0; --i) {
                if (line[i - 1] == ' ' && line[i] != ' ') {  // after a run of spaces
                    cut = i;
                    break;
                }
            }
            framed.push_back("|" + std::string(line.substr(0, cut)) + "\\");
            line.remove_prefix(cut);
        }
        framed.push_back("|" + std::string(line) + "|");
    }
    framed.push_back(rule);
    return framed;
}

std::unique_ptr<Frontend> CreateTerminalFrontend(std::istream& in, std::ostream& out,
                                                 TerminalOptions options) {
    return std::make_unique<TerminalFrontend>(in, out, std::move(options));
}

std::unique_ptr<Frontend> CreateTerminalFrontend(ClosedStreams closed) {
    const bool outputIsTerminal = !closed.output && isatty(STDOUT_FILENO) == 1;
    TerminalOptions options =
        ChooseOptions(outputIsTerminal, std::getenv("NO_COLOR"), std::getenv("TERM"));
    options.columns = [] { return TerminalColumns(STDOUT_FILENO); };
    return std::make_unique<ProcessTerminalFrontend>(closed, std::move(options));
}

TerminalOptions ChooseOptions(bool outputIsTerminal, const char* noColor, const char* term) {
    TerminalOptions options;
    options.terminalLayout = outputIsTerminal;
    const bool noColorSet = noColor != nullptr && *noColor != '\0';
    const bool dumb = term != nullptr && std::string_view(term) == "dumb";
    options.bold = outputIsTerminal && !noColorSet && !dumb;
    return options;
}
