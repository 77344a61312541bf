#pragma once
// The lesson: the code behind each button, for a learner to read beside its boxes, and the
// line that shows each box.
//
// The program's own sources are compiled into it when it is built (it reads no files), marked
// up into tokens by a highlighter, and cut into sections: a button's handler, the
// demonstration it runs and the functions that demonstration calls, then each template
// header it uses. ShowMessage records the line it was called from, so while a box is open a
// front end can say which line of which section showed it, and which box of its click it is.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vcl/SourceLocation.h"

class TButton;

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

// One source file, whole.
struct LessonFile {
    std::string_view name;  // as in the source tree: "demos/ClassTemplates.cpp"
    std::string_view text;
    // In text order, covering everything but the line ends.
    std::span<const LessonToken> tokens;
    // Where each line begins in text, and where its tokens begin; one more entry than there
    // are lines, for the end.
    std::span<const std::uint32_t> lineStarts;
    std::span<const std::uint32_t> lineTokens;

    unsigned LineCount() const noexcept;
    // Line n, counted from 1, without its line end; empty beyond the file.
    std::string_view Line(unsigned n) const noexcept;
    std::span<const LessonToken> LineTokensOf(unsigned n) const noexcept;
    // Whether a file name as the compiler gave it (absolute, or relative to where it ran)
    // names this file.
    bool Names(std::string_view compiledName) const noexcept;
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

// What a button's lesson shows, in order.
struct Lesson {
    std::string_view button;  // the button's component name: "Button3"
    std::span<const LessonSection> sections;

    // The first section holding the line, nullptr when none does.
    const LessonSection* Find(std::string_view compiledName, unsigned line) const noexcept;
};

struct LessonBook {
    std::span<const LessonFile> files;
    std::span<const Lesson> lessons;

    const Lesson* For(std::string_view button) const noexcept;
    const LessonFile* File(std::string_view compiledName) const noexcept;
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

// Where the boxes of one click of button come from, in order: the button is clicked once with
// a front end that shows nothing and only records. Demonstrations keep nothing between
// clicks, so this is what a real click shows. A click that fails on the way (memory running
// out) shows its error box on the front end that was active, and gives none.
std::vector<BoxOrigin> BoxesOfClick(TButton& button);
