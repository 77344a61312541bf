#pragma once
// A button's lesson as the terminal prints it: each section under its file name and line
// range, its lines numbered, and above each box of the click the place of the line that shows
// it, with that line.
//
//     demos/MinComplexMeta.cpp:33-36
//       33  void Metaprogram() {
//       ...
//
//     demos/MinComplexMeta.cpp:34 (1 z 2)
//     ShowMessage("Pow3<7>::result = " + AnsiString(Pow3<7>::result));
//
// After the code, what the lesson says beyond it (its note, what the compiler made, the tries),
// each part under its heading, the words wrapped to the terminal's width; above a box whose
// path the compiler saw, each call from the demonstration's statement down to that line.
//
// Code is coloured by escape sequences, a colour to each kind of token, only when asked.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Lesson.h"
#include "vcl/LessonSession.h"

// The escape sequence that starts a token of kind, empty for tokens shown as they are.
std::string_view TokenColour(TokenKind kind) noexcept;

// Line n of file, exactly, coloured when colour says so; trimmed, without the blanks at
// either end.
void WriteCode(std::ostream& out, const LessonFile& file, unsigned n, bool colour, bool trimmed = false);

// "file:first-last", or "file:line" for a section of one line.
std::string SectionTitle(const LessonSection& section);

// Each numbered line of section: two spaces, its number right-aligned to the widest of the
// section's, and for a line that is not empty two spaces and the code.
void WriteSectionLines(std::ostream& out, const LessonSection& section, bool colour);

// lines, each kind at its indent (code and errors as they are, words wrapped to columns);
// a heading between bold and normal, the escape sequences given (empty ones for none), after a
// blank line.
void WriteLessonLines(std::ostream& out, const std::vector<LessonLine>& lines, std::size_t columns,
                      std::string_view bold, std::string_view normal);

// Where the box comes from and each call that led to it: the demonstration's statement's place
// and the box's number, "demos/Specializations.cpp:26 (1 of 4)" ("(1)" when the count is not
// known), that statement, then for each call further down "-> templates/TTablica.h:15" and its
// line, then the instantiation it ran in. Without a path, the box's own place and line; a file
// outside the program's lessons goes by the name the compiler gave it.
void WriteBoxOrigin(std::ostream& out, const LessonBox& box, std::size_t columns, bool colour);
