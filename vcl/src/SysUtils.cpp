#include "vcl/SysUtils.h"

#ifndef __EMSCRIPTEN__
#include <iconv.h>
#endif
#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "vcl/NumberText.h"

// ---- Number text ----

AnsiString IntToStr(int value) {
    char text[12];
    return AnsiString(std::string_view(text, vcl::FormatInt(value, text)));
}

AnsiString FloatToStr(double value) {
    char text[vcl::kMaxFloatText];
    return AnsiString(std::string_view(text, vcl::FormatFloat(value, DecimalSeparator(), text)));
}

// ---- Exceptions ----

AnsiString ExceptionText(const std::exception& exception) {
    if (dynamic_cast<const std::bad_alloc*>(&exception) != nullptr) return "Out of memory";
    return exception.what();
}

// ---- The decimal separator ----

namespace {

// The locale name the user's settings give for numbers: LC_ALL, then LC_NUMERIC, then LANG.
const char* NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return nullptr;
}

// text, in the character set named codeset, in UTF-8, as the program's texts are; nothing when
// it does not convert.
std::optional<std::string> InUtf8(std::string_view text, const char* codeset) {
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0) return std::string(text);
#ifdef __EMSCRIPTEN__
    // The page's C library has no legacy character sets (its separator comes from the
    // browser's language), and its converter's tables would double the page's size.
    return std::nullopt;
#else
    iconv_t convert = iconv_open("UTF-8", codeset);
    if (convert == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(text);
    char out[32];
    char* inAt = in.data();
    char* outAt = out;
    std::size_t inLeft = in.size(), outLeft = sizeof out;
    const bool whole = iconv(convert, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) &&
                       iconv(convert, nullptr, nullptr, &outAt, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(convert);
    if (!whole) return std::nullopt;
    return std::string(out, static_cast<std::size_t>(outAt - out));
#endif
}

// Read once, on first use. On Linux the regional settings are the process's environment, which
// only the process itself can change after it starts: a desktop's change of settings reaches
// programs started after it, never a running one, so there is nothing to read again.
std::atomic<char>& Separator() noexcept {
    static std::atomic<char> separator{vcl::ReadDecimalSeparator()};
    return separator;
}

}  // namespace

// Reads the separator through a locale object of its own, so the process's C locale (and with
// it every printf and strtod) stays as it is. The locale gives it in its own character set,
// which for a legacy one (ISO-8859-2, say) is not the UTF-8 of the program's texts: it is
// converted first. Falls back to "." when the settings name no locale, name one that is not
// installed, or give a separator that does not convert or is wider than one byte in UTF-8.
char vcl::ReadDecimalSeparator() noexcept try {
#ifdef __EMSCRIPTEN__
    // The page's C library has the C locale's numbers only, whatever its settings say: its
    // separator is always "."; the front end sets the one of the browser's language.
    return '.';
#endif
    const char* name = NumericLocaleName();
    if (name == nullptr) return '.';
    // The character set is the locale's character type's.
    const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> locale(
        newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(0)), &freelocale);
    if (locale == nullptr) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, locale.get());
    if (radix == nullptr) return '.';
    const std::optional<std::string> separator = InUtf8(radix, nl_langinfo_l(CODESET, locale.get()));
    return separator && separator->size() == 1 ? separator->front() : '.';
} catch (...) {  // no memory left to convert it
    return '.';
}

char DecimalSeparator() noexcept { return Separator().load(std::memory_order_relaxed); }

void SetDecimalSeparator(char separator) noexcept {
    Separator().store(separator, std::memory_order_relaxed);
}
