#include "TerminalFrontend.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>

#include "BoxFrame.h"
#include "Commands.h"
#include "FileBuffer.h"
#include "LessonText.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Lesson.h"
#include "vcl/LessonSession.h"
#include "vcl/StdCtrls.h"
#include "vcl/Translate.h"

namespace {

// A line longer than this is kept only as far as here; the rest, up to its end, is read and
// dropped, so a line without end cannot grow memory.
constexpr std::size_t kMaxLine = 4096;

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kNormal = "\x1b[0m";

// The terminal shows a form's buttons, which a typed line presses, and its labels: the controls
// whose class is TButton or TLabel or derives from one of them. Any other control is left out.
// These are the form's controls of class Control or one derived from it, in column order.
// The terminal numbers the buttons by place, not tab order, so that "1" to "8" run down the
// columns as they are shown.
template <class Control>
std::vector<Control*> ControlsInColumnOrder(const TForm& form) {
    std::vector<Control*> found;
    for (TControl* control : form.Controls())
        if (auto* shown = dynamic_cast<Control*>(control)) found.push_back(shown);
    std::stable_sort(found.begin(), found.end(),
                     [](const Control* a, const Control* b) { return PlacedBefore(*a, *b); });
    return found;
}

// The process's own standard streams. Standard error is written at once, each output as it
// comes, as std::cerr writes; std::cerr itself is not used, as <iostream> would set up all the
// standard streams, and the C++ locale with them, at every start of the program, the window's
// too.
struct ProcessStreams {
    explicit ProcessStreams(ClosedStreams closed)
        : input(STDIN_FILENO, closed.input), output(STDOUT_FILENO, closed.output), error(STDERR_FILENO) {
        errors.setf(std::ios_base::unitbuf);
    }

    FileBuffer input;
    FileBuffer output;
    FileBuffer error;
    std::istream in{&input};
    std::ostream out{&output};
    std::ostream errors{&error};
};

class TerminalFrontend final : public Frontend {
public:
    // On the given streams, whose failures are checked but whose causes are not known; what
    // the process says on standard error goes to errors.
    TerminalFrontend(std::istream& in, std::ostream& out, std::ostream& errors, TerminalOptions options)
        : in_(in), out_(out), errors_(errors), options_(std::move(options)) {}
    // On the process's standard streams, which it owns.
    TerminalFrontend(ClosedStreams closed, TerminalOptions options)
        : process_(std::in_place, closed),
          in_(process_->in),
          out_(process_->out),
          errors_(process_->errors),
          options_(std::move(options)),
          inFile_(&process_->input),
          outFile_(&process_->output) {}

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
    // text after indent spaces: as it is where it fits the terminal or no terminal is there,
    // else wrapped at its spaces to the terminal's width, each line after the indent. No line
    // break after the last line.
    std::string Fitted(std::string_view text, std::size_t indent = 0) const;
    // Prints button's lesson, then presses it, each of its boxes under the line that shows it.
    void PressWithLesson(TButton& button);
    // Above a box of the lesson's click: where the box comes from, and that line.
    void PrintBoxOrigin();
    bool Coloured() const { return options_.terminalLayout && options_.colour; }
    // The terminal's width in columns, 80 where it cannot say.
    std::size_t Width() const { return options_.columns ? options_.columns() : 80; }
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

    // The process's streams when the front end owns them: made before in_ and out_ refer to them.
    std::optional<ProcessStreams> process_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& errors_;
    TerminalOptions options_;
    const FileBuffer* inFile_ = nullptr;  // the files under in_ and out_, when known
    const FileBuffer* outFile_ = nullptr;
    // Nobody is left to read or answer: the input has ended, or a write or read failed.
    bool ended_ = false;
    int status_ = 0;
    TForm* running_ = nullptr;
    bool closeRequested_ = false;
    // The lesson of a button pressed after its lesson was printed, for as long as its click lasts.
    LessonSession lesson_;
};

void TerminalFrontend::PrintBold(std::string_view text) {
    if (options_.terminalLayout && options_.bold)
        out_ << kBold << Fitted(text) << kNormal << '\n';
    else
        out_ << Fitted(text) << '\n';
}

std::string TerminalFrontend::Fitted(std::string_view text, std::size_t indent) const {
    if (!options_.terminalLayout) return std::string(indent, ' ') + std::string(text);
    const std::size_t columns = Width();
    if (indent + Columns(text) <= columns) return std::string(indent, ' ') + std::string(text);
    std::ostringstream wrapped;
    WriteWrapped(wrapped, text, indent, columns);
    std::string lines = wrapped.str();
    if (!lines.empty() && lines.back() == '\n') lines.pop_back();
    return lines;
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
    for (const TLabel* label : labels) out_ << Fitted(label->Caption.str(), 2) << '\n';
    if (!labels.empty()) out_ << '\n';
}

void TerminalFrontend::EndPrompt() {
    out_ << (options_.terminalLayout ? ' ' : '\n');
    Flush();
}

void TerminalFrontend::Run(TForm& mainForm) {
    running_ = &mainForm;
    closeRequested_ = false;
    // Told once, where a person reads; a pipe's output stays what scripts expect.
    if (options_.terminalLayout && !ControlsInColumnOrder<TButton>(mainForm).empty())
        out_ << Fitted(Tr("A ? before a button's number or caption shows its code first: ?1")) << "\n\n";
    while (!closeRequested_ && !ended_) {
        std::vector<TButton*> buttons = ControlsInColumnOrder<TButton>(mainForm);
        std::string count = std::to_string(buttons.size());
        if (buttons.empty())
            out_ << Fitted(Tr("Nothing to press; q closes the window:"));
        else
            // TRANSLATORS: %1 is the range of the buttons' numbers, "1-8" (or "1").
            out_ << Fitted(Substitute(Tr("Press a button (%1, or its caption; q to quit):"),
                                      {buttons.size() > 1 ? "1-" + count : count}));
        EndPrompt();

        std::optional<Line> line = ReadLine();
        if (!line) break;
        TButton* button = nullptr;
        bool withLesson = false;
        if (!line->tooLong) {  // an over-long line names nothing
            std::string command = Normalized(line->text);
            if (IsQuit(command)) break;
            // A caption is what it says, even one that reads like asking for the code.
            button = FindButton(buttons, command);
            if (button == nullptr) {
                if (std::optional<std::string_view> lessonOf = LessonRequest(command)) {
                    withLesson = true;
                    button = FindButton(buttons, *lessonOf);
                }
            }
        }
        if (button == nullptr) {
            if (buttons.empty())
                out_ << Fitted(Tr("Type q to quit.")) << '\n';
            else
                // TRANSLATORS: %1 is the number of buttons.
                out_ << Fitted(Substitute(Tr("Type a number from 1 to %1, a button's caption, or q to quit."),
                                          {count}))
                     << '\n';
            continue;
        }

        if (withLesson)
            PressWithLesson(*button);
        else
            button->Click();
        if (closeRequested_ || ended_) break;
        out_ << '\n';
        PrintWindow(mainForm);
    }
    running_ = nullptr;
    Flush();
}

void TerminalFrontend::PressWithLesson(TButton& button) {
    const Lesson* lesson = LessonFor(button);
    if (lesson == nullptr) {
        // TRANSLATORS: %1 is the button's caption.
        out_ << Substitute(Tr("There is no code to show for \"%1\"."), {button.Caption.str()})
             << '\n';
    } else {
        for (const LessonSection& section : lesson->sections) {
            out_ << '\n';
            PrintBold(SectionTitle(section));
            WriteSectionLines(out_, section, Coloured());
        }
        const bool bold = options_.terminalLayout && options_.bold;
        WriteLessonLines(out_, LessonWords(*lesson, *ApplicationLessons()), Width(), bold ? kBold : "",
                         bold ? kNormal : "");
    }
    Flush();
    if (ended_) return;
    lesson_.Show(button);
    button.Click();
    lesson_.Close();
}

void TerminalFrontend::PrintBoxOrigin() {
    if (const std::optional<LessonBox> box = lesson_.Open()) WriteBoxOrigin(out_, *box, Width(), Coloured());
}

void TerminalFrontend::ShowBox(bool error, const std::string& caption, const std::string& text) {
    if (ended_) {
        // Nobody is left to close the box. A message is dropped; an error is not lost.
        if (error) errors_ << caption << ": " << text << '\n';
        return;
    }
    out_ << '\n';
    if (!error) PrintBoxOrigin();
    // TRANSLATORS: after an error box's caption, "[Szablony] Error".
    PrintBold("[" + caption + "]" + (error ? std::string(" ") + Tr("Error") : std::string()));
    if (options_.terminalLayout) {
        for (const std::string& line : FrameBox(text, Width()))
            out_ << line << '\n';
    } else {
        out_ << '|' << text << "|\n";
    }
    out_ << Tr("(Enter closes the box)");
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
    if (failed) Fail(Tr("cannot read input"), inFile_);
    ended_ = true;
    return std::nullopt;
}

void TerminalFrontend::Flush() {
    if (status_ != 0) return;
    out_.flush();
    if (out_.bad() || (outFile_ != nullptr && outFile_->Error() != 0))
        Fail(Tr("cannot write output"), outFile_);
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
        errors_ << Application->Title.str() << ": ";
    errors_ << what;
    if (error != 0) errors_ << ": " << std::strerror(error);
    errors_ << std::endl;
}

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

std::unique_ptr<Frontend> CreateTerminalFrontend(std::istream& in, std::ostream& out, std::ostream& errors,
                                                 TerminalOptions options) {
    return std::make_unique<TerminalFrontend>(in, out, errors, std::move(options));
}

std::unique_ptr<Frontend> CreateTerminalFrontend(ClosedStreams closed) {
    const bool outputIsTerminal = !closed.output && isatty(STDOUT_FILENO) == 1;
    TerminalOptions options =
        ChooseOptions(outputIsTerminal, std::getenv("NO_COLOR"), std::getenv("TERM"));
    options.columns = [] { return TerminalColumns(STDOUT_FILENO); };
    return std::make_unique<TerminalFrontend>(closed, std::move(options));
}

TerminalOptions ChooseOptions(bool outputIsTerminal, const char* noColor, const char* term) {
    TerminalOptions options;
    options.terminalLayout = outputIsTerminal;
    const bool noColorSet = noColor != nullptr && *noColor != '\0';
    const bool escapes = term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
    options.bold = outputIsTerminal && !noColorSet && escapes;
    options.colour = options.bold;
    return options;
}
