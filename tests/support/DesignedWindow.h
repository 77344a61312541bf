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

// The form's place and size and its font, as stored at the form's pixels per inch.
struct Form {
    int left, top, width, height;
    const char* fontName;
    int fontHeight;  // negative: the character height in pixels
    int pixelsPerInch;
    int textHeight;  // the font's line in pixels, which places and sizes are scaled by
};
extern const Form kForm;

// The controls at the form's pixels per inch, in creation order. A label's width is the stored one;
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

// Every button's, by the number in its name.
const std::vector<ButtonTexts>& Buttons();

// The texts one button shows. A name the window has no button for throws
// std::invalid_argument, so that no loop over the texts passes for want of any.
const std::vector<std::string>& TextsOf(std::string_view button);

// The control of that name; a name the window has no control for throws std::invalid_argument.
const Control& ControlNamed(std::string_view name);

// The buttons from the top of the column (by top, then left): the order the text terminal
// numbers them in, from 1.
std::vector<const Control*> ButtonsFromTheTop();
// The number the text terminal gives that button; an unknown name throws as ControlNamed does.
int NumberOf(std::string_view button);
// The range of numbers the text terminal offers, as its prompt says it: "1-" and the count.
std::string ButtonNumbers();

// The buttons in tab order: the chain Tab walks from the first.
std::vector<const Control*> TabChain();

}  // namespace designed
