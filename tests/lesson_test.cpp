// The lessons compiled into the program: their text is the source tree's, their tokens give it
// back, and every box of every button points at a line of that button's lesson that shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "DesignedWindow.h"
#include "RecordingFrontend.h"
#include "Resources.h"
#include "Unit1.h"
#include "vcl/Dialogs.h"
#include "vcl/Lesson.h"
#include "vcl/LessonSession.h"
#include "vcl/StdCtrls.h"

namespace {

std::string ReadSource(std::string_view name) {
    std::ifstream in(std::string(SZABLONY_SOURCE_DIR "/").append(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const LessonBook& Book() {
    RegisterLessons();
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

TEST(LessonFiles, KeepTheHighlightersKinds) {
    const LessonFile* file = Book().File("templates/TKlasa2.h");
    ASSERT_NE(file, nullptr);
    std::vector<std::pair<std::string_view, TokenKind>> seen;
    for (const LessonToken& token : file->Tokens()) seen.emplace_back(file->text.substr(token.begin, token.length), token.kind);
    for (auto expected : {std::pair{std::string_view("template"), TokenKind::Keyword},
                          std::pair{std::string_view("#pragma once"), TokenKind::Preprocessor}})
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected.first;
}

// Where each packed token begins and where each line starts follow from the text alone.
TEST(LessonFiles, UnpackFromTheTextAndPackedTokens) {
    auto packed = [](TokenKind kind, unsigned length) {
        return static_cast<std::uint16_t>(static_cast<unsigned>(kind) << 12 | length);
    };
    struct Case {
        std::string_view text;
        std::vector<std::uint16_t> tokens;
        std::vector<std::uint32_t> lineStarts, lineTokens;
        std::vector<LessonToken> unpacked;
    };
    const Case cases[] = {
        {"", {}, {0, 0}, {0, 0}, {}},
        {"\n", {}, {0, 1}, {0, 0}, {}},
        // Blank lines between, and a last line without its line end.
        {"ab\n\n\ncd",
         {packed(TokenKind::Keyword, 2), packed(TokenKind::Operator, 1), packed(TokenKind::Name, 1)},
         {0, 3, 4, 5, 7},
         {0, 1, 1, 1, 3},
         {{TokenKind::Keyword, 0, 2}, {TokenKind::Operator, 5, 1}, {TokenKind::Name, 6, 1}}},
        // A length running past its line is cut at the line's end.
        {"x\n", {packed(TokenKind::Comment, 9)}, {0, 2}, {0, 1}, {{TokenKind::Comment, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        std::vector<LessonToken> tokens(c.tokens.size());
        std::vector<std::uint32_t> lineStarts(LessonLineTableSize(c.text)), lineTokens(lineStarts.size());
        const LessonFile file("t.h", c.text, c.tokens, {tokens, lineStarts, lineTokens});
        EXPECT_EQ(file.text, c.text);
        EXPECT_EQ(std::vector(file.LineStarts().begin(), file.LineStarts().end()), c.lineStarts);
        EXPECT_EQ(std::vector(file.LineTokens().begin(), file.LineTokens().end()), c.lineTokens);
        ASSERT_EQ(file.Tokens().size(), c.unpacked.size());
        for (std::size_t i = 0; i < c.unpacked.size(); ++i) {
            EXPECT_EQ(file.Tokens()[i].kind, c.unpacked[i].kind) << i;
            EXPECT_EQ(file.Tokens()[i].begin, c.unpacked[i].begin) << i;
            EXPECT_EQ(file.Tokens()[i].length, c.unpacked[i].length) << i;
        }
    }
}

// Storage of the wrong size, or tokens that do not cover the text, give a file of no lines
// rather than tables written past their end or half filled.
TEST(LessonFiles, UnpackIntoNothingWhenTheStorageOrTokensDoNotFit) {
    const std::uint16_t one[] = {static_cast<std::uint16_t>(static_cast<unsigned>(TokenKind::Name) << 12 | 2)};
    struct Case {
        const char* what;
        std::string_view text;
        std::size_t tokens, lines;
    };
    for (const Case& c : {Case{"too few tokens", "ab\n", 0, 2}, Case{"too few lines", "ab\n", 1, 1},
                          Case{"too many lines", "ab\n", 1, 3}, Case{"text left over", "abc\n", 1, 2}}) {
        SCOPED_TRACE(c.what);
        std::vector<LessonToken> tokens(c.tokens);
        std::vector<std::uint32_t> lineStarts(c.lines), lineTokens(c.lines);
        const LessonFile file("t.h", c.text, one, {tokens, lineStarts, lineTokens});
        EXPECT_EQ(file.LineCount(), 0u);
        EXPECT_TRUE(file.Tokens().empty());
        EXPECT_TRUE(file.Line(1).empty());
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
        RegisterLessons();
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

// The line that shows each box of each button's click, in order.
const std::pair<const char*, std::vector<std::string>> kBoxPlaces[] = {
    {"Button1", {"demos/VectorDemo.cpp:16", "demos/VectorDemo.cpp:16", "demos/VectorDemo.cpp:16",
                 "demos/VectorDemo.cpp:16", "demos/VectorDemo.cpp:16"}},
    {"Button2", {"demos/ClassTemplates.cpp:14", "demos/ClassTemplates.cpp:17", "demos/ClassTemplates.cpp:22",
                 "demos/ClassTemplates.cpp:26", "demos/ClassTemplates.cpp:29", "demos/ClassTemplates.cpp:33",
                 "demos/ClassTemplates.cpp:38", "demos/ClassTemplates.cpp:40"}},
    {"Button3", {"demos/ClassTemplates.cpp:45", "demos/ClassTemplates.cpp:48", "demos/ClassTemplates.cpp:50"}},
    {"Button4", {"templates/TKlasaDomyslna.h:10", "demos/Specializations.cpp:16", "templates/TKlasa3.h:16",
                 "demos/Specializations.cpp:19", "templates/TKlasaCalkowita.h:11", "demos/Specializations.cpp:22"}},
    {"Button5", {"templates/TTablica.h:15", "demos/Specializations.cpp:27", "templates/TTablica.h:31",
                 "demos/Specializations.cpp:30"}},
    {"Button6", {"demos/MinComplexMeta.cpp:15", "demos/MinComplexMeta.cpp:16", "demos/MinComplexMeta.cpp:19",
                 "demos/MinComplexMeta.cpp:22"}},
    {"Button7", {"demos/MinComplexMeta.cpp:30"}},
    {"Button8", {"demos/MinComplexMeta.cpp:34", "demos/MinComplexMeta.cpp:35"}},
};

// What a lesson session says of each box of its button's click: which box of how many, its
// section (a demonstration's or a template's, never the handler's) and the line that shows it,
// the last of the lines marked. The count is known without running the click twice.
TEST_F(Lessons, SayOfEachBoxOfAClickItsNumberOfHowManyItsSectionAndLine) {
    ASSERT_EQ(std::size(kBoxPlaces), designed::Buttons().size());
    for (const auto& [name, places] : kBoxPlaces) {
        SCOPED_TRACE(name);
        TButton& button = Button(name);
        LessonSession session;
        ASSERT_TRUE(session.Show(button));
        EXPECT_EQ(session.Shown()->sections.front().kind, SectionKind::Handler);
        EXPECT_EQ(session.Shown()->sections.front().file->name, "app/Unit1.cpp");
        struct Seen {
            int index, count;
            std::string place;
            SectionKind kind;
            std::string line;
            bool markedLast;
        };
        std::vector<Seen> seen;
        frontend.onMessage = [&](std::size_t) {
            const std::optional<LessonBox> box = session.Open();
            if (!box || box->section == nullptr) {
                seen.push_back({-1, -1, "not in the lesson", SectionKind::Handler, "", false});
                return;
            }
            const std::span<const LessonPlace> marks = box->Marks();
            seen.push_back({box->index, box->count,
                            std::string(box->shown.file->name) + ":" + std::to_string(box->shown.line),
                            box->section->kind, std::string(box->shown.file->Line(box->shown.line)),
                            !marks.empty() && marks.back() == box->shown});
        };
        int runs = 0;
        const auto handler = button.OnClick;
        button.OnClick = [&](TObject* sender) {
            ++runs;
            handler(sender);
        };
        button.Click();
        EXPECT_EQ(runs, 1);
        ASSERT_EQ(seen.size(), designed::TextsOf(name).size());
        std::vector<std::string> shownPlaces;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE("box " + std::to_string(i + 1));
            shownPlaces.push_back(seen[i].place);
            EXPECT_EQ(seen[i].index, static_cast<int>(i + 1));
            EXPECT_EQ(seen[i].count, static_cast<int>(seen.size()));
            EXPECT_NE(seen[i].kind, SectionKind::Handler);
            EXPECT_NE(seen[i].line.find("ShowMessage("), std::string::npos) << seen[i].line;
            EXPECT_TRUE(seen[i].markedLast);
        }
        EXPECT_EQ(shownPlaces, places);
        frontend.onMessage = nullptr;
        frontend.Clear();

        // Nothing to say of no box, a box of no click, of another button's, or once closed.
        EXPECT_FALSE(session.Of(nullptr));
        EXPECT_EQ(ShowingBox(), nullptr);
        std::optional<LessonBox> outside;
        frontend.onMessage = [&](std::size_t) { outside = session.Open(); };
        ShowMessage("outside");
        EXPECT_FALSE(outside);
        Button(std::string(name) == "Button8" ? "Button7" : "Button8").Click();
        EXPECT_FALSE(outside);
        session.Close();
        button.Click();
        EXPECT_FALSE(outside);
        frontend.onMessage = nullptr;
    }
}

// A box that does not stand where the compiler saw the box of its number keeps its number and
// has no count; memory running out in the click gives the error box, with nothing marked.
TEST_F(Lessons, NumberNoBoxAgainstAWrongCount) {
    TButton& button = Button("Button8");
    const auto handler = button.OnClick;
    button.OnClick = [&](TObject* sender) {
        handler(sender);
        handler(sender);
    };
    LessonSession session;
    ASSERT_TRUE(session.Show(button));
    std::vector<std::pair<int, int>> seen;
    bool errorMarked = true;
    frontend.onMessage = [&](std::size_t index) {
        const std::optional<LessonBox> box = session.Open();
        seen.emplace_back(box ? box->index : -1, box ? box->count : -1);
        if (index == 2) throw std::bad_alloc();
    };
    frontend.onError = [&] { errorMarked = session.Open().has_value(); };
    button.Click();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 0}}));
    ASSERT_EQ(frontend.boxes.size(), 4u);
    EXPECT_EQ(frontend.boxes.back(), (RecordedBox{true, application.Title.str(), "Out of memory."}));
    EXPECT_FALSE(errorMarked);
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

namespace {

// g++'s and clang's names of the functions a box can be shown from, each in the one spelling.
TEST(InstantiationSpelling, GivesOneSpellingForEitherCompilersName) {
    const struct {
        const char* name;
        const char* spelled;
    } cases[] = {
        {"TTablica<T, STALA>::TTablica(T) [with T = double; int STALA = 10]",
         "TTablica<double, 10>::TTablica(), T = double, STALA = 10"},
        {"TTablica<double, 10>::TTablica(T) [T = double, STALA = 10]",
         "TTablica<double, 10>::TTablica(), T = double, STALA = 10"},
        {"TTablica<T, 0>::TTablica(T) [with T = double]", "TTablica<double, 0>::TTablica(), T = double"},
        {"TTablica<double, 0>::TTablica(T) [T = double]", "TTablica<double, 0>::TTablica(), T = double"},
        {"AnsiString TKlasa2<T1, T2>::ToString() const [with T1 = int; T2 = float]",
         "TKlasa2<int, float>::ToString(), T1 = int, T2 = float"},
        {"TKlasa3<T>::TKlasa3(float, T) [with T = AnsiString]", "TKlasa3<AnsiString>::TKlasa3(), T = AnsiString"},
        // An argument with a comma of its own, and a function template's own parameters.
        {"TKlasa2<T1, T2>::TKlasa2() [with T1 = std::pair<int, int>; T2 = int]",
         "TKlasa2<std::pair<int, int>, int>::TKlasa2(), T1 = std::pair<int, int>, T2 = int"},
        {"TKlasa2<std::pair<int, int>, int>::TKlasa2() [T1 = std::pair<int, int>, T2 = int]",
         "TKlasa2<std::pair<int, int>, int>::TKlasa2(), T1 = std::pair<int, int>, T2 = int"},
        {"const T& Min(const T&, const T&) [with T = int]", "Min<int>(), T = int"},
        {"const T &Min(const T &, const T &) [T = int]", "Min<int>(), T = int"},
        // Not a template's: nothing to say.
        {"void demos::SzablonKlasy()", ""},
        {"TKlasaCalkowita::TKlasaCalkowita(float, int)", ""},
        {"void ShowVector(int, std::vector<int>)", ""},
        {"", ""},
        {"f() [nonsense]", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(InstantiationSpelling(c.name), c.spelled) << c.name;
}

}  // namespace

namespace {

// For the boxes a click shows, the statement of the demonstration that led to each and the
// instantiation it ran in (empty: not a template's); boxes left out show their statement's
// own ShowMessage.
struct BoxExpected {
    int index;
    const char* statement;
    std::size_t calls;
    const char* instantiation;
};
struct ButtonExpected {
    const char* button;
    std::vector<BoxExpected> boxes;
};

const ButtonExpected kExpectedPaths[] = {
    {"Button1",
     {{1, "ShowVector(n, v);", 2, ""},
      {2, "ShowVector(n, v);", 2, ""},
      {3, "ShowVector(static_cast<int>(v.size()), v);", 2, ""},
      {4, "ShowVector(v);", 3, ""},
      {5, "ShowVector(v);", 3, ""}}},
    {"Button4",
     {{1, "TKlasaDomyslna<int> a(1, 2);", 2, "TKlasaDomyslna<int, int>::TKlasaDomyslna(), T1 = int, T2 = int"},
      {3, "TKlasa3<AnsiString> b(1.0, \"Yotz!\");", 2, "TKlasa3<AnsiString>::TKlasa3(), T = AnsiString"},
      {5, "TKlasaCalkowita c(1.0, 2);", 2, ""}}},
    {"Button5",
     {{1, "TTablica<double, 10> nk1(0.0);", 2, "TTablica<double, 10>::TTablica(), T = double, STALA = 10"},
      {3, "TTablica<double, 0> nk2(0.0);", 2, "TTablica<double, 0>::TTablica(), T = double"}}},
};

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return line;
}

// Each box of each button has its path: it ends on the line that showed it and begins at a
// statement of the demonstration, every step a line of the lesson; and the instantiation the
// compiler's syntax tree gave is the one the running call names, where the library names it.
TEST_F(Lessons, GiveEachBoxTheStatementThatLedToItAndTheInstantiationItRanIn) {
    for (const designed::ButtonTexts& expected : designed::Buttons()) {
        SCOPED_TRACE(expected.button);
        TButton& button = Button(expected.button);
        const Lesson* lesson = LessonFor(button);
        ASSERT_NE(lesson, nullptr);
        button.Click();
        const std::vector<BoxOrigin> origins = frontend.origins;
        frontend.Clear();
        ASSERT_EQ(lesson->boxes.size(), origins.size());
        const ButtonExpected* table = nullptr;
        for (const ButtonExpected& row : kExpectedPaths)
            if (std::string_view(expected.button) == row.button) table = &row;
        for (const BoxOrigin& origin : origins) {
            SCOPED_TRACE("box " + std::to_string(origin.index));
            const LessonBoxPath* path = lesson->PathOf(origin);
            ASSERT_NE(path, nullptr) << origin.file << ":" << origin.line;
            for (const LessonPlace& call : path->calls) {
                ASSERT_NE(call.file, nullptr);
                EXPECT_NE(lesson->Find(call.file->name, call.line), nullptr) << call.file->name << ":" << call.line;
            }
            const LessonPlace statement = path->Statement();
            const LessonSection* section = lesson->Find(statement.file->name, statement.line);
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(section->kind, SectionKind::Demonstration);
            if (*origin.function != '\0') {
                EXPECT_EQ(path->instantiation, InstantiationSpelling(origin.function));
            }

            const BoxExpected* row = nullptr;
            if (table != nullptr)
                for (const BoxExpected& box : table->boxes)
                    if (box.index == origin.index) row = &box;
            if (row == nullptr) {
                EXPECT_EQ(path->calls.size(), 1u);
                EXPECT_EQ(path->instantiation, "");
                continue;
            }
            EXPECT_EQ(Trimmed(statement.file->Line(statement.line)), row->statement);
            EXPECT_EQ(path->calls.size(), row->calls);
            EXPECT_EQ(path->instantiation, row->instantiation);
        }
        // A box from elsewhere, or past the click's, has none.
        BoxOrigin stray = origins.front();
        stray.index = static_cast<int>(origins.size()) + 1;
        EXPECT_EQ(lesson->PathOf(stray), nullptr);
        stray = origins.front();
        stray.line += 1000;
        EXPECT_EQ(lesson->PathOf(stray), nullptr);
    }
}

const LessonInstance* FindInstance(const Lesson& lesson, std::string_view name) {
    for (const LessonInstance& instance : lesson.instances)
        if (instance.name == name) return &instance;
    return nullptr;
}

bool Holds(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What the compiler made, as the lesson holds it: the points each demonstration makes.
TEST_F(Lessons, SayWhatTheCompilerMadeOfEachTemplate) {
    const Lesson& two = *LessonFor(Button("Button2"));
    const Lesson& three = *LessonFor(Button("Button3"));
    const LessonInstance* floats = FindInstance(two, "TKlasa2<int, float>");
    const LessonInstance* strings = FindInstance(three, "TKlasa2<int, AnsiString>");
    ASSERT_NE(floats, nullptr);
    ASSERT_NE(strings, nullptr);
    // SetB is made for TKlasa2<int, float>, which calls it, and not for <int, AnsiString>.
    EXPECT_TRUE(Holds(floats->made, "SetB(float)"));
    EXPECT_FALSE(Holds(floats->notMade, "SetB(float)"));
    EXPECT_TRUE(Holds(strings->notMade, "SetB(AnsiString)"));
    EXPECT_TRUE(Holds(strings->made, "operator+(const TKlasa2<int, AnsiString> &)"));
    EXPECT_EQ(strings->arguments, "T1 = int, T2 = AnsiString");
    // Its base, asked for by the derived class's constructor.
    const LessonInstance* base = FindInstance(three, "TKlasa1<int>");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->neededBy, "TKlasa2<int, AnsiString>");

    const Lesson& four = *LessonFor(Button("Button4"));
    const LessonInstance* defaulted = FindInstance(four, "TKlasaDomyslna<int, int>");
    ASSERT_NE(defaulted, nullptr);
    EXPECT_EQ(defaulted->written, "TKlasaDomyslna<int>");
    ASSERT_NE(FindInstance(four, "TKlasa2<float, int>"), nullptr);
    EXPECT_EQ(FindInstance(four, "TKlasa2<float, int>")->neededBy, "TKlasaCalkowita");

    const Lesson& five = *LessonFor(Button("Button5"));
    ASSERT_NE(FindInstance(five, "TTablica<double, 10>"), nullptr);
    ASSERT_NE(FindInstance(five, "TTablica<double, 0>"), nullptr);
    EXPECT_EQ(FindInstance(five, "TTablica<double, 10>")->from, MadeFrom::Primary);
    EXPECT_EQ(FindInstance(five, "TTablica<double, 0>")->from, MadeFrom::Partial);
    EXPECT_EQ(FindInstance(five, "TTablica<double, 0>")->arguments, "T = double");

    const Lesson& six = *LessonFor(Button("Button6"));
    ASSERT_NE(FindInstance(six, "Min<int>"), nullptr);
    EXPECT_EQ(FindInstance(six, "Min<int>")->deducedFrom, "int, int");
    EXPECT_EQ(FindInstance(six, "Min<double>")->deducedFrom, "double, double");

    // The constructor's arguments deduce the class in a try's corrected form.
    const LessonTry* deduced = nullptr;
    for (const LessonTry& attempt : three.tries)
        if (attempt.id == "ctad-sum") deduced = &attempt;
    ASSERT_NE(deduced, nullptr);
    ASSERT_EQ(deduced->made.size(), 1u);
    EXPECT_EQ(deduced->made[0].name, "TKlasa2<int, AnsiString>");
    EXPECT_EQ(deduced->made[0].written, "TKlasa2");
    EXPECT_EQ(deduced->made[0].deducedFrom, "int, AnsiString");

    // Pow3<7> asks for Pow3<6>, and so on down to the full specialisation Pow3<0>.
    const Lesson& eight = *LessonFor(Button("Button8"));
    std::string asker;
    for (int n = 7; n >= 0; --n) {
        const std::string name = "Pow3<" + std::to_string(n) + ">";
        const LessonInstance* step = FindInstance(eight, name);
        ASSERT_NE(step, nullptr) << name;
        EXPECT_EQ(step->neededBy, asker);
        EXPECT_EQ(step->from, n == 0 ? MadeFrom::Full : MadeFrom::Primary);
        asker = name;
    }

    // Each instance of the program's own templates points at its template's line, which names
    // the template; a box from a template's code ran in one of its lesson's instances.
    for (const designed::ButtonTexts& expected : designed::Buttons()) {
        const Lesson& lesson = *LessonFor(Button(expected.button));
        for (const LessonInstance& instance : lesson.instances) {
            SCOPED_TRACE(std::string(expected.button) + " " + std::string(instance.name));
            if (instance.pattern.file == nullptr) {
                EXPECT_TRUE(instance.name.starts_with("std::"));
                continue;
            }
            const std::string_view stem = instance.name.substr(0, instance.name.find('<'));
            EXPECT_NE(instance.pattern.file->Line(instance.pattern.line).find(stem), std::string_view::npos);
            EXPECT_NE(lesson.Find(instance.use.file->name, instance.use.line), nullptr);
        }
        for (const LessonBoxPath& path : lesson.boxes) {
            if (path.instantiation.empty()) continue;
            const std::string_view owner = path.instantiation.substr(0, path.instantiation.find("::"));
            EXPECT_NE(FindInstance(lesson, owner), nullptr) << path.instantiation;
        }
    }
}

// Every button has a note of its own, and wrong uses to try, each with a note, both forms and
// the error the compiler gave.
TEST_F(Lessons, HaveANoteAndTriesForEveryButton) {
    std::vector<std::string> ids;
    for (const designed::ButtonTexts& expected : designed::Buttons()) {
        SCOPED_TRACE(expected.button);
        const Lesson& lesson = *LessonFor(Button(expected.button));
        const char* note = Book().Note(lesson.button);
        ASSERT_NE(note, nullptr);
        EXPECT_GT(std::string_view(note).size(), 40u);
        EXPECT_FALSE(lesson.tries.empty());
        for (const LessonTry& attempt : lesson.tries) {
            SCOPED_TRACE(std::string(attempt.id));
            ids.emplace_back(attempt.id);
            EXPECT_NE(Book().Note(attempt.id), nullptr);
            EXPECT_FALSE(attempt.wrong.empty());
            EXPECT_FALSE(attempt.right.empty());
            EXPECT_NE(attempt.wrong, attempt.right);
            EXPECT_NE(attempt.errors.find("error: "), std::string_view::npos);
        }
    }
    for (const char* id : {"min-conflict", "pow3-negative", "complex-tostring", "ctad-sum", "zero-length-array"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_FALSE(Book().compiler.empty());
    EXPECT_EQ(Book().Note("Button99"), nullptr);
}

}  // namespace
