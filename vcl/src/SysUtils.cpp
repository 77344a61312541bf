#include "vcl/SysUtils.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

// Read once, on first use. On Linux the regional settings are the process's environment, which
// only the process itself can change after it starts: a desktop's change of settings reaches
// programs started after it, never a running one, so there is nothing to read again.
std::atomic<char>& Separator() noexcept {
    static std::atomic<char> separator{vcl::ReadDecimalSeparator()};
    return separator;
}

}  // namespace

// Reads the separator through a locale object of its own, so the process's C locale (and with
// it every printf and strtod) stays as it is. Falls back to "." when the settings name no
// locale, name one that is not installed, or give a separator wider than one byte.
char vcl::ReadDecimalSeparator() noexcept {
    const char* name = NumericLocaleName();
    if (name == nullptr) return '.';
    locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    char separator = (radix != nullptr && std::strlen(radix) == 1) ? radix[0] : '.';
    freelocale(locale);
    return separator;
}

char DecimalSeparator() noexcept { return Separator().load(std::memory_order_relaxed); }

void SetDecimalSeparator(char separator) noexcept {
    Separator().store(separator, std::memory_order_relaxed);
}
