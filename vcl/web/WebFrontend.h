#pragma once
// The front end for a web page (WebAssembly, built with Emscripten).
//
// The form is a window drawn in the top left of the page: a caption bar over a client area in
// the form's colour, holding a real <button> for each button (in the form's tab order) and a
// line of text for each label, placed and sized in CSS pixels, of which the browser counts 96
// to the inch. A box is a modal <dialog> captioned with the box's caption, holding its text as
// text (never markup), with one OK button; Enter, Escape and OK close it.
//
// The message loop waits for a press; a press runs the button's handler to its end, each box
// suspending the program (Asyncify) until it is closed, and then gives the focus back to the
// pressed button. A press while a handler runs is ignored.
//
// F1 on a button, or "Show code" on its menu, shows the button's lesson (LessonFor) beside the
// window; while a box of that button's click is open, the lesson marks the line that showed it
// and says which box of the click it is ("2 z 3"). The page's side is page.js.

#include <memory>

#include "vcl/Frontend.h"

// The decimal separator is the browser language's (navigator.language), a full stop where the
// language gives none of one byte; the front end sets it before the first handler runs.
std::unique_ptr<Frontend> CreateWebFrontend();
