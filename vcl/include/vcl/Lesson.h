#pragma once
// The lesson: the code behind each button, for a learner to read beside its boxes, and the
// line that shows each box, with what the compiler made of it.
//
// The program's own sources are compiled into it when it is built (it reads no files), marked
// up into tokens by a highlighter, and cut into sections: a button's handler, the
// demonstration it runs and the functions that demonstration calls, then each template
// header it uses. ShowMessage records the line it was called from, so while a box is open a
// lesson session (LessonSession.h) can say which line of which section showed it, and which box
// of its click it is.
//
// When the program is built, the compiler's own view of the demonstrations (clang's syntax
// tree, read through libclang) says more: which statement of the demonstration called down to
// each box and through which calls, which instantiation of a template each box ran in, and
// which class and function templates each demonstration made the compiler instantiate, with
// their arguments, the specialisation chosen and the members made. Beside them, a few wrong
// uses to try, each with the first error the project's compiler gives and its corrected
// form, and a note for each button in the learner's language.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/SourceLocation.h"

class TButton;
struct BoxOrigin;

// What a token is, as a highlighter sees it; each front end picks its own colours.
enum class TokenKind : std::uint8_t {
    Plain,
    Keyword,
    Type,
    Name,  // a function or class being declared
    String,
    Number,
    Comment,
    Preprocessor,
    Operator,
};

struct LessonToken {
    TokenKind kind = TokenKind::Plain;
    // Within the file's text; a token never holds a line end.
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
};

// Where a file's token places and line tables are worked out into: storage of the sizes
// LessonFile asks for, its tokens one for each packed token and each line table
// LessonLineTableSize(text) entries.
struct LessonTables {
    std::span<LessonToken> tokens;
    std::span<std::uint32_t> lineStarts;
    std::span<std::uint32_t> lineTokens;
};

// The entries of each line table for text: where each line begins, and one more for the end.
constexpr std::size_t LessonLineTableSize(std::string_view text) noexcept {
    std::size_t lineEnds = 0;
    for (char c : text) lineEnds += c == '\n' ? 1 : 0;
    // A last line without its line end (or an empty text) ends the tables too.
    return 1 + lineEnds + (text.empty() || text.back() != '\n' ? 1 : 0);
}

// One source file, whole, as the program stores it: its text and, for each token in text
// order, its kind in the top four bits and its length in the low twelve, the line ends between
// tokens left out. Where each token begins and where each line starts follow from these, and
// are worked out into the file's tables the first time they are asked for (not as the program
// starts, which reads no lesson), by the one thread the front ends run on.
class LessonFile {
public:
    constexpr LessonFile(std::string_view fileName, std::string_view fileText,
                         std::span<const std::uint16_t> packedTokens, LessonTables tables) noexcept
        : name(fileName), text(fileText), packed_(packedTokens), tables_(tables) {}

    std::string_view name;  // as in the source tree: "demos/ClassTemplates.cpp"
    std::string_view text;

    // In text order, covering everything but the line ends.
    std::span<const LessonToken> Tokens() const noexcept;
    // Where each line begins in text, and where its tokens begin; one more entry than there
    // are lines, for the end.
    std::span<const std::uint32_t> LineStarts() const noexcept;
    std::span<const std::uint32_t> LineTokens() const noexcept;

    unsigned LineCount() const noexcept;
    // Line n, counted from 1, without its line end; empty beyond the file.
    std::string_view Line(unsigned n) const noexcept;
    std::span<const LessonToken> LineTokensOf(unsigned n) const noexcept;
    // Whether a file name as the compiler gave it (absolute, or relative to where it ran)
    // names this file.
    bool Names(std::string_view compiledName) const noexcept;

private:
    // Works the tables out, once; storage of the wrong sizes, or tokens that do not cover the
    // text, leave them empty.
    const LessonTables& Unpacked() const noexcept;

    std::span<const std::uint16_t> packed_;
    mutable LessonTables tables_;
    mutable bool unpacked_ = false;
};

enum class SectionKind : std::uint8_t { Handler, Demonstration, Template };

// Lines first to last (from 1) of one file.
struct LessonSection {
    const LessonFile* file = nullptr;
    unsigned first = 0;
    unsigned last = 0;
    SectionKind kind = SectionKind::Handler;

    bool Holds(std::string_view compiledName, unsigned line) const noexcept;
};

// One line of one of the lesson's files.
struct LessonPlace {
    const LessonFile* file = nullptr;
    unsigned line = 0;

    friend bool operator==(const LessonPlace&, const LessonPlace&) = default;
};

// How one box of a click came to be shown, as the compiler resolved the calls.
struct LessonBoxPath {
    // From the demonstration's statement down to the line that showed the box (its
    // ShowMessage), through each call between; one place when the demonstration's statement
    // shows the box itself.
    std::span<const LessonPlace> calls;
    // The instantiation the box was shown from, when that is a template's:
    // "TTablica<double, 10>::TTablica(), T = double, STALA = 10"; empty otherwise.
    std::string_view instantiation;

    LessonPlace Statement() const noexcept { return calls.empty() ? LessonPlace{} : calls.front(); }
    LessonPlace Shown() const noexcept { return calls.empty() ? LessonPlace{} : calls.back(); }
};

// What an instance was made from.
enum class MadeFrom : std::uint8_t {
    Primary,   // the class template's own body
    Partial,   // a partial specialisation of it: TTablica<T, 0>
    Full,      // a full specialisation, written out for those arguments: Pow3<0>
    Function,  // a function template
};

// One class or function that a demonstration made the compiler instantiate from a template.
struct LessonInstance {
    // With every argument, defaults filled in: "TKlasaDomyslna<int, int>", "Min<double>".
    std::string_view name;
    // As the demonstration wrote it, where that differs from name: "TKlasaDomyslna<int>" (a
    // default argument filled in), "Min" (the argument deduced); empty where it does not.
    std::string_view written;
    // Each parameter with its argument: "T1 = int, T2 = int".
    std::string_view arguments;
    MadeFrom from = MadeFrom::Primary;
    // The line of the template (or the specialisation) it was made from.
    LessonPlace pattern;
    // Where it was first asked for: the demonstration's statement, or a line of another
    // instance's code (a base class, the next step of a recursion).
    LessonPlace use;
    // The instance whose code asked for it (its derived class, Pow3<7> for Pow3<6>); empty when
    // the demonstration did.
    std::string_view neededBy;
    // Where the arguments were deduced (a function template's from its call, a class
    // template's from its constructor's): the types they were deduced from, "int, int"; empty
    // otherwise.
    std::string_view deducedFrom;
    // Its members the program instantiated, by name and parameter types: "SetB(float)".
    std::span<const std::string_view> made;
    // The members its template declares that nothing used, so never instantiated.
    std::span<const std::string_view> notMade;
};

// A wrong use to try, as a student might write it, and what the compiler says of it.
struct LessonTry {
    // Names the try; its note in the book's notes is found by it.
    std::string_view id;
    // The code the compiler refuses, and its corrected form, which compiles.
    std::string_view wrong;
    std::string_view right;
    // The compiler's options it is wrong under, beyond the standard's: "-pedantic-errors";
    // empty for none.
    std::string_view flags;
    // The first error line(s) the compiler gave for wrong, each "line:column: error: ...".
    std::string_view errors;
    // The classes the compiler deduced for right from a constructor's arguments.
    std::span<const LessonInstance> made;
};

// What a button's lesson shows, in order.
struct Lesson {
    std::string_view button;  // the button's component name: "Button3"
    std::span<const LessonSection> sections;
    // One for each box of a click, in order.
    std::span<const LessonBoxPath> boxes;
    // What its demonstration made the compiler instantiate, in the order first asked for.
    std::span<const LessonInstance> instances;
    std::span<const LessonTry> tries;

    // The first section holding the line, nullptr when none does.
    const LessonSection* Find(std::string_view compiledName, unsigned line) const noexcept;
    // The path of box, when it is one of this lesson's click and comes from where the
    // compiler saw its path end; nullptr otherwise.
    const LessonBoxPath* PathOf(const BoxOrigin& box) const noexcept;
};

// A text of the lesson's own, by key: a button's note by its name ("Button1"), a try's by its
// id. The text is English, a message of the catalogue: front ends show it through Tr.
struct LessonNote {
    std::string_view key;
    const char* text = "";
};

struct LessonBook {
    std::span<const LessonFile> files;
    std::span<const Lesson> lessons;
    std::span<const LessonNote> notes;
    // The compiler that gave the tries' errors: "g++ 12.2.0".
    std::string_view compiler;

    const Lesson* For(std::string_view button) const noexcept;
    const LessonFile* File(std::string_view compiledName) const noexcept;
    // The note of key, nullptr when there is none.
    const char* Note(std::string_view key) const noexcept;
};

// The program's lessons, which the program hands over as it starts (as it does its icon);
// nullptr when there are none.
void SetApplicationLessons(const LessonBook* book) noexcept;
const LessonBook* ApplicationLessons() noexcept;
// The lesson of button, by its name; nullptr when the program has none for it.
const Lesson* LessonFor(const TButton& button) noexcept;

// A message box and where it came from.
struct BoxOrigin {
    const char* file = "";
    unsigned line = 0;
    // The function that called ShowMessage as the compiler names it (g++'s and clang's
    // spellings differ); empty where the standard library cannot say.
    const char* function = "";
    // The button whose click showed it, nullptr outside a click; and which box of that click
    // it is, from 1 (outside a click, counted since the program began).
    const TButton* button = nullptr;
    int index = 0;
};

// The message box open now (the last one opened), or nullptr when none is.
const BoxOrigin* ShowingBox() noexcept;

// For as long as it lives, the box shown from where is the one open now; ShowMessage makes
// one around each box.
class BoxShown {
public:
    explicit BoxShown(const TSourceLocation& where) noexcept;
    ~BoxShown();
    BoxShown(const BoxShown&) = delete;
    BoxShown& operator=(const BoxShown&) = delete;

private:
    BoxOrigin origin_;
    const BoxOrigin* previous_;
};

// For as long as it lives, boxes are counted for a click of button; TButton::Click makes one
// around its handler.
class ClickShown {
public:
    explicit ClickShown(const TButton& button) noexcept;
    ~ClickShown();
    ClickShown(const ClickShown&) = delete;
    ClickShown& operator=(const ClickShown&) = delete;

private:
    const TButton* previousButton_;
    int previousCount_;
};

// A function's name as std::source_location gives it, g++'s or clang's, in one spelling: the
// class with its arguments, the function, and each template parameter with its argument.
// "TTablica<T, STALA>::TTablica(T) [with T = double; int STALA = 10]" (g++) and
// "TTablica<double, 10>::TTablica(T) [T = double, STALA = 10]" (clang) are both
// "TTablica<double, 10>::TTablica(), T = double, STALA = 10". Empty for a function that is
// not a template's.
std::string InstantiationSpelling(std::string_view functionName);

// A sentence of the lesson's own words: a message of the catalogue (English) and what goes
// into its %1 to %9.
struct LessonPhrase {
    const char* message = "";
    std::vector<std::string> arguments;

    // In the user's language, the arguments put in.
    std::string Text() const;
};

// What the compiler made of an instance, sentence by sentence, for every front end to show
// in the same words: how it was made (primary template, partial or full specialisation, line),
// a default argument filled in, arguments deduced, who asked for it, the members made and not.
std::vector<LessonPhrase> DescribeInstance(const LessonInstance& instance);

// One line of what a lesson says beyond its code, the same for every front end: its note, what
// the compiler made of the demonstration, and the wrong uses to try.
struct LessonLine {
    enum class Kind : std::uint8_t {
        Heading,  // a part's title: "What the compiler made"
        Text,     // a paragraph, to wrap
        Item,     // one thing of a list (an instance, a try), to wrap
        Detail,   // a sentence about the item above, to wrap
        Code,     // code, as it stands (a line each)
        Error,    // what the compiler said (a line each)
    };
    Kind kind = Kind::Text;
    // The words: a message of the catalogue, or "%1" and text the catalogue does not hold.
    LessonPhrase words;
    // A line of the lesson's code the words speak of, where there is one.
    LessonPlace link;
};

// The note of lesson's button, then what the compiler made, then the tries, with a heading
// before each part that has anything to say.
std::vector<LessonLine> LessonWords(const Lesson& lesson, const LessonBook& book);

// How a box came to be shown, as lines to show above it: the calls from the statement down to
// the line that showed it (each a Code line linked to its place), then the instantiation it
// ran in (a Detail), where the compiler saw one.
std::vector<LessonLine> BoxWords(const LessonBoxPath& path);
