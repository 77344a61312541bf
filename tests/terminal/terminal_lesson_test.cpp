// The program's own window on the terminal front end, with its lessons: what "?" and a button
// print (the code, then each box under the line that shows it), how it may be typed, and its
// colours. Every line number comes from the lessons and the paths the compiler saw, so the sources
// may change under these tests.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DesignedWindow.h"
#include "Escapes.h"
#include "BoxFrame.h"
#include "LessonText.h"
#include "Resources.h"
#include "TerminalFrontend.h"
#include "Unit1.h"
#include "vcl.h"
#include "vcl/Lesson.h"

namespace {

// Runs the real window on string streams and compares all it prints with text rebuilt from the
// lesson data. RunOn feeds typed lines to a new front end and returns its output; ExpectedCode and
// ExpectedBoxes build what should stand before and after the lesson's words. A box uses up one
// input line to close, so a test sends a button's request, one blank line for each of its texts,
// then q. With too few blank lines a box would take the q.
std::string ReadSource(const std::string& name) {
    std::ifstream in(std::string(SZABLONY_SOURCE_DIR "/").append(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cuts blanks from both ends and leaves inner ones: "  a b " has its first other character at 2
// and its last at 4, so 3 characters from 2 are kept. A newline is not in the set and would stay.
std::string Trimmed(std::string_view text) {
    const char* const blanks = " \t\r\v\f";
    std::size_t begin = text.find_first_not_of(blanks);
    // Text of blanks alone has no start to cut from; substr would throw on npos.
    if (begin == std::string_view::npos) return "";
    return std::string(text.substr(begin, text.find_last_not_of(blanks) + 1 - begin));
}

class LessonOnTheTerminal : public ::testing::Test {
protected:
    // Each test gets its own application and form. The decimal separator is set here so that
    // fractions in the boxes do not depend on an earlier setting, and form is null until
    // CreateForm has been given its address.
    LessonOnTheTerminal() {
        RegisterLessons();
        SetDecimalSeparator('.');
        application.Title = "Szablony";
        application.CreateForm(&form);
    }

    // The front end and streams last for one call, but the application and form are the fixture's,
    // so a handler replaced between calls is still in place on the next run.
    std::string RunOn(const std::string& input, TerminalOptions options = {}) {
        std::istringstream in(input);
        std::ostringstream out;
        std::unique_ptr<Frontend> frontend = CreateTerminalFrontend(in, out, std::cerr, std::move(options));
        // Declared after the front end, so it is destroyed first, while the front end it was given
        // still exists.
        ScopedFrontend active(*frontend);
        application.Run();
        return out.str();
    }

    // The button the terminal numbers so (from the top of the column, from 1).
    TButton& Button(std::size_t number) {
        const std::vector<const designed::Control*> column = designed::ButtonsFromTheTop();
        // Numbers count from 1, the column from 0. Zero must be refused before the subtraction
        // below, which would wrap around.
        if (number < 1 || number > column.size()) throw std::invalid_argument(std::to_string(number));
        // The design gives only a name; the cast yields null for a component that is not a
        // TButton, and the check below turns that into an exception.
        auto* button = dynamic_cast<TButton*>(form->FindComponent(column[number - 1]->name));
        if (button == nullptr) throw std::invalid_argument(std::to_string(number));
        return *button;
    }

    // What "?" and the number-th button print in the plain layout before the lesson's words:
    // the code, from the lesson itself.
    std::string ExpectedCode(std::size_t number) {
        const Lesson* lesson = LessonFor(Button(number));
        if (lesson == nullptr) throw std::logic_error("no lesson");
        std::string text;
        for (const LessonSection& section : lesson->sections) {
            text += "\n" + std::string(section.file->name) + ":" + std::to_string(section.first);
            // A section of a single line is titled with one number, "name:12"; a longer one with
            // its range, "name:12-15".
            if (section.last != section.first) text += "-" + std::to_string(section.last);
            text += "\n";
            // Numbers are aligned to the right in the width of the last, which is the longest. In
            // a section 8-12 the width is 2, so 8 gets one space before it and 12 none.
            const std::size_t width = std::to_string(section.last).size();
            for (unsigned n = section.first; n <= section.last; ++n) {
                std::string numbered = std::to_string(n);
                numbered.insert(0, width - numbered.size(), ' ');
                std::string_view line = section.file->Line(n);
                // An empty source line ends right after its number, without the two separating
                // spaces.
                text += "  " + numbered + (line.empty() ? "" : "  " + std::string(line)) + "\n";
            }
        }
        return text;
    }

    // What follows the words: each box of the click under the calls that led to it, from the
    // paths of the click's boxes, then the window again.
    std::string ExpectedBoxes(std::size_t number) {
        TButton& button = Button(number);
        const Lesson* lesson = LessonFor(button);
        const std::vector<std::string>& texts = designed::TextsOf(button.Name().str());
        // A fatal assertion cannot be used in a function that returns a value, so a mismatch is
        // only recorded, and the loop below stops at the shorter of the two lists.
        EXPECT_EQ(lesson->boxes.size(), texts.size());
        std::string text;
        for (std::size_t i = 0; i < lesson->boxes.size() && i < texts.size(); ++i) {
            const LessonBoxPath* path = &lesson->boxes[i];
            text += "\n";
            for (const LessonPlace& call : path->calls) {
                const std::string place = std::string(call.file->name) + ":" + std::to_string(call.line);
                // Comparing addresses finds the first call of the path. For the second of three
                // boxes it prints "A.h:5 (2 of 3)", and a further call prints "-> B.h:9".
                text += &call == &path->calls.front()
                            ? place + " (" + std::to_string(i + 1) + " of " + std::to_string(lesson->boxes.size()) + ")\n"
                            : "-> " + place + "\n";
                text += Trimmed(call.file->Line(call.line)) + "\n";
            }
            if (!path->instantiation.empty()) text += "in " + std::string(path->instantiation) + "\n";
            text += "[Szablony]\n|" + texts[i] + "|\n(Enter closes the box)\n";
        }
        // The extra newline is the blank line the front end prints before it lists the window
        // again.
        return text + "\n";
    }

    TApplication application;
    TForm1* form = nullptr;
};

// These constants are set before main, in the order written: kHint reads kButtons, so it must stay
// below it.
const std::size_t kButtons = designed::ButtonsFromTheTop().size();
const std::string kPrompt = "Press a button (" + designed::ButtonNumbers() + ", or its caption; q to quit):\n";
const std::string kHint =
    "Type a number from 1 to " + std::to_string(kButtons) + ", a button's caption, or q to quit.\n";

// The cast to unsigned char is needed because toupper is undefined for the negative values a plain
// char may hold.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(LessonOnTheTerminal, PrintsEachButtonsCodeThenEachBoxUnderTheLineThatShowsIt) {
    const std::string start = RunOn("q\n");  // the window and its prompt
    ASSERT_EQ(start.substr(start.size() - kPrompt.size()), kPrompt);
    // Quitting at once prints the window and one prompt, so taking the prompt off the end leaves
    // the window's text alone.
    const std::string window = start.substr(0, start.size() - kPrompt.size());
    for (std::size_t number = 1; number <= kButtons; ++number) {
        SCOPED_TRACE("?" + std::to_string(number));
        EXPECT_NE(window.find("  " + std::to_string(number) + "  " + Button(number).Caption.str() + "\n"),
                  std::string::npos);
        const std::size_t boxes = designed::TextsOf(Button(number).Name().str()).size();
        // The press runs its handler once: nothing runs it beforehand to count its boxes.
        int runs = 0;
        // Taken before the replacement, which calls it; reading OnClick inside the new handler
        // would make it call itself.
        const auto handler = Button(number).OnClick;
        // Refers to this pass's runs and handler, so it must not be pressed after the pass ends.
        // Each pass presses only its own button.
        Button(number).OnClick = [&](TObject* sender) {
            ++runs;
            handler(sender);
        };
        const std::string output = RunOn("?" + std::to_string(number) + "\n" + std::string(boxes, '\n') + "q\n");
        EXPECT_EQ(runs, 1);
        const std::string before = window + kPrompt + ExpectedCode(number);
        const std::string after = ExpectedBoxes(number) + window + kPrompt;
        ASSERT_EQ(output.substr(0, before.size()), before);
        // Makes sure the expected beginning and end do not overlap; otherwise the length of the
        // words between them would wrap below zero.
        ASSERT_GE(output.size(), before.size() + after.size());
        ASSERT_EQ(output.substr(output.size() - after.size()), after);

        // Between them, the lesson's words: the note, what the compiler made, the tries.
        const std::string words = output.substr(before.size(), output.size() - before.size() - after.size());
        const Lesson& lesson = *LessonFor(Button(number));
        std::size_t at = words.find("\nAbout this button\n");
        EXPECT_EQ(at, 0u) << words;
        if (!lesson.instances.empty()) {
            // Searching on from the last match checks the order of the headings as well as their
            // presence.
            at = words.find("\nWhat the compiler made\n", at);
            ASSERT_NE(at, std::string::npos) << words;
            for (const LessonInstance& instance : lesson.instances) {
                at = words.find("\n  " + std::string(instance.name), at);
                EXPECT_NE(at, std::string::npos) << instance.name;
            }
        }
        at = words.find("\nTry this: what ", at);
        ASSERT_NE(at, std::string::npos) << words;
        for (const LessonTry& attempt : lesson.tries) {
            // Only the first line of the expected errors is looked for; if there is just one, find
            // gives npos and substr keeps it whole.
            const std::string error(attempt.errors.substr(0, attempt.errors.find('\n')));
            // Each search starts at the heading, so the order of the tries is not checked.
            EXPECT_NE(words.find("\n      " + error + "\n", at), std::string::npos) << error;
        }
    }
}

// At 80 columns, the lesson's words fit: no line of them is wider, code and errors apart.
TEST_F(LessonOnTheTerminal, WrapsTheLessonsWordsToTheTerminalsWidth) {
    TerminalOptions options;
    options.terminalLayout = true;
    options.columns = [] { return std::size_t{80}; };
    const std::string output = RunOn("?5\n\n\n\n\nq\n", options);
    const std::size_t begin = output.find("About this button");
    const std::size_t end = output.find("Try this: what ");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // Measures only the text from the note up to the tries, which leaves out the code printed
    // above and the errors below.
    std::istringstream lines(output.substr(begin, end - begin));
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(Columns(line), 80u) << line;
    // This line is shorter than 80 columns, so it has to come out in one piece.
    EXPECT_NE(output.find("in TTablica<double, 10>::TTablica(), T = double, STALA = 10\n"), std::string::npos);
}

TEST_F(LessonOnTheTerminal, ShowsTheTwoTypeTemplateWithItsDeclarationAndItsWholeHeader) {
    const std::string output = RunOn("?3\n\n\n\nq\n");
    EXPECT_NE(output.find(R"(TKlasa2<int, AnsiString> a = TKlasa2<int, AnsiString>(1, "Malleus");)"),
              std::string::npos);

    // The lines under the header's title, without their numbers, are the file.
    const std::string source = ReadSource("templates/TKlasa2.h");
    // ReadSource returns an empty string for a file it cannot open, so this stops the test before
    // a pointless comparison.
    ASSERT_FALSE(source.empty());
    std::istringstream lines(output);
    std::string line, title = "templates/TKlasa2.h:1-", text;
    // rfind from position 0 matches only at the start of a line. The loop ends on the title, or
    // with the stream failed if there is none, which the assertion below tells apart.
    while (std::getline(lines, line) && line.rfind(title, 0) != 0) {
    }
    ASSERT_TRUE(lines) << "no section of templates/TKlasa2.h";
    const unsigned last = std::stoul(line.substr(title.size()));
    // The bound is tested before getline, so no line after the section is read.
    for (unsigned n = 1; n <= last && std::getline(lines, line); ++n) {
        std::string number = std::to_string(n);
        std::string prefix = "  " + std::string(std::to_string(last).size() - number.size(), ' ') + number;
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        text += (line.size() > prefix.size() ? line.substr(prefix.size() + 2) : "") + "\n";
    }
    // Every line was given a newline back, so the two are equal only if the file ends with one.
    EXPECT_EQ(text, source);
}

TEST_F(LessonOnTheTerminal, TakesTheButtonAsThePlainCommandDoesAndRefusesWhatNamesNone) {
    // The third button by its number and by its caption, however typed.
    const std::string caption = Button(3).Caption.str();
    const std::string closing(designed::TextsOf(Button(3).Name().str()).size(), '\n');
    // The output for the plainest spelling is the reference. Typed lines are not part of the
    // output, so the other spellings must give exactly the same text.
    const std::string asked = RunOn("?3\n" + closing + "q\n");
    for (const std::string& line : {std::string("? 3"), std::string("?03"), "?" + caption, " ?  " + Upper(caption) + " ",
                                   "? \t" + caption + "\r", std::string("kod 3"), "KOD  " + caption,
                                   std::string(" Kod\t03")}) {
        SCOPED_TRACE("\"" + line + "\"");
        EXPECT_EQ(RunOn(line + "\n" + closing + "q\n"), asked);
    }
    const std::string start = RunOn("q\n");
    // Nothing is pressed, nothing printed but the hint; "?q" does not quit.
    const std::string beyond = std::to_string(kButtons + 1);  // one past the last number
    for (const std::string& line : {std::string("?"), std::string("? "), std::string("?0"), "?" + beyond,
                                   std::string("?x"), std::string("??3"), std::string("?3?"), std::string("?q"),
                                   std::string("? stl"), std::string("3?"), std::string("kod"),
                                   std::string("kod3"), "kod " + beyond, std::string("kod ?3"),
                                   std::string("kody 3"), std::string("kod koniec")}) {
        SCOPED_TRACE("\"" + line + "\"");
        // After a refused line only the hint and a new prompt follow; the window is not listed
        // again.
        EXPECT_EQ(RunOn(line + "\nq\n"), start + kHint + kPrompt);
    }
}

// Bold is on in both variants, so two runs can differ only by the colours.
TerminalOptions Terminal(bool colour) {
    TerminalOptions options;
    options.terminalLayout = true;
    options.bold = true;
    options.colour = colour;
    options.columns = [] { return std::size_t{80}; };
    return options;
}

TEST_F(LessonOnTheTerminal, ColoursTheCodeByTokenKindOnlyWhenAskedAndChangesNothingElse) {
    // Metaprogram's code and boxes.
    const std::vector<std::string>& texts = designed::TextsOf("Button8");
    const std::string input =
        "?" + std::to_string(designed::NumberOf("Button8")) + "\n" + std::string(texts.size(), '\n') + "q\n";
    const std::string coloured = RunOn(input, Terminal(true));
    const std::string uncoloured = RunOn(input, Terminal(false));
    EXPECT_EQ(escapes::Without(coloured), escapes::Without(uncoloured));
    for (TokenKind kind : {TokenKind::Keyword, TokenKind::String, TokenKind::Number, TokenKind::Comment,
                           TokenKind::Preprocessor}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // An empty colour would be found in any string, and the two searches below would prove
        // nothing.
        ASSERT_FALSE(TokenColour(kind).empty());
        EXPECT_NE(coloured.find(TokenColour(kind)), std::string::npos);
        EXPECT_EQ(uncoloured.find(TokenColour(kind)), std::string::npos);
    }
    // The line above a box is coloured too.
    const std::string first = " (1 of " + std::to_string(texts.size()) + ")\n";
    const std::size_t place = coloured.find(first);
    ASSERT_NE(place, std::string::npos);
    const std::size_t begin = place + first.size();
    const std::string line = coloured.substr(begin, coloured.find('\n', begin) - begin);
    EXPECT_NE(line.find(TokenColour(TokenKind::String)), std::string::npos) << line;
    // The colour codes are removed first, since they may stand between the tokens of the expected
    // beginning.
    EXPECT_EQ(escapes::Without(line).rfind("ShowMessage(\"Pow3<7>::result = \"", 0), 0u) << line;
    // The plain layout has no escapes whatever the options say.
    TerminalOptions plain = Terminal(true);
    // Bold and colour stay on here, so the layout alone has to keep the escapes out.
    plain.terminalLayout = false;
    EXPECT_EQ(RunOn(input, plain).find('\x1b'), std::string::npos);
}

}  // namespace
