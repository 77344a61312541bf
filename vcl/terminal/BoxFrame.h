#pragma once
// How a box's text is measured and framed to fit a terminal of a given width.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The columns a terminal shows text in: two for each wide character, none for a combining mark,
// one for any other (a byte that is no UTF-8 too).
std::size_t Columns(std::string_view text);

// The lines of text, split at each line break (which none of them keeps).
std::vector<std::string_view> SplitLines(std::string_view text);

// The narrowest terminal a frame fits in: its two bars and one column of text.
inline constexpr std::size_t kNarrowestFrame = 3;

// The lines of a framed box for a terminal columns wide: a rule, the text's lines, a rule.
// Each line of the text stands between '|' and '|'. A line wider than the frame is cut, at the
// last run of spaces that fits (the spaces stay at the end of the piece) or else at the
// frame's edge, and each piece but the last ends in '\' instead of '|'. The frame is as wide
// as the longest line and at most columns. Every character is kept: the text is the pieces
// between the bars, joined, with a line break after each '|'-ended one. On a terminal too
// narrow for a frame (fewer than kNarrowestFrame columns) there is none: the lines are the
// text's own lines, cut so into pieces of at most columns (at least one) columns each.
std::vector<std::string> FrameBox(std::string_view text, std::size_t columns);

// text wrapped at its spaces into lines of at most columns - indent columns (at least 20), each
// after indent spaces and ending in a line break; a word longer than that stands on a line of
// its own.
void WriteWrapped(std::ostream& out, std::string_view text, std::size_t indent, std::size_t columns);
