// Any bytes as what a user types into the terminal front end, on the program's real window:
// the bytes press buttons (by number or caption, with their code first after a '?'), close
// boxes and quit, and the demonstrations run for real, once in the plain layout and once in
// the coloured terminal layout at a width the input picks. Once the input ends the window must close and Run return; the demonstrations raise
// nothing, so no error box may appear, on the output or on standard error. Each framed box
// must fit the width and hold exactly the text the plain layout shows for it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BoxFrame.h"
#include "FramedBoxes.h"
#include "Resources.h"
#include "TerminalFrontend.h"
#include "Unit1.h"

namespace {

[[noreturn]] void Finding(const char* what, const std::string& output) {
    std::fprintf(stderr, "terminal input: %s\n--- output (last 2000 bytes) ---\n%s\n", what,
                 output.substr(output.size() > 2000 ? output.size() - 2000 : 0).c_str());
    __builtin_trap();
}

// A typed line as the user means it: trimmed, runs of blanks as one space, in lower case.
std::string Meant(std::string_view line) {
    std::string meant;
    for (char c : line) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
        if (blank) {
            if (!meant.empty() && meant.back() != ' ') meant += ' ';
        } else {
            meant += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
    }
    if (!meant.empty() && meant.back() == ' ') meant.pop_back();
    return meant;
}

// Swaps standard error for a buffer while it lives.
class CapturedErrors {
public:
    CapturedErrors() : previous_(std::cerr.rdbuf(buffer_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(previous_); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    std::string Text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

// The application and its main form, made once: reading the form description on every input
// would cost more than the input itself (the reader has a fuzz target of its own).
TForm1* mainForm = nullptr;

std::string RunOn(const std::string& input, TerminalOptions options) {
    std::istringstream in(input);
    std::ostringstream out;
    CapturedErrors errors;
    std::unique_ptr<Frontend> frontend = CreateTerminalFrontend(in, out, std::cerr, std::move(options));
    ScopedFrontend active(*frontend);
    Application->Run();

    const std::string shown = out.str();
    // Only a line that says a quit word, or the end of the input, closes the window: when
    // input is left over, the last line read must be one of those.
    if (in.good() && in.peek() != std::char_traits<char>::eof()) {
        const auto next = static_cast<std::size_t>(in.tellg());  // the first byte not read
        if (next == 0 || input[next - 1] != '\n')
            Finding("the window closed in the middle of a line", shown);
        const std::size_t newline = next - 1;
        const std::size_t previous = newline == 0 ? std::string::npos : input.rfind('\n', newline - 1);
        const std::size_t begin = previous == std::string::npos ? 0 : previous + 1;
        const std::string meant = Meant(std::string_view(input).substr(begin, newline - begin));
        // The English words and the Polish ones, "wyjdz" also with its last letter as typed in
        // UTF-8 or ISO-8859-2, in either case.
        static const std::set<std::string> quitWords = {
            "q", "quit", "exit", "koniec", "wyjdz", "wyjd\xC5\xBA", "wyjd\xC5\xB9", "wyjd\xBC", "wyjd\xAC"};
        if (quitWords.count(meant) == 0)
            Finding("the window closed before the input ended, without a word that quits", shown);
    }
    // On a terminal narrower than the caption, its line goes on at a space.
    std::string unwrapped = shown;
    std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
    if (unwrapped.find(mainForm->Caption.str()) == std::string::npos)
        Finding("the window was not shown", shown);
    if (shown.find("[Szablony] Error") != std::string::npos) Finding("an error box was shown", shown);
    if (!errors.Text().empty()) Finding("something went to standard error", errors.Text());
    if (frontend->ExitStatus() != 0) Finding("string streams failed", shown);
    return shown;
}

// The texts of the boxes in plain output: each between "|" and "|" on the line under its caption.
std::vector<std::string> PlainBoxes(const std::string& shown) {
    const std::string open = "\n[Szablony]\n|", close = "|\n(Enter closes the box)\n";
    std::vector<std::string> texts;
    for (std::size_t at = shown.find(open); at != std::string::npos; at = shown.find(open, at)) {
        const std::size_t begin = at + open.size(), end = shown.find(close, begin);
        if (end == std::string::npos) Finding("a plain box has no end", shown);
        texts.push_back(shown.substr(begin, end - begin));
        at = end;
    }
    return texts;
}

// The texts of the framed boxes, put back together from their pieces; every line of a frame
// within columns, and a frame wherever the terminal has room for one. (The caption and the
// prompt under the frame are not cut: on a terminal narrower than they are, the terminal
// itself wraps them.)
std::vector<std::string> FramedBoxes(const std::string& shown, std::size_t columns) {
    std::vector<std::string> texts;
    for (const framed::Box& box : framed::Boxes(shown, "[Szablony]")) {
        if (!box.problem.empty()) Finding(box.problem.c_str(), shown);
        if (box.unframed != (columns < kNarrowestFrame)) Finding("a box framed against the width", shown);
        for (const std::string& line : box.framed)
            if (line.size() > columns) Finding("a line of a frame is wider than the terminal", shown);
        texts.push_back(box.text);
    }
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetDecimalSeparator('.');
    RegisterLessons();
    // Created as the program creates it, with a terminal front end active; kept to the end.
    std::istringstream noInput;
    std::ostringstream noOutput;
    std::unique_ptr<Frontend> frontend = CreateTerminalFrontend(noInput, noOutput, std::cerr, {});
    ScopedFrontend active(*frontend);
    auto* application = new TApplication;
    application->Title = "Szablony";
    application->Initialize();
    application->CreateForm(&mainForm);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> plain = PlainBoxes(RunOn(input, {}));

    static const std::size_t kWidths[] = {1, 3, 17, 40, 80, 183, 200};
    const std::size_t columns = kWidths[size % std::size(kWidths)];
    TerminalOptions terminal;
    terminal.terminalLayout = true;
    terminal.bold = true;
    terminal.colour = true;
    terminal.columns = [columns] { return columns; };
    const std::vector<std::string> framed = FramedBoxes(RunOn(input, terminal), columns);
    // Unframed boxes keep every character, but not where their lines end.
    if (columns < kNarrowestFrame)
        for (std::string& text : plain) std::erase(text, '\n');
    if (framed != plain) Finding("the framed boxes do not hold the texts of the plain ones", "");
    return 0;
}
