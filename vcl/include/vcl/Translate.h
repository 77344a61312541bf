#pragma once
// The program's own words (its prompts, hints, error lines and the lesson's words, never the
// demonstrations' texts) in the user's language, through gettext. The language is chosen the
// gettext way (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); a C or POSIX locale, or one that is not
// installed, keeps the English of the sources. A translation comes in the character set of
// the user's LC_CTYPE, its letters transliterated where that set lacks them. Where there is no
// gettext (a web page), every message is its English text.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The catalogues' domain: share/locale/<language>/LC_MESSAGES/szablony.mo.
inline constexpr const char* kTextDomain = "szablony";

// Takes the user's language and character set (LC_MESSAGES and LC_CTYPE only: numbers keep
// the C locale) and binds the domain to localeDir; without one, to share/locale beside the
// executable's folder (../share/locale: the build tree and an installed prefix alike), or to
// the installed place when the executable cannot be found. Harmless to call again.
void StartTranslations(const char* localeDir = nullptr);

// From now on, translations in UTF-8 whatever LC_CTYPE says: for a front end whose text is
// UTF-8 (Qt's).
void TranslateToUtf8();

// Marks msgid for the catalogue where it is kept to be translated later, through Tr.
#define N_(msgid) msgid

// msgid in the user's language, or msgid itself. The text lives as long as the process.
const char* Tr(const char* msgid) noexcept;

// text with each %1 to %9 replaced by the argument of that number; "%%" is one "%".
std::string Substitute(std::string_view text, std::initializer_list<std::string_view> arguments);
std::string Substitute(std::string_view text, std::span<const std::string> arguments);
