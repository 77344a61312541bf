#pragma once
// The front end for a web page (WebAssembly, built with Emscripten). The form is a window
// drawn on the page: a real <button> for each button, in the form's tab order, and a line of
// text for each label, placed and sized in CSS pixels (96 to the inch). A box is a modal
// <dialog> holding its text as text, never markup.
//
// The message loop waits for a press; a press runs the button's handler to its end, each box
// suspending the program (Asyncify) until it is closed, and then gives the focus back to the
// pressed button. A press while a handler runs is ignored. A button's lesson (LessonFor) is
// shown beside the window, marking the line of the open box. How a user opens and reads it is
// described in the README and the manual; the page's side is page.js.

#include <memory>

#include "vcl/Frontend.h"

// The decimal separator is the browser language's (navigator.language), a full stop where the
// language gives none of one byte; the front end sets it before the first handler runs.
std::unique_ptr<Frontend> CreateWebFrontend();
