#pragma once
// Reads boxes back from what the terminal front end shows in its terminal layout: the framed
// lines of each box and its text put back together from them, so that the tests and the fuzz
// target can check that a box fits the terminal and keeps every character of its text.

#include <string>
#include <string_view>
#include <vector>

namespace framed {

// The text of a box's framed lines (a rule, the pieces, the rule): the pieces between the
// bars joined, with a line break after each piece that ends in '|', but the last. A line that
// is not framed so is left out and named in problem.
inline std::string Unframe(const std::vector<std::string>& lines, std::string& problem) {
    std::string text;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() < 2 || line.front() != '|' || (line.back() != '|' && line.back() != '\\')) {
            problem += "not a framed line: \"" + line + "\"\n";
            continue;
        }
        text += line.substr(1, line.size() - 2);
        if (line.back() == '|' && i + 2 < lines.size()) text += '\n';
    }
    return text;
}

struct Box {
    std::string caption;              // its line
    std::vector<std::string> framed;  // the rule, the pieces, the rule; unframed, the pieces
    std::string prompt;               // the line under the frame
    std::string text;  // unframed, the pieces joined with nothing between them
    std::string problem;  // empty when the box is whole and every line framed
    // Shown without a frame, as on a terminal too narrow for one: the text's lines in pieces,
    // which do not tell a line's end from a cut.
    bool unframed = false;
};

// Every box with caption (its line, as "[Szablony]") in shown, bold and carriage returns left
// out: the caption's line, a rule, the pieces up to the same rule again, then the line of
// "(Enter closes the box)". A box with no rule under its caption is taken as unframed: its
// pieces are the lines up to that of "(Enter closes the box)".
inline std::vector<Box> Boxes(std::string_view shown, std::string_view caption) {
    std::string plain;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown.substr(i, 4) == "\x1b[1m" || shown.substr(i, 4) == "\x1b[0m") {
            i += 3;
        } else if (shown[i] != '\r') {
            plain += shown[i];
        }
    }
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= plain.size();) {
        std::size_t end = plain.find('\n', start);
        if (end == std::string::npos) end = plain.size();
        lines.push_back(plain.substr(start, end - start));
        start = end + 1;
    }

    std::vector<Box> boxes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != caption) continue;
        Box box;
        box.caption = lines[i];
        const std::string rule = i + 1 < lines.size() ? lines[i + 1] : "";
        std::size_t next = i + 1;
        if (rule.size() < 2 || rule.front() != '+' || rule.back() != '+' ||
            rule.find_first_not_of('-', 1) != rule.size() - 1) {
            box.unframed = true;
            while (next < lines.size() && lines[next].rfind("(Enter closes the box)", 0) != 0) {
                box.framed.push_back(lines[next]);
                box.text += lines[next++];
            }
        } else {
            do box.framed.push_back(lines[next++]);
            while (next < lines.size() && lines[next] != rule);
            if (next == lines.size()) {
                box.problem = "no rule under the text\n";
            } else {
                box.framed.push_back(lines[next++]);
                box.text = Unframe(box.framed, box.problem);
            }
        }
        if (next < lines.size() && lines[next].rfind("(Enter closes the box)", 0) == 0)
            box.prompt = lines[next];
        else if (box.problem.empty())
            box.problem = "no prompt under the box\n";
        boxes.push_back(std::move(box));
        i = next;
    }
    return boxes;
}

}  // namespace framed
