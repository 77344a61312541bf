#include "BoxFrame.h"

#include <algorithm>

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The offset of the first byte of text's column-th column (0-based); text.size() past its end.
std::size_t OffsetOfColumn(std::string_view text, std::size_t column) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (seen == column) return i;
        ++seen;
    }
    return text.size();
}

}  // namespace

std::size_t Columns(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

namespace {

// The pieces of line at most width columns wide (width > 0): cut at the last run of spaces
// that fits, the spaces kept at the end of the piece before, or else at the edge. Every piece
// but the last is cut; a line that fits is its one piece.
std::vector<std::string_view> Pieces(std::string_view line, std::size_t width) {
    std::vector<std::string_view> pieces;
    while (Columns(line) > width) {
        const std::size_t edge = OffsetOfColumn(line, width);  // the first byte that is out
        std::size_t cut = edge;
        for (std::size_t i = edge; i > 0; --i) {
            if (line[i - 1] == ' ' && line[i] != ' ') {  // after a run of spaces
                cut = i;
                break;
            }
        }
        pieces.push_back(line.substr(0, cut));
        line.remove_prefix(cut);
    }
    pieces.push_back(line);
    return pieces;
}

}  // namespace

std::vector<std::string> FrameBox(std::string_view text, std::size_t columns) {
    std::vector<std::string_view> lines = SplitLines(text);
    std::vector<std::string> framed;
    if (columns < kNarrowestFrame) {
        for (std::string_view line : lines)
            for (std::string_view piece : Pieces(line, std::max<std::size_t>(columns, 1)))
                framed.emplace_back(piece);
        return framed;
    }
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, Columns(line));
    const std::size_t inner = std::min(longest, columns - 2);

    const std::string rule = "+" + std::string(inner, '-') + "+";
    framed.push_back(rule);
    for (std::string_view line : lines) {
        std::vector<std::string_view> pieces = Pieces(line, std::max<std::size_t>(inner, 1));
        for (std::size_t i = 0; i < pieces.size(); ++i)
            framed.push_back("|" + std::string(pieces[i]) + (i + 1 < pieces.size() ? "\\" : "|"));
    }
    framed.push_back(rule);
    return framed;
}
