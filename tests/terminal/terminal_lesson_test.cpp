// The program's own window on the terminal front end, with its lessons: what "?" and a button
// print (the code, then each box under the line that shows it), how it may be typed, and its
// colours. Every line number comes from the lessons and the boxes' own origins, so the sources
// may change under these tests.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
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
    std::ifstream in(std::string(SZABLONY_SOURCE_DIR) + "/" + name, std::ios::binary);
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

    TButton& Button(std::size_t number) {
        auto* button = dynamic_cast<TButton*>(form->FindComponent("Button" + std::to_string(number)));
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

const std::string kPrompt = "Press a button (1-8, or its caption; q to quit):\n";
const std::string kHint = "Type a number from 1 to 8, a button's caption, or q to quit.\n";

TEST_F(LessonOnTheTerminal, PrintsEachButtonsCodeThenEachBoxUnderTheLineThatShowsIt) {
    const std::string start = RunOn("q\n");  // the window and its prompt
    ASSERT_EQ(start.substr(start.size() - kPrompt.size()), kPrompt);
    const std::string window = start.substr(0, start.size() - kPrompt.size());
    for (std::size_t number = 1; number <= 8; ++number) {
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
    const std::string threeBoxes = "\n\n\n";
    const std::string asked = RunOn("?3\n" + threeBoxes + "q\n");
    for (const std::string line : {"? 3", "?03", "?<int,string>", " ?  <INT,String> ", "? \t<int,string>\r",
                                  "kod 3", "KOD  <int,string>", " Kod\t03"}) {
        SCOPED_TRACE("\"" + line + "\"");
        EXPECT_EQ(RunOn(line + "\n" + threeBoxes + "q\n"), asked);
    }
    const std::string start = RunOn("q\n");
    // Nothing is pressed, nothing printed but the hint; "?q" does not quit.
    for (const std::string line : {"?", "? ", "?0", "?9", "?x", "??3", "?3?", "?q", "? stl", "3?",
                                  "kod", "kod3", "kod 9", "kod ?3", "kody 3", "kod koniec"}) {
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
    const std::string input = "?8\n\n\nq\n";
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
    const std::size_t place = coloured.find(" (1 of 2)\n");
    ASSERT_NE(place, std::string::npos);
    const std::size_t begin = place + 10;
    const std::string line = coloured.substr(begin, coloured.find('\n', begin) - begin);
    EXPECT_NE(line.find(TokenColour(TokenKind::String)), std::string::npos) << line;
    EXPECT_EQ(escapes::Without(line).rfind("ShowMessage(\"Pow3<7>::result = \"", 0), 0u) << line;
    // The plain layout has no escapes whatever the options say.
    TerminalOptions plain = Terminal(true);
    plain.terminalLayout = false;
    EXPECT_EQ(RunOn(input, plain).find('\x1b'), std::string::npos);
}

}  // namespace
