// The program's own window on the terminal front end, with its lessons: what "?" and a button
// print (the code, then each box under the line that shows it), how it may be typed, and its
// colours. Every line number comes from the lessons and the boxes' own origins, so the sources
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
#include "LessonText.h"
#include "TerminalFrontend.h"
#include "Unit1.h"
#include "vcl.h"
#include "vcl/Lesson.h"

namespace {

std::string ReadSource(const std::string& name) {
    std::ifstream in(std::string(SZABLONY_SOURCE_DIR "/").append(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trimmed(std::string_view text) {
    const char* const blanks = " \t\r\v\f";
    std::size_t begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos) return "";
    return std::string(text.substr(begin, text.find_last_not_of(blanks) + 1 - begin));
}

class LessonOnTheTerminal : public ::testing::Test {
protected:
    LessonOnTheTerminal() {
        SetDecimalSeparator('.');
        application.Title = "Szablony";
        application.CreateForm(&form);
    }

    std::string RunOn(const std::string& input, TerminalOptions options = {}) {
        std::istringstream in(input);
        std::ostringstream out;
        std::unique_ptr<Frontend> frontend = CreateTerminalFrontend(in, out, std::cerr, std::move(options));
        ScopedFrontend active(*frontend);
        application.Run();
        return out.str();
    }

    // The button the terminal numbers so (from the top of the column, from 1).
    TButton& Button(std::size_t number) {
        const std::vector<const designed::Control*> column = designed::ButtonsFromTheTop();
        if (number < 1 || number > column.size()) throw std::invalid_argument(std::to_string(number));
        auto* button = dynamic_cast<TButton*>(form->FindComponent(column[number - 1]->name));
        if (button == nullptr) throw std::invalid_argument(std::to_string(number));
        return *button;
    }

    // What "?" and the number-th button print in the plain layout, from the lesson itself and
    // the origins of the click's boxes, then the window again.
    std::string Expected(std::size_t number) {
        TButton& button = Button(number);
        const Lesson* lesson = LessonFor(button);
        if (lesson == nullptr) throw std::logic_error("no lesson");
        std::string text;
        for (const LessonSection& section : lesson->sections) {
            text += "\n" + std::string(section.file->name) + ":" + std::to_string(section.first);
            if (section.last != section.first) text += "-" + std::to_string(section.last);
            text += "\n";
            const std::size_t width = std::to_string(section.last).size();
            for (unsigned n = section.first; n <= section.last; ++n) {
                std::string numbered = std::to_string(n);
                numbered.insert(0, width - numbered.size(), ' ');
                std::string_view line = section.file->Line(n);
                text += "  " + numbered + (line.empty() ? "" : "  " + std::string(line)) + "\n";
            }
        }
        const std::vector<BoxOrigin> origins = BoxesOfClick(button);
        const std::vector<std::string>& texts = designed::TextsOf(button.Name().str());
        EXPECT_EQ(origins.size(), texts.size());
        for (std::size_t i = 0; i < origins.size() && i < texts.size(); ++i) {
            const LessonSection* section = lesson->Find(origins[i].file, origins[i].line);
            if (section == nullptr) throw std::logic_error("a box outside its lesson");
            text += "\n" + std::string(section->file->name) + ":" + std::to_string(origins[i].line) + " (" +
                    std::to_string(i + 1) + " of " + std::to_string(origins.size()) + ")\n" +
                    Trimmed(section->file->Line(origins[i].line)) + "\n[Szablony]\n|" + texts[i] +
                    "|\n(Enter closes the box)\n";
        }
        return text + "\n";
    }

    TApplication application;
    TForm1* form = nullptr;
};

const std::size_t kButtons = designed::ButtonsFromTheTop().size();
const std::string kPrompt = "Press a button (" + designed::ButtonNumbers() + ", or its caption; q to quit):\n";
const std::string kHint =
    "Type a number from 1 to " + std::to_string(kButtons) + ", a button's caption, or q to quit.\n";

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(LessonOnTheTerminal, PrintsEachButtonsCodeThenEachBoxUnderTheLineThatShowsIt) {
    const std::string start = RunOn("q\n");  // the window and its prompt
    ASSERT_EQ(start.substr(start.size() - kPrompt.size()), kPrompt);
    const std::string window = start.substr(0, start.size() - kPrompt.size());
    for (std::size_t number = 1; number <= kButtons; ++number) {
        SCOPED_TRACE("?" + std::to_string(number));
        EXPECT_NE(window.find("  " + std::to_string(number) + "  " + Button(number).Caption.str() + "\n"),
                  std::string::npos);
        const std::size_t boxes = designed::TextsOf(Button(number).Name().str()).size();
        EXPECT_EQ(RunOn("?" + std::to_string(number) + "\n" + std::string(boxes, '\n') + "q\n"),
                  window + kPrompt + Expected(number) + window + kPrompt);
    }
}

TEST_F(LessonOnTheTerminal, ShowsTheTwoTypeTemplateWithItsDeclarationAndItsWholeHeader) {
    const std::string output = RunOn("?3\n\n\n\nq\n");
    EXPECT_NE(output.find(R"(TKlasa2<int, AnsiString> a = TKlasa2<int, AnsiString>(1, "Malleus");)"),
              std::string::npos);

    // The lines under the header's title, without their numbers, are the file.
    const std::string source = ReadSource("templates/TKlasa2.h");
    ASSERT_FALSE(source.empty());
    std::istringstream lines(output);
    std::string line, title = "templates/TKlasa2.h:1-", text;
    while (std::getline(lines, line) && line.rfind(title, 0) != 0) {
    }
    ASSERT_TRUE(lines) << "no section of templates/TKlasa2.h";
    const unsigned last = std::stoul(line.substr(title.size()));
    for (unsigned n = 1; n <= last && std::getline(lines, line); ++n) {
        std::string number = std::to_string(n);
        std::string prefix = "  " + std::string(std::to_string(last).size() - number.size(), ' ') + number;
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        text += (line.size() > prefix.size() ? line.substr(prefix.size() + 2) : "") + "\n";
    }
    EXPECT_EQ(text, source);
}

TEST_F(LessonOnTheTerminal, TakesTheButtonAsThePlainCommandDoesAndRefusesWhatNamesNone) {
    // The third button by its number and by its caption, however typed.
    const std::string caption = Button(3).Caption.str();
    const std::string closing(designed::TextsOf(Button(3).Name().str()).size(), '\n');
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
        EXPECT_EQ(RunOn(line + "\nq\n"), start + kHint + kPrompt);
    }
}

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
    EXPECT_EQ(escapes::Without(line).rfind("ShowMessage(\"Pow3<7>::result = \"", 0), 0u) << line;
    // The plain layout has no escapes whatever the options say.
    TerminalOptions plain = Terminal(true);
    plain.terminalLayout = false;
    EXPECT_EQ(RunOn(input, plain).find('\x1b'), std::string::npos);
}

}  // namespace
