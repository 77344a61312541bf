#pragma once
// UTF-8, the encoding of every text the library holds.

#include <string>
#include <string_view>

namespace vcl {

// Appends code in UTF-8; false (and nothing appended) when code is no character: a surrogate
// half or beyond U+10FFFF.
bool AppendUtf8(std::string& text, char32_t code);

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or codes beyond U+10FFFF).
bool IsUtf8(std::string_view text) noexcept;

}  // namespace vcl
