#pragma once
// The program's window as designed and what each of its buttons shows: one table for the tests
// that drive the form in the core, on the real widgets and in the terminal, and for the
// start-up benchmark's bare window. The table is written at build time by designed_window.py
// from the program's form description (app/Unit1.dfm) and boxes.json.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace designed {

extern const char* const kCaption;

// The form's place and size and its font, as stored (at 120 pixels per inch).
struct Form {
    int left, top, width, height;
    const char* fontName;
    int fontHeight;  // negative: the character height in pixels
};
extern const Form kForm;

// The controls at 120 pixels per inch, in creation order. A label's width is the stored one;
// on screen it follows the caption.
struct Control {
    const char* name;
    bool button;
    int left, top, width, height;
    const char* caption;
    int tabOrder;  // -1: no tab stop
};
extern const std::span<const Control> kControls;

// The texts of the boxes a button shows, in order.
struct ButtonTexts {
    const char* button;
    std::vector<std::string> texts;
};

// Button1 to Button8.
const std::vector<ButtonTexts>& Buttons();

// The texts one button shows. A name the window has no button for throws
// std::invalid_argument, so that no loop over the texts passes for want of any.
const std::vector<std::string>& TextsOf(std::string_view button);

}  // namespace designed
