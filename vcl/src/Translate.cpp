/*
 * Looks up the program's messages through gettext and fills in their numbered placeholders.
 * StartTranslations takes the locale from the environment and binds the text domain to a catalogue
 * folder, which Tr then searches. Without SZABLONY_HAVE_GETTEXT the setup functions do nothing and
 * Tr returns its argument.
 */
#include "vcl/Translate.h"

#include <clocale>
#include <vector>

#ifdef SZABLONY_HAVE_GETTEXT
#include <libintl.h>
#include <unistd.h>

#include <string>

#include "vcl/ExecutablePath.h"
#endif

namespace {

#ifdef SZABLONY_HAVE_GETTEXT
// ../share/locale from the folder of the running executable; empty when it cannot be read.
std::string LocaleDirBesideExecutable() {
    const std::string folder = ExecutableFolder();
    return folder.empty() ? folder : folder + "../share/locale";
}
#endif

}  // namespace

void StartTranslations([[maybe_unused]] const char* localeDir) {
#ifdef SZABLONY_HAVE_GETTEXT
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");  // the terminal's character set, for gettext's conversion
    std::string dir = localeDir != nullptr ? std::string(localeDir) : LocaleDirBesideExecutable();
    // An unreadable or unsearchable folder, given or derived, gives way to the built-in one.
    if (dir.empty() || access(dir.c_str(), R_OK | X_OK) != 0) dir = SZABLONY_LOCALEDIR;
    bindtextdomain(kTextDomain, dir.c_str());
#endif
}

void TranslateToUtf8() {
#ifdef SZABLONY_HAVE_GETTEXT
    bind_textdomain_codeset(kTextDomain, "UTF-8");
#endif
}

const char* Tr(const char* msgid) noexcept {
#ifdef SZABLONY_HAVE_GETTEXT
    return dgettext(kTextDomain, msgid);
#else
    return msgid;
#endif
}

std::string Substitute(std::string_view text, std::initializer_list<std::string_view> arguments) {
    // The copies give the span overload contiguous std::string objects that live until it returns.
    const std::vector<std::string> args(arguments.begin(), arguments.end());
    return Substitute(text, std::span<const std::string>(args));
}

std::string Substitute(std::string_view text, std::span<const std::string> args) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '%') {
                result += '%';
                ++i;
                continue;
            }
            // One digit only, so "%12" is argument 1 followed by "2". A number without an argument
            // stays as written: "%1 of %2" with just "3" gives "3 of %2". Inserted text is not
            // scanned again.
            if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < args.size()) {
                result += args[static_cast<std::size_t>(next - '1')];
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}
