// Prints the designed window (tests/support/DesignedWindow.h) as JSON, for the test scripts
// that are not C++: the caption, the controls in creation order, and each button's box texts.

#include <cstdio>
#include <string>

#include "DesignedWindow.h"

namespace {

// Returns the text as a complete JSON string, quotes included, so callers print it with a bare %s.
// Bytes from 0x20 up, other than the quote and backslash, pass unchanged, which keeps UTF-8
// sequences whole.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    // Unsigned, because a negative char would pass the test below 0x20 and be escaped as a control
    // character.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

int main() {
    std::printf("{\"caption\": %s, \"controls\": [", Quoted(designed::kCaption).c_str());
    // Empty before the first item and a comma after it, since JSON allows no trailing comma.
    const char* separator = "";
    for (const designed::Control& c : designed::kControls) {
        // The temporary strings live until printf returns, so their c_str() pointers stay valid.
        std::printf("%s{\"name\": %s, \"button\": %s, \"caption\": %s, \"tabOrder\": %d}", separator,
                    Quoted(c.name).c_str(), c.button ? "true" : "false", Quoted(c.caption).c_str(), c.tabOrder);
        separator = ", ";
    }
    std::printf("], \"boxes\": {");
    // Reset, or the object would open with a comma left from the controls.
    separator = "";
    for (const designed::ButtonTexts& b : designed::Buttons()) {
        std::printf("%s%s: [", separator, Quoted(b.button).c_str());
        const char* comma = "";
        for (const std::string& text : b.texts) {
            std::printf("%s%s", comma, Quoted(text).c_str());
            comma = ", ";
        }
        std::printf("]");
        separator = ", ";
    }
    std::printf("}}\n");
    return 0;
}
