// The lessons compiled into the program: their text is the source tree's, their tokens give it
// back, and every box of every button points at a line of that button's lesson that shows it.

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "DesignedWindow.h"
#include "RecordingFrontend.h"
#include "Unit1.h"
#include "vcl/Dialogs.h"
#include "vcl/Lesson.h"
#include "vcl/StdCtrls.h"

namespace {

std::string ReadSource(std::string_view name) {
    std::ifstream in(std::string(SZABLONY_SOURCE_DIR "/").append(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const LessonBook& Book() {
    const LessonBook* book = ApplicationLessons();
    if (book == nullptr) throw std::logic_error("the program has no lessons");
    return *book;
}

TEST(LessonFiles, HoldTheSourceTreesTextAndTokensThatGiveItBack) {
    ASSERT_FALSE(Book().files.empty());
    for (const LessonFile& file : Book().files) {
        SCOPED_TRACE(std::string(file.name));
        const std::string source = ReadSource(file.name);
        ASSERT_FALSE(source.empty());
        EXPECT_EQ(file.text, source);

        // Lines, joined by line ends, are the text; each line's tokens are the line.
        std::string joined;
        for (unsigned n = 1; n <= file.LineCount(); ++n) {
            std::string line;
            for (const LessonToken& token : file.LineTokensOf(n))
                line += file.text.substr(token.begin, token.length);
            EXPECT_EQ(line, file.Line(n)) << "line " << n;
            joined += std::string(file.Line(n)) + "\n";
        }
        EXPECT_EQ(joined, source);
        EXPECT_TRUE(file.Line(0).empty());
        EXPECT_TRUE(file.Line(file.LineCount() + 1).empty());
    }
}

TEST(LessonFiles, AreNamedByTheCompilersNamesOfThem) {
    const LessonFile* file = Book().File("templates/TKlasa2.h");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Names("/home/a/src/templates/TKlasa2.h"));
    EXPECT_TRUE(file->Names("../templates/TKlasa2.h"));
    EXPECT_FALSE(file->Names("/x/mytemplates/TKlasa2.h"));
    EXPECT_FALSE(file->Names("templates/TKlasa2.hpp"));
    EXPECT_EQ(Book().File("nothing/TKlasa2.h"), nullptr);
}

class Lessons : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator('.');
        application.CreateForm(&form);
    }
    TButton& Button(const std::string& name) {
        auto* button = dynamic_cast<TButton*>(form->FindComponent(name));
        if (button == nullptr) throw std::invalid_argument(name);
        return *button;
    }
    RecordingFrontend frontend;
    TApplication application;
    TForm1* form = nullptr;
};

// Every box a button shows comes from a line of that button's lesson that calls ShowMessage (in
// a demonstration, or in a template's member that shows its values), the
// boxes are counted from 1 within the click, and they are the boxes a real click shows.
TEST_F(Lessons, PointEveryBoxOfEveryButtonAtTheLineThatShowsIt) {
    for (const designed::ButtonTexts& expected : designed::Buttons()) {
        SCOPED_TRACE(expected.button);
        TButton& button = Button(expected.button);
        const Lesson* lesson = LessonFor(button);
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(lesson->sections.front().kind, SectionKind::Handler);
        EXPECT_EQ(lesson->sections.front().file->name, "app/Unit1.cpp");

        const std::vector<BoxOrigin> origins = BoxesOfClick(button);
        ASSERT_EQ(origins.size(), expected.texts.size());
        for (std::size_t i = 0; i < origins.size(); ++i) {
            SCOPED_TRACE("box " + std::to_string(i + 1));
            EXPECT_EQ(origins[i].button, &button);
            EXPECT_EQ(origins[i].index, static_cast<int>(i + 1));
            const LessonSection* section = lesson->Find(origins[i].file, origins[i].line);
            ASSERT_NE(section, nullptr) << origins[i].file << ":" << origins[i].line;
            EXPECT_NE(section->kind, SectionKind::Handler);
            EXPECT_NE(section->file->Line(origins[i].line).find("ShowMessage("), std::string_view::npos)
                << section->file->Line(origins[i].line);
        }
        // The dry run showed nothing on the front end that was active.
        EXPECT_TRUE(frontend.boxes.empty());
        EXPECT_EQ(ShowingBox(), nullptr);
    }
}

// A count that fails on the way is reported as any failed click is, and counts nothing, so that
// no box is numbered against a wrong total.
TEST_F(Lessons, ACountThatFailsShowsTheErrorBoxAndCountsNothing) {
    TButton& button = Button("Button8");
    button.OnClick = [](TObject*) {
        ShowMessage("one");
        throw std::bad_alloc();
    };
    EXPECT_TRUE(BoxesOfClick(button).empty());
    EXPECT_EQ(frontend.boxes, (std::vector<RecordedBox>{{true, application.Title.str(), "Out of memory."}}));
}

TEST_F(Lessons, ShowTheHandlerTheDemonstrationAndTheTemplatesItUses) {
    const Lesson* lesson = LessonFor(Button("Button3"));
    ASSERT_NE(lesson, nullptr);
    std::vector<std::string> templates;
    bool declaration = false;
    for (const LessonSection& section : lesson->sections) {
        if (section.kind == SectionKind::Template) {
            templates.emplace_back(section.file->name);
            EXPECT_EQ(section.first, 1u);
            EXPECT_EQ(section.last, section.file->LineCount());
        }
        for (unsigned n = section.first; n <= section.last; ++n)
            if (section.file->Line(n).find(R"(TKlasa2<int, AnsiString> a = TKlasa2<int, AnsiString>(1, "Malleus");)") !=
                std::string_view::npos)
                declaration = section.kind == SectionKind::Demonstration;
    }
    EXPECT_TRUE(declaration);
    EXPECT_EQ(templates, (std::vector<std::string>{"templates/TKlasa2.h", "templates/TKlasa1.h"}));
    EXPECT_EQ(LessonFor(Button("Button8"))->Find("demos/ClassTemplates.cpp", 1), nullptr);
}

// While a box is open it is the one ShowingBox names; a box opened from within another's (as
// a front end's own) is counted on and gives the outer one back when it closes.
TEST_F(Lessons, NameTheBoxOpenNowAndCountTheBoxesOfAClick) {
    std::vector<BoxOrigin> seen;
    frontend.onMessage = [&](std::size_t) {
        seen.push_back(*ShowingBox());
        if (seen.size() > 1) return;
        ShowMessage("inner");
        EXPECT_EQ(ShowingBox()->line, seen.front().line);
    };
    EXPECT_EQ(ShowingBox(), nullptr);
    const unsigned line = __LINE__ + 1;
    ShowMessage("outer");
    EXPECT_EQ(ShowingBox(), nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].line, line);
    EXPECT_TRUE(std::string_view(seen[0].file).ends_with("tests/lesson_test.cpp"));
    EXPECT_EQ(seen[0].button, nullptr);
    EXPECT_EQ(seen[1].index, seen[0].index + 1);

    // A click counts from 1, and the count outside it goes on afterwards.
    frontend.onMessage = [&](std::size_t) { seen.push_back(*ShowingBox()); };
    Button("Button8").Click();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].index, 1);
    EXPECT_EQ(seen[3].index, 2);
    ShowMessage("after");
    EXPECT_EQ(seen.back().index, seen[1].index + 1);
    EXPECT_EQ(seen.back().button, nullptr);
}

}  // namespace
