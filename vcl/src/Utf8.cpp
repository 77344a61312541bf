/*
 * Encodes single code points to UTF-8 and checks whole texts for well-formedness. Both functions
 * refuse surrogates and codes above 0x10FFFF, so whatever AppendUtf8 writes passes IsUtf8.
 */
#include "Utf8.h"

namespace vcl {

bool AppendUtf8(std::string& text, char32_t code) {
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    auto byte = [&](char32_t value) { text += static_cast<char>(value); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        // For U+017A, 0x17A >> 6 is 5 and the low six bits are 0x3A, giving C5 BA.
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
    return true;
}

bool IsUtf8(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int continuation = 0;
        // smallest is the lowest code that needs this length; C0 80 decodes to 0, below 0x80, and
        // is refused as overlong.
        char32_t code = 0, smallest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            continuation = 1, code = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            continuation = 2, code = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            continuation = 3, code = lead & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        // Keeps the loop below inside text: a three-byte lead with two bytes left has 2 <= 2 and
        // fails.
        if (text.size() - i <= static_cast<std::size_t>(continuation)) return false;
        for (int k = 1; k <= continuation; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += continuation + 1;
    }
    return true;
}

}  // namespace vcl
