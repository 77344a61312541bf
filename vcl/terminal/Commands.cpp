#include "Commands.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "vcl/StdCtrls.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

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
    // English and Polish alike, whatever the language; "wyjdź" typed in UTF-8 or in ISO-8859-2,
    // its last letter in either case.
    static constexpr std::string_view words[] = {
        "q", "quit", "exit", "koniec", "wyjdz", "wyjd\xC5\xBA", "wyjd\xC5\xB9", "wyjd\xBC", "wyjd\xAC"};
    return std::find(std::begin(words), std::end(words), command) != std::end(words);
}

std::size_t ButtonNumber(std::string_view text, std::size_t count) {
    // Digits only, every one of them: no sign, no blank. A number too large to hold names no
    // button either.
    const char* end = text.data() + text.size();
    std::size_t number = 0;
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return 0;
    return number >= 1 && number <= count ? number : 0;
}

TButton* FindButton(const std::vector<TButton*>& buttons, std::string_view command) {
    if (std::size_t number = ButtonNumber(command, buttons.size())) return buttons[number - 1];
    auto found = std::find_if(buttons.begin(), buttons.end(), [&](const TButton* b) {
        return Normalized(b->Caption.str()) == command;
    });
    return found == buttons.end() ? nullptr : *found;
}

std::optional<std::string_view> LessonRequest(std::string_view command) {
    if (command.starts_with('?')) {
        command.remove_prefix(1);
        if (command.starts_with(' ')) command.remove_prefix(1);  // a normalized command has no more
        return command;
    }
    // The Polish word, before a blank: "kod 3", "kod szablon klasy".
    if (command.starts_with("kod ")) return command.substr(4);
    return std::nullopt;
}
