#pragma once
// What a line typed at the terminal's prompt means: a button, by its number or its caption
// (without regard to case or to runs of blanks), the same after a '?' (the button's code, then
// the button), or the end of the session.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TButton;

// A typed line or a caption as the two are compared: without the blanks around it, each run
// of blanks inside it as one space, and its ASCII letters in lower case.
std::string Normalized(std::string_view text);

// Whether a normalized command closes the window: q, quit, exit, koniec or wyjdz (wyjdź).
bool IsQuit(std::string_view command);

// 1 to count for a run of digits naming a button (leading zeros allowed), 0 for anything else.
std::size_t ButtonNumber(std::string_view text, std::size_t count);

// The button a normalized command names, by its number or its caption; nullptr for none.
TButton* FindButton(const std::vector<TButton*>& buttons, std::string_view command);

// For a normalized command that asks for a button's code ("?3", "? szablon klasy", "kod 3"),
// what names the button: the rest, without the blank after the '?' or the word kod. Nothing
// for any other command.
std::optional<std::string_view> LessonRequest(std::string_view command);
