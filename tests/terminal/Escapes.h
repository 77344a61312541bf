#pragma once
// What the terminal front end shows, with its styling left out.

#include <string>

namespace escapes {

// text without any of its escape sequences (ESC [ ... m: bold, colours, their end).
inline std::string Without(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            i = text.find('m', i);
            if (i == std::string::npos) break;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

}  // namespace escapes
