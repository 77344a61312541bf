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

std::vector<std::string> FrameBox(std::string_view text, std::size_t columns) {
    std::vector<std::string_view> lines = SplitLines(text);
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, Columns(line));
    const std::size_t inner = std::min(longest, std::max<std::size_t>(columns, 3) - 2);

    const std::string rule = "+" + std::string(inner, '-') + "+";
    std::vector<std::string> framed{rule};
    for (std::string_view line : lines) {
        while (Columns(line) > inner) {
            const std::size_t edge = OffsetOfColumn(line, inner);  // the first byte that is out
            std::size_t cut = edge;
            for (std::size_t i = edge; i > 0; --i) {
                if (line[i - 1] == ' ' && line[i] != ' ') {  // after a run of spaces
                    cut = i;
                    break;
                }
            }
            framed.push_back("|" + std::string(line.substr(0, cut)) + "\\");
            line.remove_prefix(cut);
        }
        framed.push_back("|" + std::string(line) + "|");
    }
    framed.push_back(rule);
    return framed;
}
