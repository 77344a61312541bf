#pragma once
// The front end for a text terminal, for machines where no display is reachable. The window is
// a numbered list of its buttons (in column order: by Top, then Left), its labels and a prompt;
// a typed line presses a button, shows its lesson first (LessonText.h) or closes the window; a
// box is its caption and its text, closed by any line. What a user types and sees is described
// in the README and the manual (app/man/Szablony.1).
//
// The plain layout, for a pipe or a file, has one text per line, unwrapped. The terminal layout
// frames each box to the terminal's width at the moment it is shown (FrameBox, BoxFrame.h).
// Once the input has ended, later boxes return at once without being shown; an error box then
// goes to standard error. What the front end says of its own is in the user's language
// (vcl/Translate.h); the form's and the boxes' texts are as given.
//
// Every write and read is checked. When the output cannot be written or the input cannot be
// read, the front end says so in one line on standard error, shows nothing more, reads nothing
// more, closes the window and reports the failure in ExitStatus. A pipe whose reader has gone
// ends the session the same way, without a word.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Frontend.h"

// How the output is laid out and styled.
struct TerminalOptions {
    // The terminal layout (a prompt keeps the cursor on its line; boxes framed to the width)
    // rather than the plain one.
    bool terminalLayout = false;
    // Captions in bold, by escape sequences; only with the terminal layout.
    bool bold = false;
    // A lesson's code coloured by escape sequences; only with the terminal layout.
    bool colour = false;
    // The terminal's width in columns, asked for each box; unset means 80.
    std::function<std::size_t()> columns;
};

// The process's exit statuses beside 0.
inline constexpr int kExitInputOutputError = 1;  // output not written, or input not read
inline constexpr int kExitPipeClosed = 141;      // the reader of the output pipe has gone

// Which of the process's standard streams were closed when it started. The process puts
// /dev/null in their place at once, so that nothing it opens later lands on their numbers; the
// front end still reports them as closed.
struct ClosedStreams {
    bool input = false;
    bool output = false;
};

// On the process's standard input and output: the terminal layout when the output is a
// terminal, styled as ChooseOptions says, the width read from the terminal. A stream closed at
// start fails at the first use, as closed ("Bad file descriptor").
std::unique_ptr<Frontend> CreateTerminalFrontend(ClosedStreams closed = {});
// On the given streams, saying on errors what the process says on standard error. Their
// failures are checked; their causes are not known.
std::unique_ptr<Frontend> CreateTerminalFrontend(std::istream& in, std::ostream& out, std::ostream& errors,
                                                 TerminalOptions options);

// The terminal layout only when the output is a terminal; bold and colour only then, and not
// when NO_COLOR is set to anything but the empty string, TERM is unset or empty (nothing says
// the terminal reads escape sequences), or the terminal calls itself "dumb"; colour only with
// bold. Null means unset. Neither variable changes the layout.
TerminalOptions ChooseOptions(bool outputIsTerminal, const char* noColor, const char* term);
