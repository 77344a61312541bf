/*
 * Lays out a lesson as terminal text: numbered code, worded lines, and the origin of a message
 * box. Both WriteSectionLines and WriteBoxOrigin print source through WriteCode, which asks
 * TokenColour for each token's escape sequence and leaves the line open, so the caller adds the
 * newline. Positions are offsets into the lesson file's whole text, which lines and tokens share.
 * Nothing is kept between calls; everything goes straight to the stream given.
 */
#include "LessonText.h"

#include <algorithm>
#include <ostream>

#include "BoxFrame.h"

#include "vcl/Translate.h"

namespace {

// Clears bold as well as colour, so one reset serves every token kind.
constexpr std::string_view kNormal = "\x1b[0m";

// Counting the carriage return as blank means a trimmed line also loses one left at its end.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string_view TokenColour(TokenKind kind) noexcept {
    // The eight basic colours, which every colour terminal has and its user has chosen.
    switch (kind) {
        case TokenKind::Keyword: return "\x1b[34m";       // blue
        case TokenKind::Type: return "\x1b[36m";          // cyan
        case TokenKind::Name: return "\x1b[1m";           // bold
        case TokenKind::String: return "\x1b[33m";        // yellow
        case TokenKind::Number: return "\x1b[31m";        // red
        case TokenKind::Comment: return "\x1b[32m";       // green
        case TokenKind::Preprocessor: return "\x1b[35m";  // magenta
        case TokenKind::Plain:
        case TokenKind::Operator: break;
    }
    // The empty result also tells WriteCode that no reset is needed after the token.
    return {};
}

void WriteCode(std::ostream& out, const LessonFile& file, unsigned n, bool colour, bool trimmed) {
    std::string_view line = file.Line(n);
    // An empty view need not point into file.text, so the pointer subtraction below is kept to
    // lines with characters.
    if (line.empty()) return;
    // The part of the file's text to write.
    std::size_t begin = static_cast<std::size_t>(line.data() - file.text.data());
    std::size_t end = begin + line.size();
    // Only the offsets move, so token positions still match; on a line of blanks begin meets end
    // and nothing is written.
    if (trimmed) {
        while (begin < end && IsBlank(file.text[begin])) ++begin;
        while (end > begin && IsBlank(file.text[end - 1])) --end;
    }
    if (!colour) {
        out << file.text.substr(begin, end - begin);
        return;
    }
    // Each token is clipped to the part wanted: one at 10 of length 8, with end at 15, writes 10
    // up to 15. Only text inside tokens is written here, so the output equals the plain one only
    // when the tokens cover the whole line, blanks included.
    for (const LessonToken& token : file.LineTokensOf(n)) {
        std::size_t from = std::max<std::size_t>(token.begin, begin);
        std::size_t to = std::min<std::size_t>(token.begin + token.length, end);
        if (from >= to) continue;
        std::string_view start = TokenColour(token.kind);
        out << start << file.text.substr(from, to - from);
        if (!start.empty()) out << kNormal;
    }
}

std::string SectionTitle(const LessonSection& section) {
    std::string title = std::string(section.file->name) + ":" + std::to_string(section.first);
    if (section.last != section.first) title += "-" + std::to_string(section.last);
    return title;
}

void WriteSectionLines(std::ostream& out, const LessonSection& section, bool colour) {
    const std::size_t width = std::to_string(section.last).size();
    for (unsigned n = section.first; n <= section.last; ++n) {
        std::string number = std::to_string(n);
        out << "  " << std::string(width - number.size(), ' ') << number;
        if (!section.file->Line(n).empty()) out << "  ";  // an empty line ends in no blanks
        WriteCode(out, *section.file, n, colour);
        out << '\n';
    }
}

namespace {

// The place brings its own trailing space, since the bracket is joined on directly.
std::string Numbered(std::string place, const LessonBox& box) {
    const std::string index = std::to_string(box.index);
    if (box.count == 0) return place + "(" + index + ")";
    // TRANSLATORS: the box's number among the click's boxes, "(2 of 5)".
    return place + Substitute(Tr("(%1 of %2)"), {index, std::to_string(box.count)});
}

}  // namespace

void WriteLessonLines(std::ostream& out, const std::vector<LessonLine>& lines, std::size_t columns,
                      std::string_view bold, std::string_view normal) {
    using Kind = LessonLine::Kind;
    for (const LessonLine& line : lines) {
        const std::string text = line.words.Text();
        switch (line.kind) {
            case Kind::Heading: out << '\n' << bold << text << normal << '\n'; break;
            case Kind::Text: WriteWrapped(out, text, 2, columns); break;
            case Kind::Item: WriteWrapped(out, text, 2, columns); break;
            case Kind::Detail: WriteWrapped(out, text, 4, columns); break;
            case Kind::Code:
            case Kind::Error: out << "      " << text << '\n'; break;
        }
    }
}

void WriteBoxOrigin(std::ostream& out, const LessonBox& box, std::size_t columns, bool colour) {
    if (box.path == nullptr) {
        // With neither a path nor a known file, origin is dereferenced, so such a box must have it
        // set.
        const std::string file = box.shown.file != nullptr ? std::string(box.shown.file->name) : box.origin->file;
        out << Numbered(file + ":" + std::to_string(box.shown.line) + " ", box) << '\n';
        if (box.shown.file != nullptr) {
            WriteCode(out, *box.shown.file, box.shown.line, colour, true);
            out << '\n';
        }
        return;
    }
    bool first = true;
    for (const LessonLine& line : BoxWords(*box.path)) {
        // Words without a place leave first as it is, so the box's number still goes to the first
        // line that has one.
        if (line.link.file == nullptr) {
            WriteWrapped(out, line.words.Text(), 0, columns);
            continue;
        }
        const std::string place = std::string(line.link.file->name) + ":" + std::to_string(line.link.line);
        out << (first ? Numbered(place + " ", box) : "-> " + place) << '\n';
        WriteCode(out, *line.link.file, line.link.line, colour, true);
        out << '\n';
        first = false;
    }
}
