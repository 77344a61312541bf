/*
 * Supplies the teaching text behind a button: the source a lesson shows, where a box came from,
 * and what the compiler made of the templates. A LessonFile unpacks its token and line tables on
 * first use, and its line lookups read those tables. While a click runs, ClickShown and BoxShown
 * keep the current button, box and box number in file-wide variables and put the old values back
 * when destroyed, so they must end in reverse order of their making. PathOf matches such a box
 * with the lesson's record, and LessonWords and BoxWords build phrases that are translated only
 * when Text is called.
 */
#include "vcl/Lesson.h"

#include <algorithm>
#include <cctype>

#include "vcl/StdCtrls.h"
#include "vcl/Translate.h"

namespace {

// Only the pointer is kept, so the book has to stay alive while it is set.
const LessonBook* lessons = nullptr;
// The innermost box, or null. It points into a BoxShown object, whose destructor takes it back.
const BoxOrigin* showing = nullptr;
const TButton* clickButton = nullptr;
// Boxes numbered so far in the current click; the first one gets 1.
int clickCount = 0;

}  // namespace

// ---- LessonFile ----

const LessonTables& LessonFile::Unpacked() const noexcept {
    if (unpacked_) return tables_;
    // Set before the work, so that a file whose tables do not fit is given up once and stays
    // empty.
    unpacked_ = true;
    // The code below writes by index and never grows the tables, so their sizes must match
    // beforehand: one slot for each packed token, and as many token indices as line starts.
    if (tables_.tokens.size() != packed_.size() || tables_.lineStarts.size() != LessonLineTableSize(text) ||
        tables_.lineTokens.size() != tables_.lineStarts.size()) {
        tables_ = {};
        return tables_;
    }
    // at is the offset in the text, token the next token slot and line the next line entry. All
    // three only move forward.
    std::size_t at = 0;
    std::size_t token = 0;
    std::size_t line = 0;
    // Records where a line starts and the index of its first token. The test keeps the writes
    // inside the tables.
    auto startLine = [&](std::size_t where) {
        if (line == tables_.lineStarts.size()) return;
        tables_.lineStarts[line] = static_cast<std::uint32_t>(where);
        tables_.lineTokens[line] = static_cast<std::uint32_t>(token);
        ++line;
    };
    startLine(0);
    // Line ends are not among the packed tokens, so they are stepped over here, each starting a
    // new line. A blank line gets the same token index as the line after it and so has no tokens.
    auto endLines = [&] {
        while (at < text.size() && text[at] == '\n') startLine(++at);
    };
    // The top 4 bits hold the kind and the low 12 the length: 0x2005 is kind 2, 5 characters long.
    // Offsets are not stored, so a token starts where the one before it ended, after any line
    // ends.
    for (std::uint16_t packed : packed_) {
        endLines();
        // A token never holds a line end: a length beyond its line is cut at the line's end.
        std::size_t length = std::min<std::size_t>(packed & 0x0fffu, std::min(text.find('\n', at), text.size()) - at);
        tables_.tokens[token++] = {static_cast<TokenKind>(packed >> 12), static_cast<std::uint32_t>(at),
                                   static_cast<std::uint32_t>(length)};
        at += length;
    }
    // Takes the line ends after the last token. The table closes with the text's size: "ab\ncd\n"
    // gives starts 0, 3 and 6 from this call, and "ab\ncd" gives 0, 3 and 5 through the step
    // below.
    endLines();
    // A last line without its line end.
    if (text.empty() || text.back() != '\n') startLine(text.size());
    // The tokens must cover the whole text, spaces included, and every line entry must be filled.
    // Otherwise all the tables are dropped together, so that no caller works with half of them.
    if (at != text.size() || line != tables_.lineStarts.size()) tables_ = {};
    return tables_;
}

std::span<const LessonToken> LessonFile::Tokens() const noexcept { return Unpacked().tokens; }

std::span<const std::uint32_t> LessonFile::LineStarts() const noexcept { return Unpacked().lineStarts; }

std::span<const std::uint32_t> LessonFile::LineTokens() const noexcept { return Unpacked().lineTokens; }

unsigned LessonFile::LineCount() const noexcept {
    const auto starts = LineStarts();
    // The last entry is the end of the text, not a line: starts 0, 3 and 6 are two lines.
    return starts.empty() ? 0 : static_cast<unsigned>(starts.size() - 1);
}

std::string_view LessonFile::Line(unsigned n) const noexcept {
    // Lines count from 1. Zero, a line past the end, and tables that did not unpack give an empty
    // view.
    if (n == 0 || n > LineCount()) return {};
    const auto starts = LineStarts();
    std::string_view line = text.substr(starts[n - 1], starts[n] - starts[n - 1]);
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

std::span<const LessonToken> LessonFile::LineTokensOf(unsigned n) const noexcept {
    if (n == 0 || n > LineCount()) return {};
    const auto lines = LineTokens();
    return Tokens().subspan(lines[n - 1], lines[n] - lines[n - 1]);
}

bool LessonFile::Names(std::string_view compiledName) const noexcept {
    // The compiler may give a longer path than the lesson's name, so only the end is compared, and
    // it must begin at a whole path part: src/Main.cpp names /build/src/Main.cpp but not
    // /build/othersrc/Main.cpp. An empty name would match the end of any path, hence its own test.
    if (name.empty() || !compiledName.ends_with(name)) return false;
    std::size_t before = compiledName.size() - name.size();
    return before == 0 || compiledName[before - 1] == '/';
}

// ---- LessonSection, Lesson, LessonBook ----

bool LessonSection::Holds(std::string_view compiledName, unsigned line) const noexcept {
    // Both first and last belong to the section.
    return file != nullptr && file->Names(compiledName) && line >= first && line <= last;
}

const LessonSection* Lesson::Find(std::string_view compiledName, unsigned line) const noexcept {
    // Where sections overlap, the first in the list wins.
    auto found = std::find_if(sections.begin(), sections.end(), [&](const LessonSection& s) {
        return s.Holds(compiledName, line);
    });
    return found != sections.end() ? &*found : nullptr;
}

const LessonBoxPath* Lesson::PathOf(const BoxOrigin& box) const noexcept {
    // Box numbers start at 1, so box 3 is boxes[2]. Without the first test a 0 would wrap round in
    // the subtraction below.
    if (box.index < 1 || static_cast<std::size_t>(box.index) > boxes.size()) return nullptr;
    const LessonBoxPath& path = boxes[static_cast<std::size_t>(box.index) - 1];
    const LessonPlace shown = path.Shown();
    // The number alone is not enough: if a run shows its boxes in another order than the lesson
    // has them, the index lands on another box's path. Comparing file and line as well turns that
    // into null.
    if (shown.file == nullptr || !shown.file->Names(box.file) || shown.line != box.line) return nullptr;
    return &path;
}

// Null means there is no such note. LessonWords then leaves out the button's heading, or shows a
// try's id in place of its note.
const char* LessonBook::Note(std::string_view key) const noexcept {
    auto found = std::find_if(notes.begin(), notes.end(), [&](const LessonNote& note) { return note.key == key; });
    return found != notes.end() ? found->text : nullptr;
}

const Lesson* LessonBook::For(std::string_view button) const noexcept {
    auto found = std::find_if(lessons.begin(), lessons.end(),
                              [&](const Lesson& lesson) { return lesson.button == button; });
    return found != lessons.end() ? &*found : nullptr;
}

const LessonFile* LessonBook::File(std::string_view compiledName) const noexcept {
    auto found = std::find_if(files.begin(), files.end(),
                              [&](const LessonFile& file) { return file.Names(compiledName); });
    return found != files.end() ? &*found : nullptr;
}

void SetApplicationLessons(const LessonBook* book) noexcept { lessons = book; }

const LessonBook* ApplicationLessons() noexcept { return lessons; }

const Lesson* LessonFor(const TButton& button) noexcept {
    return lessons != nullptr ? lessons->For(button.Name().str()) : nullptr;
}

// ---- where boxes come from ----

const BoxOrigin* ShowingBox() noexcept { return showing; }

// Numbers the box within its click and makes it the current one. showing then points into this
// object, which therefore has to stay where it is until its destructor runs.
BoxShown::BoxShown(const TSourceLocation& where) noexcept
    : origin_{where.file_name(), static_cast<unsigned>(where.line()), where.function_name(), clickButton,
              ++clickCount},
      previous_(showing) {
    showing = &origin_;
}

// The outer box becomes current again, but the number is not given back: the click's next box gets
// a new one.
BoxShown::~BoxShown() { showing = previous_; }

// Saves the outer click's state before starting its own count. If a handler has shown 2 boxes and
// then sets off another button's click, that click's boxes start at 1, and once it is over the
// outer handler's next box is number 3.
ClickShown::ClickShown(const TButton& button) noexcept
    : previousButton_(clickButton), previousCount_(clickCount) {
    clickButton = &button;
    clickCount = 0;
}

ClickShown::~ClickShown() {
    clickButton = previousButton_;
    clickCount = previousCount_;
}

// ---- the compiler's names ----

namespace {

// The cast is needed because isalnum is undefined for negative values, which a char outside ASCII
// can have.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// text cut at each separator that stands outside brackets of any kind.
std::vector<std::string_view> SplitOutside(std::string_view text, char separator) {
    // With a comma as separator, "K = int, V = std::pair<int, int>" gives two parts, since the
    // comma inside the pair is at depth 1. Empty text gives one empty part.
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<' || c == '(' || c == '[') ++depth;
        else if (c == '>' || c == ')' || c == ']') --depth;
        else if (c == separator && depth == 0) {
            parts.push_back(Trim(text.substr(begin, i - begin)));
            begin = i + 1;
        }
    }
    parts.push_back(Trim(text.substr(begin)));
    return parts;
}

// Both are views into the name given to InstantiationSpelling and must not outlive it.
struct Binding {
    std::string_view parameter;
    std::string_view argument;
};

// name with each whole word that is a parameter's name, inside angle brackets, replaced by its
// argument.
std::string PutArguments(std::string_view name, const std::vector<Binding>& bindings) {
    std::string out;
    // Words outside angle brackets stay, so a function that shares a parameter's name keeps its
    // own. With T = double and N = 10, TTablica<T, N>::TTablica becomes TTablica<double,
    // 10>::TTablica.
    int angles = 0;
    std::size_t i = 0;
    while (i < name.size()) {
        const char c = name[i];
        if (angles > 0 && IsWordChar(c) && (i == 0 || !IsWordChar(name[i - 1]))) {
            // The word is read to its end before it is compared, so a parameter T leaves the T of
            // TKey alone. An argument goes straight to out and is not searched for parameters
            // again.
            std::size_t end = i;
            while (end < name.size() && IsWordChar(name[end])) ++end;
            const std::string_view word = name.substr(i, end - i);
            auto bound = std::find_if(bindings.begin(), bindings.end(),
                                      [&](const Binding& b) { return b.parameter == word; });
            out += bound != bindings.end() ? bound->argument : word;
            i = end;
            continue;
        }
        if (c == '<') ++angles;
        else if (c == '>') --angles;
        out += c;
        ++i;
    }
    return out;
}

}  // namespace

// Shortens the compiler's name for an instantiated function: "T Min(T, T) [with T = int]" becomes
// "Min<int>(), T = int". Text without such a list of arguments or without a parameter list gives
// an empty string.
std::string InstantiationSpelling(std::string_view functionName) {
    std::string_view text = Trim(functionName);
    // The parameters' arguments, in brackets at the end: g++'s "[with T = int; int N = 1]",
    // clang's "[T = int, N = 1]".
    if (!text.ends_with(']')) return {};
    const std::size_t open = text.rfind(" [");
    if (open == std::string_view::npos) return {};
    // The 3 characters left out are the space, the opening bracket and the closing one.
    std::string_view list = text.substr(open + 2, text.size() - open - 3);
    // The word "with" decides the separator: semicolons after it, commas without it.
    const bool gnu = list.starts_with("with ");
    if (gnu) list.remove_prefix(5);
    std::vector<Binding> bindings;
    for (std::string_view part : SplitOutside(list, gnu ? ';' : ',')) {
        const std::size_t equals = part.find(" = ");
        if (equals == std::string_view::npos) return {};
        std::string_view parameter = Trim(part.substr(0, equals));
        // g++ gives a constant parameter with its type: "int STALA".
        std::size_t start = parameter.size();
        while (start > 0 && IsWordChar(parameter[start - 1])) --start;
        // Of "int N = 10" this keeps N and 10; equals + 3 steps over the equals sign and the
        // spaces around it.
        bindings.push_back({parameter.substr(start), Trim(part.substr(equals + 3))});
    }
    if (bindings.empty()) return {};

    // The qualified name: before the parameter list, after the return type.
    std::string_view head = text.substr(0, open);
    // Searched from the end, for the bracket that matches the last closing one. Brackets within
    // the list are counted out, so Run(void (*)(int)) is cut right after Run, and a const behind
    // the list is passed over.
    int depth = 0;
    std::size_t params = std::string_view::npos;
    for (std::size_t i = head.size(); i-- > 0;) {
        if (head[i] == ')') ++depth;
        else if (head[i] == '(' && --depth == 0) {
            params = i;
            break;
        }
    }
    if (params == std::string_view::npos) return {};
    std::string_view name = head.substr(0, params);
    // From the end again, the first space, & or * outside brackets marks the end of the return
    // type: "T Min" leaves Min. The space in TTablica<T, N> is at depth 1 and does not cut, and a
    // constructor, having no return type, keeps its whole name.
    depth = 0;
    for (std::size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == '>' || c == ')') ++depth;
        else if (c == '<' || c == '(') --depth;
        else if (depth == 0 && (c == ' ' || c == '&' || c == '*')) {
            name.remove_prefix(i + 1);
            break;
        }
    }

    std::string spelled = PutArguments(name, bindings);
    // A function template's own parameters are not in its name: they follow it.
    const std::size_t scope = spelled.rfind("::");
    // A < before the last :: means that the class carries the arguments and PutArguments has
    // filled them in. Otherwise they are added here, turning Min into Min<int>.
    const bool inClassTemplate = scope != std::string::npos && spelled.find('<') < scope;
    if (!inClassTemplate) {
        spelled += '<';
        for (std::size_t i = 0; i < bindings.size(); ++i)
            spelled += std::string(i > 0 ? ", " : "") + std::string(bindings[i].argument);
        spelled += '>';
    }
    spelled += "()";
    for (const Binding& binding : bindings)
        spelled += ", " + std::string(binding.parameter) + " = " + std::string(binding.argument);
    return spelled;
}

// ---- the lesson's own words ----

std::string LessonPhrase::Text() const { return Substitute(Tr(message), arguments); }

namespace {

std::string Joined(std::span<const std::string_view> names) {
    std::string text;
    for (std::string_view name : names) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

// A place without a file gives an empty string, so callers can ask before they test for one.
std::string FileOf(const LessonPlace& place) {
    return place.file != nullptr ? std::string(place.file->name) : std::string();
}

}  // namespace

std::vector<LessonPhrase> DescribeInstance(const LessonInstance& instance) {
    // The phrases come in a fixed order: what the instance was made from, its arguments, a default
    // filled in, who asked for it, and its members. A part without data is left out. The messages
    // stay untranslated here, since Text passes them to Tr.
    std::vector<LessonPhrase> phrases;
    const std::string file = FileOf(instance.pattern);
    const std::string line = std::to_string(instance.pattern.line);
    if (instance.pattern.file == nullptr) {
        // A template of the standard library, whose code the lesson does not hold.
        switch (instance.from) {
            case MadeFrom::Primary:
            case MadeFrom::Partial:
                phrases.push_back({N_("made from a class template of the standard library"), {}});
                break;
            case MadeFrom::Full:
                phrases.push_back({N_("a full specialisation the standard library writes out"), {}});
                break;
            case MadeFrom::Function:
                phrases.push_back({N_("made from a function template of the standard library"), {}});
                break;
        }
    } else {
        switch (instance.from) {
            case MadeFrom::Primary:
                // TRANSLATORS: %1 is a file, %2 a line's number.
                phrases.push_back({N_("made from the primary template, %1 line %2"), {file, line}});
                break;
            case MadeFrom::Partial:
                // TRANSLATORS: %1 is a file, %2 a line's number.
                phrases.push_back({N_("made from the partial specialisation, %1 line %2"), {file, line}});
                break;
            case MadeFrom::Full:
                // TRANSLATORS: %1 is a file, %2 a line's number.
                phrases.push_back(
                    {N_("the full specialisation written out at %1 line %2: nothing left to instantiate"),
                     {file, line}});
                break;
            case MadeFrom::Function:
                // TRANSLATORS: %1 is a file, %2 a line's number.
                phrases.push_back({N_("made from the function template, %1 line %2"), {file, line}});
                break;
        }
    }
    const std::string arguments(instance.arguments);
    if (!instance.deducedFrom.empty() && instance.from == MadeFrom::Function) {
        // TRANSLATORS: %1 is "T = int", %2 the types of the call's arguments, "int, int".
        phrases.push_back({N_("%1, deduced from the arguments' types (%2)"),
                           {arguments, std::string(instance.deducedFrom)}});
    } else if (!instance.deducedFrom.empty()) {
        // TRANSLATORS: %1 is "T1 = int, T2 = AnsiString", %2 the types of the constructor's
        // arguments, "int, AnsiString".
        phrases.push_back({N_("%1, deduced from the constructor's arguments (%2)"),
                           {arguments, std::string(instance.deducedFrom)}});
    } else if (!arguments.empty()) {
        // TRANSLATORS: %1 is "T1 = int, T2 = float".
        phrases.push_back({N_("arguments: %1"), {arguments}});
    }
    // A function's written name is left to LessonWords, and where arguments were deduced the
    // missing ones came from the constructor call, not from a default.
    if (!instance.written.empty() && instance.from != MadeFrom::Function && instance.deducedFrom.empty())
        // TRANSLATORS: %1 is "TKlasaDomyslna<int>", %2 "TKlasaDomyslna<int, int>".
        phrases.push_back({N_("%1 is %2: the default argument filled in"),
                           {std::string(instance.written), std::string(instance.name)}});
    // An instance that needed this one takes precedence over the demonstration. With neither that
    // nor a file for the use, nothing is said.
    const std::string useLine = std::to_string(instance.use.line);
    if (!instance.neededBy.empty())
        // TRANSLATORS: %1 is an instance, "Pow3<7>"; %2 a file, %3 a line's number.
        phrases.push_back({N_("asked for by %1, %2 line %3"),
                           {std::string(instance.neededBy), FileOf(instance.use), useLine}});
    else if (instance.use.file != nullptr)
        // TRANSLATORS: %1 is a file, %2 a line's number.
        phrases.push_back({N_("asked for by the demonstration, %1 line %2"), {FileOf(instance.use), useLine}});
    if (!instance.made.empty())
        // TRANSLATORS: %1 is a list of members, "SetB(float), ToString()".
        phrases.push_back({N_("members made: %1"), {Joined(instance.made)}});
    if (!instance.notMade.empty())
        // TRANSLATORS: %1 is a list of members, "SetB(AnsiString)".
        phrases.push_back({N_("never made, as nothing uses them: %1"), {Joined(instance.notMade)}});
    return phrases;
}

namespace {

// The text travels as an argument of a bare "%1", so code and compiler messages are not themselves
// passed to Tr as the message.
LessonPhrase Verbatim(std::string_view text) { return {"%1", {std::string(text)}}; }

// Each line of text, as lines of kind.
void AddLines(std::vector<LessonLine>& lines, LessonLine::Kind kind, std::string_view text) {
    std::size_t begin = 0;
    // The test is <= so that empty text still gives one empty line, as does a line end at the very
    // end. After the last piece begin is past the size and the loop stops.
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back({kind, Verbatim(text.substr(begin, end - begin)), {}});
        begin = end + 1;
    }
}

}  // namespace

std::vector<LessonLine> LessonWords(const Lesson& lesson, const LessonBook& book) {
    using Kind = LessonLine::Kind;
    // Up to three parts: the button's note, the instances and the tries. Each heading is added
    // only when its part has something to show.
    std::vector<LessonLine> lines;
    if (const char* note = book.Note(lesson.button)) {
        lines.push_back({Kind::Heading, {N_("About this button"), {}}, {}});
        lines.push_back({Kind::Text, {note, {}}, {}});
    }
    if (!lesson.instances.empty()) {
        lines.push_back({Kind::Heading, {N_("What the compiler made"), {}}, {}});
        for (const LessonInstance& instance : lesson.instances) {
            const std::string name(instance.name);
            if (!instance.written.empty() && instance.from == MadeFrom::Function)
                // TRANSLATORS: %1 is the instance, "Min<int>"; %2 the name as written, "Min".
                lines.push_back({Kind::Item, {N_("%1, called as %2"), {name, std::string(instance.written)}},
                                 instance.pattern});
            else
                lines.push_back({Kind::Item, Verbatim(name), instance.pattern});
            for (LessonPhrase& phrase : DescribeInstance(instance))
                lines.push_back({Kind::Detail, std::move(phrase), {}});
        }
    }
    if (!lesson.tries.empty()) {
        // TRANSLATORS: %1 is the compiler, "g++ (Debian 12.2.0-14) 12.2.0".
        lines.push_back({Kind::Heading, {N_("Try this: what %1 says"), {std::string(book.compiler)}}, {}});
        for (const LessonTry& attempt : lesson.tries) {
            const char* note = book.Note(attempt.id);
            // Without a note the id stands in, so that the try still has an item line above its
            // details.
            lines.push_back({Kind::Item, note != nullptr ? LessonPhrase{note, {}} : Verbatim(attempt.id), {}});
            if (attempt.flags.empty())
                lines.push_back({Kind::Detail, {N_("Wrong:"), {}}, {}});
            else
                // TRANSLATORS: %1 is a compiler's option, "-pedantic-errors".
                lines.push_back({Kind::Detail, {N_("Wrong, with %1:"), {std::string(attempt.flags)}}, {}});
            AddLines(lines, Kind::Code, attempt.wrong);
            lines.push_back({Kind::Detail, {N_("The compiler says:"), {}}, {}});
            AddLines(lines, Kind::Error, attempt.errors);
            lines.push_back({Kind::Detail, {N_("Corrected:"), {}}, {}});
            AddLines(lines, Kind::Code, attempt.right);
            for (const LessonInstance& made : attempt.made)
                // TRANSLATORS: %1 is a class, "TKlasa2<int, AnsiString>"; %2 "T1 = int, T2 =
                // AnsiString"; %3 the types of the constructor's arguments, "int, AnsiString".
                lines.push_back({Kind::Detail,
                                 {N_("The compiler makes it a %1: %2, deduced from the constructor's arguments (%3)."),
                                  {std::string(made.name), std::string(made.arguments), std::string(made.deducedFrom)}},
                                 made.pattern});
        }
    }
    return lines;
}

std::vector<LessonLine> BoxWords(const LessonBoxPath& path) {
    std::vector<LessonLine> lines;
    // Each call on the way to the box gives one line of code, without its indentation but with its
    // place. A call without a file gives an empty line, so lines and calls stay in step.
    for (const LessonPlace& call : path.calls) {
        std::string_view code = call.file != nullptr ? call.file->Line(call.line) : std::string_view();
        while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) code.remove_prefix(1);
        lines.push_back({LessonLine::Kind::Code, Verbatim(code), call});
    }
    if (!path.instantiation.empty())
        // TRANSLATORS: %1 is an instantiation, "TTablica<double, 10>::TTablica(), T = double".
        lines.push_back({LessonLine::Kind::Detail, {N_("in %1"), {std::string(path.instantiation)}}, {}});
    return lines;
}
