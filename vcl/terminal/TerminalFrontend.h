#pragma once
// The front end for a text terminal, for machines where no display is reachable.
//
// The window is a numbered list of its buttons (in column order: by Top, then Left) under its
// caption, followed by its labels and a prompt. A button is pressed by typing its number or its
// caption; q or the end of input closes the window. A box shows its caption in brackets and its
// text between two bars, so trailing spaces stay visible, and is closed by Enter:
//
//     [Szablony]
//     |vector: 0  0  1  1  2  |
//     (Enter closes the box)
//
// An error box says so after its caption ("[Szablony] Error"). Once the input has ended, later
// boxes return at once without being shown; an error box then goes to standard error.

#include <iosfwd>
#include <memory>

#include "vcl/Frontend.h"

// On the process's standard input and output; styled (a frame, a bold caption) when the
// output is a terminal and NO_COLOR is not set.
std::unique_ptr<Frontend> CreateTerminalFrontend();
// On the given streams, plain or styled.
std::unique_ptr<Frontend> CreateTerminalFrontend(std::istream& in, std::ostream& out, bool styled);

// Whether output should be styled: only on a terminal, not when NO_COLOR is set to anything
// but the empty string, and not on a terminal that calls itself "dumb". Null means unset.
bool UseStyledOutput(bool outputIsTerminal, const char* noColor, const char* term) noexcept;
