#include "TerminalFrontend.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// A line longer than this is kept only as far as here; the rest, up to its end, is read and
// dropped, so a line without end cannot grow memory.
constexpr std::size_t kMaxLine = 4096;

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kNormal = "\x1b[0m";

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The columns text takes: UTF-8 continuation bytes take none.
std::size_t Columns(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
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

// 1 to count for a plain run of digits naming a button, 0 for anything else.
std::size_t ButtonNumber(std::string_view text, std::size_t count) {
    if (text.empty() || text.size() > 9) return 0;
    std::size_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return number >= 1 && number <= count ? number : 0;
}

// A form's controls of one class, in column order: by Top, then Left.
template <class Control>
std::vector<Control*> ControlsInColumnOrder(const TForm& form) {
    std::vector<Control*> found;
    for (TControl* control : form.Controls())
        if (auto* typed = dynamic_cast<Control*>(control)) found.push_back(typed);
    std::stable_sort(found.begin(), found.end(), [](const Control* a, const Control* b) {
        return a->Top != b->Top ? a->Top < b->Top : a->Left < b->Left;
    });
    return found;
}

// The button a typed command names, by its number or its caption; nullptr for none.
TButton* FindButton(const std::vector<TButton*>& buttons, std::string_view command) {
    if (std::size_t number = ButtonNumber(command, buttons.size())) return buttons[number - 1];
    auto found = std::find_if(buttons.begin(), buttons.end(),
                              [&](const TButton* b) { return b->Caption.str() == command; });
    return found == buttons.end() ? nullptr : *found;
}

class TerminalFrontend final : public Frontend {
public:
    TerminalFrontend(std::istream& in, std::ostream& out, bool styled)
        : in_(in), out_(out), styled_(styled) {}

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

private:
    struct Line {
        std::string text;
        bool tooLong = false;
    };

    void PrintWindow(const TForm& form);
    void PrintBold(std::string_view text);
    void ShowBox(bool error, const std::string& caption, const std::string& text);
    // Ends a prompt: with a newline in plain output, so transcripts are line-based; with a
    // space on a terminal, where the typed line follows the prompt.
    void EndPrompt();
    // The next line of input, or nothing once the input has ended.
    std::optional<Line> ReadLine();

    std::istream& in_;
    std::ostream& out_;
    bool styled_;
    bool inputEnded_ = false;
    TForm* running_ = nullptr;
    bool closeRequested_ = false;
};

void TerminalFrontend::PrintBold(std::string_view text) {
    if (styled_)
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
    out_ << (styled_ ? ' ' : '\n');
    out_.flush();
}

void TerminalFrontend::Run(TForm& mainForm) {
    running_ = &mainForm;
    closeRequested_ = false;
    while (!closeRequested_ && !inputEnded_) {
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
            std::string_view command = Trim(line->text);
            if (command == "q") break;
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
        if (closeRequested_ || inputEnded_) break;
        out_ << '\n';
        PrintWindow(mainForm);
    }
    running_ = nullptr;
    out_.flush();
}

void TerminalFrontend::ShowBox(bool error, const std::string& caption, const std::string& text) {
    if (inputEnded_) {
        // Nobody is left to close the box. A message is dropped; an error is not lost.
        if (error) std::cerr << caption << ": " << text << '\n';
        return;
    }
    out_ << '\n';
    PrintBold("[" + caption + "]" + (error ? " Error" : ""));
    if (styled_) {
        std::vector<std::string_view> lines = SplitLines(text);
        std::size_t width = 0;
        for (std::string_view line : lines) width = std::max(width, Columns(line));
        std::string rule = "+" + std::string(width, '-') + "+\n";
        out_ << rule;
        for (std::string_view line : lines) out_ << '|' << line << "|\n";
        out_ << rule;
    } else {
        out_ << '|' << text << "|\n";
    }
    out_ << "(Enter closes the box)";
    EndPrompt();
    ReadLine();  // any line closes the box, and so does the end of input
}

std::optional<TerminalFrontend::Line> TerminalFrontend::ReadLine() {
    if (inputEnded_) return std::nullopt;
    out_.flush();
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
    // The input has ended (or failed): a last line without its newline still counts once.
    if (any) return line;
    inputEnded_ = true;
    if (styled_) out_ << '\n';  // the cursor was left after a prompt
    out_.flush();
    return std::nullopt;
}

}  // namespace

std::unique_ptr<Frontend> CreateTerminalFrontend(std::istream& in, std::ostream& out, bool styled) {
    return std::make_unique<TerminalFrontend>(in, out, styled);
}

std::unique_ptr<Frontend> CreateTerminalFrontend() {
    bool styled = UseStyledOutput(isatty(STDOUT_FILENO) == 1, std::getenv("NO_COLOR"),
                                  std::getenv("TERM"));
    return CreateTerminalFrontend(std::cin, std::cout, styled);
}

bool UseStyledOutput(bool outputIsTerminal, const char* noColor, const char* term) noexcept {
    if (!outputIsTerminal) return false;
    if (noColor != nullptr && *noColor != '\0') return false;
    return term == nullptr || std::string_view(term) != "dumb";
}
