// Any bytes as what a user types into the terminal front end, on the program's real window:
// the bytes press buttons (by number or caption), close boxes and quit, and the demonstrations
// run for real. Once the input ends the window must close and Run return; the demonstrations
// raise nothing, so no error box may appear, on the output or on standard error.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "TerminalFrontend.h"
#include "Unit1.h"

namespace {

[[noreturn]] void Finding(const char* what, const std::string& output) {
    std::fprintf(stderr, "terminal input: %s\n--- output (last 2000 bytes) ---\n%s\n", what,
                 output.substr(output.size() > 2000 ? output.size() - 2000 : 0).c_str());
    __builtin_trap();
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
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

void RunOn(const std::string& input, bool styled) {
    std::istringstream in(input);
    std::ostringstream out;
    CapturedErrors errors;
    std::unique_ptr<Frontend> frontend = CreateTerminalFrontend(in, out, styled);
    ScopedFrontend active(*frontend);
    Application->Run();

    const std::string shown = out.str();
    // Only q on a line of its own, or the end of the input, closes the window: when input is
    // left over, the last line read must be that q.
    if (in.good() && in.peek() != std::char_traits<char>::eof()) {
        const auto next = static_cast<std::size_t>(in.tellg());  // the first byte not read
        if (next == 0 || input[next - 1] != '\n')
            Finding("the window closed in the middle of a line", shown);
        const std::size_t newline = next - 1;
        const std::size_t previous = newline == 0 ? std::string::npos : input.rfind('\n', newline - 1);
        const std::size_t begin = previous == std::string::npos ? 0 : previous + 1;
        if (Trim(std::string_view(input).substr(begin, newline - begin)) != "q")
            Finding("the window closed before the input ended, without a q", shown);
    }
    if (shown.find(mainForm->Caption.str()) == std::string::npos)
        Finding("the window was not shown", shown);
    if (shown.find("[Szablony] Error") != std::string::npos) Finding("an error box was shown", shown);
    if (!errors.Text().empty()) Finding("something went to standard error", errors.Text());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetDecimalSeparator('.');
    // Created as the program creates it, with a terminal front end active; kept to the end.
    std::istringstream noInput;
    std::ostringstream noOutput;
    std::unique_ptr<Frontend> frontend = CreateTerminalFrontend(noInput, noOutput, false);
    ScopedFrontend active(*frontend);
    auto* application = new TApplication;
    application->Title = "Szablony";
    application->Initialize();
    application->CreateForm(&mainForm);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    RunOn(input, false);
    RunOn(input, true);
    return 0;
}
