// The terminal front end on string streams: the window list, what a typed line presses, the
// boxes in the plain and the terminal layout, the end of input, over-long lines, and failing
// streams.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BoxFrame.h"
#include "Escapes.h"
#include "FramedBoxes.h"
#include "TerminalFrontend.h"
#include "TestControls.h"
#include "vcl.h"

namespace {

// Sends std::cerr to a string for as long as it lives.
class CapturedErrors {
public:
    CapturedErrors() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(previous_); }
    std::string str() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class TerminalWindow : public ::testing::Test {
protected:
    TerminalWindow() {
        application.Title = "T";
        form.Caption = "W";
    }

    // A button that records its caption in pressed, then does what onClick says.
    void AddButton(const char* caption, int left, int top, std::function<void()> onClick = {}) {
        auto* button = new TButton(&form);
        button->Parent = &form;
        button->Caption = caption;
        button->Left = left;
        button->Top = top;
        button->OnClick = [this, caption, onClick](TObject*) {
            pressed.push_back(caption);
            if (onClick) onClick();
        };
    }
    void AddLabel(const char* caption, int left, int top) {
        auto* label = new TLabel(&form);
        label->Parent = &form;
        label->Caption = caption;
        label->Left = left;
        label->Top = top;
    }
    // Three buttons in one column: first, second, third.
    void AddColumn(std::function<void()> onFirst = {}) {
        AddButton("first", 24, 16, std::move(onFirst));
        AddButton("second", 24, 48);
        AddButton("third", 24, 80);
    }

    // Shows the window and runs it on input, as TApplication::Run does; returns the output.
    std::string RunOn(const std::string& input, TerminalOptions options = {}) {
        std::istringstream in(input);
        std::ostringstream out;
        RunOn(in, out, std::move(options));
        return out.str();
    }
    // The same on any streams; returns the front end's exit status.
    int RunOn(std::istream& in, std::ostream& out, TerminalOptions options = {}) {
        std::unique_ptr<Frontend> frontend = CreateTerminalFrontend(in, out, std::cerr, std::move(options));
        ScopedFrontend active(*frontend);
        frontend->ShowForm(form);
        frontend->Run(form);
        return frontend->ExitStatus();
    }

    TApplication application;
    TForm form{nullptr};
    std::vector<std::string> pressed;
};

const std::string kPrompt3 = "Press a button (1-3, or its caption; q to quit):\n";
const std::string kHint3 = "Type a number from 1 to 3, a button's caption, or q to quit.\n";

TEST_F(TerminalWindow, ListsButtonsByTopThenLeftAndLabelsUnderThem) {
    AddButton("third", 24, 48);
    AddButton("first", 24, 16);
    AddButton("second", 130, 16);
    AddLabel("lower", 192, 40);
    AddLabel("upper", 192, 10);

    EXPECT_EQ(RunOn("3\n1\nq\n"),
              "W\n\n  1  first\n  2  second\n  3  third\n\n  upper\n  lower\n\n" + kPrompt3 +
                  "\nW\n\n  1  first\n  2  second\n  3  third\n\n  upper\n  lower\n\n" + kPrompt3 +
                  "\nW\n\n  1  first\n  2  second\n  3  third\n\n  upper\n  lower\n\n" + kPrompt3);
    EXPECT_EQ(pressed, (std::vector<std::string>{"third", "first"}));
}

using test_controls::TBigButton;
using test_controls::TGauge;

TEST_F(TerminalWindow, ListsControlsOfClassesDerivedFromButtonsAndLabelsAndNoOthers) {
    AddButton("plain", 24, 48);
    auto* big = new TBigButton(&form);
    big->Parent = &form;
    big->Caption = "big";
    big->Top = 16;
    big->OnClick = [this](TObject*) { pressed.push_back("big"); };
    auto* gauge = new TGauge(&form);
    gauge->Parent = &form;
    gauge->Caption = "gauge";
    AddLabel("text", 192, 10);

    const std::string window = "W\n\n  1  big\n  2  plain\n\n  text\n\n";
    const std::string prompt = "Press a button (1-2, or its caption; q to quit):\n";
    EXPECT_EQ(RunOn("big\n1\nq\n"), window + prompt + "\n" + window + prompt + "\n" + window + prompt);
    EXPECT_EQ(pressed, (std::vector<std::string>{"big", "big"}));
}

TEST_F(TerminalWindow, ALinePressesTheButtonItNamesQuitsOrGetsTheHint) {
    AddButton("STL vector", 24, 16);
    AddButton("Inne param.", 24, 48);
    AddButton("<int,string>", 24, 80);
    const std::string prompt = "Press a button (1-3, or its caption; q to quit):\n";
    const char* const quit = "(quit)";
    const char* const hint = nullptr;
    struct {
        std::string line;
        const char* gives;  // the button pressed, quit, or the hint (nothing pressed)
    } cases[] = {
        {"1", "STL vector"},          {"3", "<int,string>"},        {" 2 \r", "Inne param."},
        {"01", "STL vector"},         {"0000000001", "STL vector"}, {"000000000000000000003", "<int,string>"},
        {"STL vector", "STL vector"}, {"stl vector", "STL vector"}, {"STL   VECTOR", "STL vector"},
        {"\t stl \t vector  ", "STL vector"},                       {"inne PARAM.", "Inne param."},
        {"<INT,STRING>", "<int,string>"},
        {"q", quit},      {"Q", quit},       {" quit ", quit},     {"exit", quit},
        {"QUIT", quit},   {"Exit\r", quit},
        {"koniec", quit}, {" KONIEC ", quit}, {"wyjdz", quit},      {"Wyjdz", quit},
        {"wyjd\xC5\xBA", quit},  {"WYJD\xC5\xB9", quit},  // wyjdź, WYJDŹ in UTF-8
        {"wyjd\xBC", quit},      {"WYJD\xAC", quit},      // and in ISO-8859-2
        {"0", hint},      {"000", hint},     {"4", hint},          {"0004", hint},
        {"-1", hint},     {"+1", hint},      {"1x", hint},         {"1 2", hint},
        {"1000000001", hint},                {"99999999999999999999999", hint},
        {"STLvector", hint},                 {"STL vecto", hint},  {"Inne param", hint},
        {"", hint},       {"qq", hint},      {"q!", hint},         {"ex it", hint},
        {"konie", hint},  {"koniec!", hint}, {"wyjd", hint},       {"wyjd\xC5", hint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        pressed.clear();
        // After a quit, the rest of the input is never read: the 2 presses nothing.
        std::string output = RunOn(c.line + "\n2\nq\n");
        if (c.gives == quit) {
            EXPECT_TRUE(pressed.empty());
            EXPECT_EQ(output, "W\n\n  1  STL vector\n  2  Inne param.\n  3  <int,string>\n\n" + prompt);
        } else if (c.gives == hint) {
            EXPECT_EQ(pressed, std::vector<std::string>{"Inne param."});
            EXPECT_EQ(Count(output, "Type a number from 1 to 3, a button's caption, or q to quit.\n" + prompt), 1u);
        } else {
            EXPECT_EQ(pressed, (std::vector<std::string>{c.gives, "Inne param."}));
            EXPECT_EQ(Count(output, "a button's caption, or q"), 0u);
        }
    }
}

// The program's own buttons have their code (see terminal_lesson_test.cpp); these have none.
TEST_F(TerminalWindow, AButtonWithoutCodeSaysSoAndIsPressedAllTheSame) {
    AddColumn([] { ShowMessage("a"); });
    EXPECT_NE(RunOn("?first\n\nq\n").find(kPrompt3 + "There is no code to show for \"first\".\n\n[T]\n|a|\n"),
              std::string::npos);
    EXPECT_EQ(pressed, std::vector<std::string>{"first"});
}

// A caption is pressed as it is typed, even one that reads like asking for another's code.
TEST_F(TerminalWindow, ACaptionLikeACodeRequestPressesItsButton) {
    AddButton("first", 24, 16);
    AddButton("kod 1", 24, 48);
    AddButton("?1", 24, 80);
    RunOn("kod 1\n?1\n KOD   1\nq\n");
    EXPECT_EQ(pressed, (std::vector<std::string>{"kod 1", "?1", "kod 1"}));
}

TEST_F(TerminalWindow, ABoxShowsItsTextExactlyAndAnyLineClosesIt) {
    AddColumn([] {
        ShowMessage("a  ");
        ShowMessage("x\ny ");
        ShowMessage("");
    });
    // The lines that close the boxes would press buttons at the list; they must not.
    std::string output = RunOn("1\n2\nthird\n\nq\n");

    EXPECT_EQ(pressed, std::vector<std::string>{"first"});
    const std::string close = "(Enter closes the box)\n";
    EXPECT_NE(output.find(kPrompt3 + "\n[T]\n|a  |\n" + close + "\n[T]\n|x\ny |\n" + close +
                          "\n[T]\n||\n" + close + "\nW\n"),
              std::string::npos)
        << output;
}

TEST_F(TerminalWindow, AnErrorBoxIsMarkedAndTheWindowStaysUsable) {
    AddColumn([] { throw Exception("Boom"); });
    std::string output = RunOn("1\n\n1\n\nq\n");

    EXPECT_EQ(pressed, (std::vector<std::string>{"first", "first"}));
    EXPECT_EQ(Count(output, "\n[T] Error\n|Boom.|\n(Enter closes the box)\n\nW\n"), 2u) << output;
}

// The terminal layout, its width fixed.
TerminalOptions Terminal(bool bold, std::size_t columns = 80) {
    TerminalOptions options;
    options.terminalLayout = true;
    options.bold = bold;
    options.columns = [columns] { return columns; };
    return options;
}

TEST_F(TerminalWindow, TheTerminalLayoutFramesBoxesAndBoldsOnlyCaptions) {
    AddButton("first", 24, 16, [] {
        ShowMessage("ab ");
        ShowMessage("x\nyy");
        throw Exception("Boom");
    });
    const std::string bold = "\x1b[1m", normal = "\x1b[0m";
    const std::string window = bold + "W" + normal + "\n\n  1  first\n\n";
    const std::string prompt = "Press a button (1, or its caption; q to quit): ";
    const std::string close = "(Enter closes the box) ";
    // Once, under the first list.
    const std::string lessonHint = "A ? before a button's number or caption shows its code first: ?1\n\n";

    // The end of input at the prompt ends the prompt's line.
    const std::string styled = RunOn("1\n\n\n\n", Terminal(true));
    EXPECT_EQ(styled,
              window + lessonHint + prompt +
                  "\n" + bold + "[T]" + normal + "\n+---+\n|ab |\n+---+\n" + close +
                  "\n" + bold + "[T]" + normal + "\n+--+\n|x|\n|yy|\n+--+\n" + close +
                  "\n" + bold + "[T] Error" + normal + "\n+-----+\n|Boom.|\n+-----+\n" + close +
                  "\n" + window + prompt + "\n");
    // Without bold (NO_COLOR, a dumb terminal) the layout stays the same.
    EXPECT_EQ(RunOn("1\n\n\n\n", Terminal(false)), escapes::Without(styled));
}

TEST_F(TerminalWindow, EachBoxFitsTheWidthTheTerminalHasWhenItIsShown) {
    std::size_t columns = 7;
    AddButton("first", 24, 16, [&columns] {
        ShowMessage("aaaa bbbb");
        columns = 80;  // the terminal widened while the first box was open
        ShowMessage("aaaa bbbb");
    });
    TerminalOptions options = Terminal(false);
    options.columns = [&columns] { return columns; };
    EXPECT_NE(RunOn("1\n\n\nq\n", options)
                  .find("+-----+\n|aaaa \\\n|bbbb|\n+-----+\n(Enter closes the box) \n[T]\n"
                        "+---------+\n|aaaa bbbb|\n+---------+\n"),
              std::string::npos);
}

TEST_F(TerminalWindow, TheWindowsLinesWiderThanTheTerminalWrapAtTheirSpaces) {
    form.Caption = "A caption of the window that is too long";
    AddButton("first", 24, 16);
    AddLabel("a label  with  spaces, and a https://long.example/address/too/long", 100, 16);
    const std::string wide = RunOn("q\n", Terminal(false, 80));
    EXPECT_EQ(wide.find("A caption of the window that is too long\n"), 0u) << wide;
    EXPECT_NE(wide.find("\n  a label  with  spaces, and a https://long.example/address/too/long\n"), std::string::npos)
        << wide;
    // Where it fits, a text is exactly itself; where not, its words stay whole, a label's lines
    // keep its indent, and a word wider than the terminal stands alone.
    const std::string narrow = RunOn("x\nq\n", Terminal(false, 30));
    EXPECT_EQ(narrow.find("A caption of the window that\nis too long\n"), 0u) << narrow;
    EXPECT_NE(narrow.find("\n  a label  with  spaces, and a\n  https://long.example/address/too/long\n"),
              std::string::npos)
        << narrow;
    EXPECT_NE(narrow.find("\nPress a button (1, or its\ncaption; q to quit): "), std::string::npos) << narrow;
    EXPECT_NE(narrow.find("): Type a number from 1 to 1, a\nbutton's caption, or q to\nquit.\n"), std::string::npos)
        << narrow;
    // A pipe's output stays what scripts read, whatever the width.
    TerminalOptions pipe;
    pipe.columns = [] { return std::size_t{30}; };
    EXPECT_NE(RunOn("q\n", pipe).find("A caption of the window that is too long\n"), std::string::npos);
}

TEST_F(TerminalWindow, TheEndOfInputInABoxLetsTheRestOfTheDemonstrationRunThrough) {
    bool finished = false;
    AddColumn([&finished] {
        ShowMessage("one");
        ShowMessage("two");
        ShowMessage("three");
        finished = true;
        throw Exception("late");
    });
    const std::string start = "W\n\n  1  first\n  2  second\n  3  third\n\n" + kPrompt3;
    const std::string close = "(Enter closes the box)\n";
    struct {
        std::string input;
        std::string output;
    } cases[] = {
        {"1\n\n", start + "\n[T]\n|one|\n" + close + "\n[T]\n|two|\n" + close},
        {"1\n", start + "\n[T]\n|one|\n" + close},
        {"1", start + "\n[T]\n|one|\n" + close},  // a last line without its newline
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        finished = false;
        CapturedErrors errors;
        EXPECT_EQ(RunOn(c.input), c.output);
        EXPECT_TRUE(finished);
        // The error came when no one was left to close its box: it goes to standard error.
        EXPECT_EQ(errors.str(), "T: late.\n");
    }
}

TEST_F(TerminalWindow, AnOverlongLineIsOneLineOfGarbage) {
    AddColumn();
    // Either line would press "first" if it were kept whole and trimmed.
    std::string blanks(1 << 20, ' ');
    std::string output = RunOn(blanks + "1\n" + "1" + blanks + "\n2\nq\n");

    EXPECT_EQ(pressed, std::vector<std::string>{"second"});
    EXPECT_EQ(Count(output, kHint3), 2u);
    EXPECT_LT(output.size(), 1000u);  // nothing of the line is echoed

    // The same as the last line, without its newline.
    pressed.clear();
    EXPECT_EQ(Count(RunOn(blanks + "1"), kHint3), 1u);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(TerminalWindow, ClosingTheWindowFromAHandlerEndsRun) {
    AddColumn([this] { form.Close(); });
    std::string output = RunOn("1\n1\nq\n");

    EXPECT_EQ(pressed, std::vector<std::string>{"first"});
    EXPECT_EQ(Count(output, kPrompt3), 1u);
}

TEST(TerminalStyle, OnlyATerminalGetsTheTerminalLayoutAndNoColorADumbOrMissingTermDropBoldAndColour) {
    struct {
        bool terminal;
        const char* noColor;
        const char* term;
        bool layout, bold, colour;
    } cases[] = {
        {false, nullptr, "xterm", false, false, false}, {true, nullptr, "xterm", true, true, true},
        {true, nullptr, nullptr, true, false, false},   {true, nullptr, "", true, false, false},
        {true, "", "xterm", true, true, true},          {true, "1", "xterm", true, false, false},
        {true, "0", "xterm", true, false, false},       {true, nullptr, "dumb", true, false, false},
        {false, "1", "dumb", false, false, false},
    };
    for (const auto& c : cases) {
        TerminalOptions options = ChooseOptions(c.terminal, c.noColor, c.term);
        SCOPED_TRACE(testing::Message() << c.terminal << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)")
                                        << " TERM=" << (c.term ? c.term : "(unset)"));
        EXPECT_EQ(options.terminalLayout, c.layout);
        EXPECT_EQ(options.bold, c.bold);
        EXPECT_EQ(options.colour, c.colour);
    }
}

std::string Unframe(const std::vector<std::string>& lines) {
    std::string problem;
    std::string text = framed::Unframe(lines, problem);
    EXPECT_EQ(problem, "");
    return text;
}

TEST(FrameBox, CutsAtTheLastRunOfSpacesThatFitsOrAtTheEdgeAndKeepsEveryCharacter) {
    struct {
        std::string text;
        std::size_t columns;
        std::vector<std::string> lines;  // between the rules
    } cases[] = {
        {"ab ", 80, {"|ab |"}},
        {"", 80, {"||"}},
        {"x\nyy", 80, {"|x|", "|yy|"}},
        {"12345678", 10, {"|12345678|"}},          // exactly as wide as the terminal
        {"123456789", 10, {"|12345678\\", "|9|"}},  // one column more: cut at the edge
        {"aaa bbb ccc", 10, {"|aaa bbb \\", "|ccc|"}},
        {"aaa bbb ccc", 9, {"|aaa \\", "|bbb ccc|"}},
        {"aa  bb", 6, {"|aa  \\", "|bb|"}},     // the run of spaces stays whole on the first piece
        {"aa    bb", 6, {"|aa  \\", "|  bb|"}},  // a run too long for the frame is cut
        {"a bbbbbbb", 6, {"|a \\", "|bbbb\\", "|bbb|"}},
        {"a  ", 4, {"|a \\", "| |"}},           // trailing spaces stay visible
        {"ab\n\ncd ef", 5, {"|ab|", "||", "|cd \\", "|ef|"}},
        {"\xc5\xbc\xc3\xb3\xc5\x82w", 4, {"|\xc5\xbc\xc3\xb3\\", "|\xc5\x82w|"}},  // UTF-8 kept whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" in " + std::to_string(c.columns) + " columns");
        std::vector<std::string> box = FrameBox(c.text, c.columns);
        ASSERT_EQ(box.size(), c.lines.size() + 2);
        EXPECT_EQ(std::vector<std::string>(box.begin() + 1, box.end() - 1), c.lines);
        EXPECT_EQ(box.front(), box.back());
        EXPECT_EQ(Unframe(box), c.text);
    }
}

TEST(FrameBox, TheFrameIsAsWideAsTheLongestLineAndAtMostTheTerminal) {
    const std::string text = "vector: 0  1  1  2  3  5  8  13  21  34  55  89  144  233  377  610  987  1597  "
                             "2584  4181  6765  10946  17711  28657  46368  75025  121393  196418  "
                             "317811  514229  832040  1346269  ";
    for (std::size_t columns : {3u, 4u, 17u, 40u, 80u, 199u, 200u, 500u}) {
        SCOPED_TRACE(columns);
        std::vector<std::string> box = FrameBox(text, columns);
        EXPECT_EQ(box.front(), "+" + std::string(std::min(columns, text.size() + 2) - 2, '-') + "+");
        for (const std::string& line : box) EXPECT_LE(line.size(), columns);
        EXPECT_EQ(Unframe(box), text);
    }
}

// Columns as the terminal shows them: a wide character takes two, a combining mark none and
// stays with the character it marks.
TEST(FrameBox, MeasuresTheColumnsATerminalShows) {
    const std::string wide = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";  // three wide characters
    const std::string e = "e\xcc\x81";                                     // e and a combining acute
    struct {
        std::string text;
        std::size_t columns;
        std::vector<std::string> box;  // rules included
    } cases[] = {
        {wide, 80, {"+------+", "|" + wide + "|", "+------+"}},
        {wide, 6, {"+----+", "|" + wide.substr(0, 6) + "\\", "|" + wide.substr(6) + "|", "+----+"}},
        {wide, 5, {"+---+", "|" + wide.substr(0, 3) + "\\", "|" + wide.substr(3, 3) + "\\", "|" + wide.substr(6) + "|",
                   "+---+"}},
        {"a" + e + "b", 80, {"+---+", "|a" + e + "b|", "+---+"}},
        {"a" + e + "b", 4, {"+--+", "|a" + e + "\\", "|b|", "+--+"}},
        // Narrower than one character: each goes alone.
        {wide, 1, {wide.substr(0, 3), wide.substr(3, 3), wide.substr(6)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" in " + std::to_string(c.columns) + " columns");
        EXPECT_EQ(FrameBox(c.text, c.columns), c.box);
    }
    EXPECT_EQ(Columns(wide), 6u);
    EXPECT_EQ(Columns(e), 1u);
}

// Too narrow for a frame, a terminal gets the text's lines cut to its width, every character
// kept in order.
TEST(FrameBox, ATerminalTooNarrowForAFrameGetsTheTextUnframedInPiecesOfItsWidth) {
    struct {
        std::string text;
        std::size_t columns;
        std::vector<std::string> lines;
    } cases[] = {
        {"abc", 1, {"a", "b", "c"}},
        {"abc", 2, {"ab", "c"}},
        {"a bc\nd", 2, {"a ", "bc", "d"}},  // cut after the space, as in a frame
        {"ab\n\nc", 2, {"ab", "", "c"}},
        {"", 1, {""}},
        {"\xc5\xbc\xc3\xb3\xc5\x82", 2, {"\xc5\xbc\xc3\xb3", "\xc5\x82"}},  // UTF-8 kept whole
        {"x", 0, {"x"}},  // a width the terminal does not give: still one column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" in " + std::to_string(c.columns) + " columns");
        EXPECT_EQ(FrameBox(c.text, c.columns), c.lines);
    }
    const std::string text = "vector: 0  1  1  2  3  5  8  13  21  34  55  89  144  233  377  610  987  ";
    for (std::size_t columns : {1u, 2u}) {
        SCOPED_TRACE(columns);
        std::string joined;
        for (const std::string& line : FrameBox(text, columns)) {
            EXPECT_LE(Columns(line), columns) << line;
            joined += line;
        }
        EXPECT_EQ(joined, text);
    }
}

// A stream buffer that takes limit bytes and then fails, or fails every read.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::size_t limit) : limit_(limit) {}
    std::string written;

protected:
    int_type overflow(int_type c) override {
        if (written.size() == limit_) return traits_type::eof();
        written += traits_type::to_char_type(c);
        return c;
    }
    int_type underflow() override { throw std::runtime_error("the device is gone"); }

private:
    std::size_t limit_;
};

TEST_F(TerminalWindow, AFailedWriteEndsTheSessionAtOnceAndSaysSoOnce) {
    int boxes = 0;
    AddColumn([&boxes] {
        for (int i = 0; i < 5; ++i) {
            ShowMessage("text");
            ++boxes;
        }
    });
    const std::string window = "W\n\n  1  first\n  2  second\n  3  third\n\n";
    // The output fails at the window, at the first prompt, and in the middle of the first box.
    for (std::size_t limit : {std::size_t{3}, window.size() + 5, window.size() + kPrompt3.size() + 8}) {
        SCOPED_TRACE(limit);
        FailingBuffer failing(limit);
        std::ostream out(&failing);
        std::istringstream in("1\n\n\n\n\n\nq\n");
        CapturedErrors errors;
        boxes = 0;
        pressed.clear();
        EXPECT_EQ(RunOn(in, out), kExitInputOutputError);
        EXPECT_EQ(errors.str(), "T: cannot write output\n");
        // Nothing is read once the output has failed; a demonstration under way runs through.
        const bool pressedFirst = limit > window.size() + kPrompt3.size();
        EXPECT_EQ(in.tellg(), pressedFirst ? 2 : 0);
        EXPECT_EQ(boxes, pressedFirst ? 5 : 0);
    }
}

TEST_F(TerminalWindow, AFailedReadEndsTheSessionAndSaysSo) {
    AddColumn();
    FailingBuffer failing(0);
    std::istream in(&failing);
    std::ostringstream out;
    CapturedErrors errors;
    EXPECT_EQ(RunOn(in, out, Terminal(true)), kExitInputOutputError);
    EXPECT_EQ(errors.str(), "T: cannot read input\n");
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(out.str().substr(out.str().size() - 3), ": \n");  // the prompt's line is ended
}

}  // namespace
