#include "BoxFrame.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <ostream>
#include <utility>

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The character that starts at text[at], decoded from UTF-8, and its length in bytes; a byte
// that starts no well-formed character is taken alone, as U+FFFD.
std::pair<char32_t, std::size_t> CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return {U'\uFFFD', 1};
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuationByte(text[at + i])) return {U'\uFFFD', 1};
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    return {code, length};
}

// The columns a terminal gives the character: two for a wide one (most of Chinese, Japanese
// and Korean, many emoji), none for a combining mark, by the C library's tables for UTF-8,
// whatever locale the program runs in; one for what those tables do not say.
std::size_t CharacterColumns(char32_t code) {
    if (code < 0x7F) return 1;
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) return 1;
    const locale_t before = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(code));
    uselocale(before);
    return width < 0 ? 1 : static_cast<std::size_t>(width);
}

// The offset of the end of text's longest start at most columns wide (its characters of no
// width included); text.size() when the whole fits.
std::size_t OffsetOfColumn(std::string_view text, std::size_t columns) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto [code, length] = CharacterAt(text, i);
        seen += CharacterColumns(code);
        if (seen > columns) return i;
        i += length;
    }
    return text.size();
}

}  // namespace

std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto [code, length] = CharacterAt(text, i);
        columns += CharacterColumns(code);
        i += length;
    }
    return columns;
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
        // The first byte that is out; a character wider than the whole width goes alone.
        std::size_t edge = OffsetOfColumn(line, width);
        if (edge == 0) edge = CharacterAt(line, 0).second;
        if (edge == line.size()) break;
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

void WriteWrapped(std::ostream& out, std::string_view text, std::size_t indent, std::size_t columns) {
    const std::size_t width = columns > indent + 20 ? columns - indent : 20;
    std::string line;
    auto flush = [&] {
        out << std::string(indent, ' ') << line << '\n';
        line.clear();
    };
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(' ', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(begin, end - begin);
        if (!line.empty() && Columns(line) + 1 + Columns(word) > width) flush();
        if (!line.empty()) line += ' ';
        line += word;
        begin = end + 1;
    }
    if (!line.empty()) flush();
}
