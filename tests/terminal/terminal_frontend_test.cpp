// The terminal front end on string streams: the window list, what a typed line presses, the
// boxes in plain and styled output, the end of input, and over-long lines.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "TerminalFrontend.h"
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
    std::string RunOn(const std::string& input, bool styled = false) {
        std::istringstream in(input);
        std::ostringstream out;
        std::unique_ptr<Frontend> frontend = CreateTerminalFrontend(in, out, styled);
        ScopedFrontend active(*frontend);
        frontend->ShowForm(form);
        frontend->Run(form);
        return out.str();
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

TEST_F(TerminalWindow, ALinePressesTheButtonItNamesOrGetsTheHint) {
    AddColumn();
    struct {
        std::string line;
        const char* presses;  // nullptr: the hint, and nothing pressed
    } cases[] = {
        {"1", "first"},       {"3", "third"},      {" 2 \r", "second"},  {"second", "second"},
        {"\t third  ", "third"}, {"0", nullptr},   {"4", nullptr},       {"-1", nullptr},
        {"+1", nullptr},      {"1x", nullptr},     {"1 2", nullptr},     {"First", nullptr},
        {"sec", nullptr},     {"", nullptr},       {"Q", nullptr},       {"quit", nullptr},
        {"99999999999999999999999", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        pressed.clear();
        std::string output = RunOn(c.line + "\nq\n");
        if (c.presses != nullptr) {
            EXPECT_EQ(pressed, std::vector<std::string>{c.presses});
            EXPECT_EQ(Count(output, kHint3), 0u);
        } else {
            EXPECT_TRUE(pressed.empty());
            EXPECT_EQ(Count(output, kHint3), 1u);
            EXPECT_EQ(Count(output, "\nW\n"), 0u);  // the window is not listed again
        }
    }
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

TEST_F(TerminalWindow, StyledOutputFramesBoxesAndBoldsOnlyCaptions) {
    AddButton("first", 24, 16, [] {
        ShowMessage("ab ");
        ShowMessage("x\nyy");
        throw Exception("Boom");
    });
    const std::string bold = "\x1b[1m", normal = "\x1b[0m";
    const std::string window = bold + "W" + normal + "\n\n  1  first\n\n";
    const std::string prompt = "Press a button (1, or its caption; q to quit): ";
    const std::string close = "(Enter closes the box) ";

    // The end of input at the prompt ends the prompt's line.
    EXPECT_EQ(RunOn("1\n\n\n\n", true),
              window + prompt +
                  "\n" + bold + "[T]" + normal + "\n+---+\n|ab |\n+---+\n" + close +
                  "\n" + bold + "[T]" + normal + "\n+--+\n|x|\n|yy|\n+--+\n" + close +
                  "\n" + bold + "[T] Error" + normal + "\n+-----+\n|Boom.|\n+-----+\n" + close +
                  "\n" + window + prompt + "\n");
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

TEST(TerminalStyle, OnlyATerminalWithoutNoColorIsStyled) {
    struct {
        bool terminal;
        const char* noColor;
        const char* term;
        bool styled;
    } cases[] = {
        {false, nullptr, "xterm", false}, {true, nullptr, "xterm", true},
        {true, nullptr, nullptr, true},   {true, "", "xterm", true},
        {true, "1", "xterm", false},      {true, "0", "xterm", false},
        {true, nullptr, "dumb", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UseStyledOutput(c.terminal, c.noColor, c.term), c.styled)
            << c.terminal << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)")
            << " TERM=" << (c.term ? c.term : "(unset)");
    }
}

}  // namespace
