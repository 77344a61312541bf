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
// Code is coloured by escape sequences, a colour to each kind of token, only when asked.

#include <iosfwd>
#include <string>
#include <string_view>

#include "vcl/Lesson.h"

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

// Where box comes from, within lesson: "demos/MinComplexMeta.cpp:34 (1 z 2)" for the first of
// two boxes. A file outside the program's lessons goes by the name the compiler gave it.
std::string BoxPlace(const BoxOrigin& box, const Lesson* lesson, std::size_t boxes);

// The lesson's file that box comes from; nullptr when the program has none.
const LessonFile* BoxFile(const BoxOrigin& box, const Lesson* lesson) noexcept;
