// The component model, the form-description reader, the scaling and title rules, and the
// event barrier, on the program's real form and on small forms of the tests' own.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DesignedWindow.h"
#include "RecordingFrontend.h"
#include "TestControls.h"
#include "Unit1.h"
#include "vcl/FormReader.h"
#include "vcl/Scaling.h"
#include "vcl/Title.h"

namespace {

using Texts = std::vector<std::string>;

// ---- The program's own form ----

using designed::kControls;

// GoogleTest makes a new MainForm object for each test, so every test below that uses it starts
// from a form freshly read from its description and an empty record of boxes.
class MainForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The separator is shared by the whole process, and the demonstrations' expected texts
        // hold floating values such as 0.1. Setting it here keeps those texts independent of the
        // machine's locale and of what another test left behind.
        SetDecimalSeparator('.');
        application.CreateForm(&form);
    }
    // Nothing hands this object to the application or the form: constructing it is enough for
    // boxes to be recorded. Members are built in the order they are declared and destroyed in
    // reverse, so the front end is there before the application and outlives it, along with the
    // form the application owns.
    RecordingFrontend frontend;  // reports no screen setting: the form stays as designed
    TApplication application;
    // Owned by application, which destroys it at the end of the test. A test that deletes it
    // earlier must not use this pointer afterwards.
    TForm1* form = nullptr;
};

TEST_F(MainForm, IsReadAsDesignedWithItsControlsInCreationOrder) {
    // A fatal assertion, since the lines below dereference the pointer.
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(application.MainForm(), form);
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_EQ(form->Caption, designed::kCaption);
    const designed::Form& design = designed::kForm;
    // Comparing the four numbers as vectors makes a failure print the whole rectangle, not just
    // the one number that differs.
    EXPECT_EQ((std::vector<int>{form->Left, form->Top, form->Width, form->Height}),
              (std::vector<int>{design.left, design.top, design.width, design.height}));
    EXPECT_EQ(form->Color, TColor::clBtnFace);
    EXPECT_EQ(form->Font, TFont{});  // "MS Sans Serif", -13, regular, clWindowText, default set
    EXPECT_EQ(form->Font.Name, design.fontName);
    EXPECT_EQ(form->Font.Height, design.fontHeight);
    EXPECT_EQ(form->PixelsPerInch, design.pixelsPerInch);
    EXPECT_EQ(form->TextHeight, design.textHeight);

    std::vector<TControl*> controls = form->Controls();
    // The loop pairs the controls with kControls by position, so the sizes must agree first: with
    // more controls than entries it would read past the end of the table.
    ASSERT_EQ(controls.size(), std::size(kControls));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const designed::Control& e = kControls[i];
        TControl& c = *controls[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(c.Name(), e.name);
        EXPECT_EQ(c.ClassName(), e.button ? "TButton" : "TLabel");
        // Parent is the window a control is shown in, Owner the component that destroys it. For
        // controls read from a form description both are the form, though they are separate links.
        EXPECT_EQ(c.Parent, form);
        EXPECT_EQ(c.Owner(), form);
        EXPECT_EQ((std::vector<int>{c.Left, c.Top, c.Width, c.Height}),
                  (std::vector<int>{e.left, e.top, e.width, e.height}));
        EXPECT_EQ(c.Caption, e.caption);
        // Labels have neither a tab order nor a click handler to compare, so the cast passes over
        // them.
        if (auto* button = dynamic_cast<TButton*>(&c)) {
            EXPECT_EQ(button->TabOrder, e.tabOrder);
            // Shows only that some handler is bound. Which demonstration it runs is checked by the
            // next test.
            EXPECT_TRUE(button->OnClick);
        }
        EXPECT_EQ(form->FindComponent(e.name), &c);
    }
    // The published fields hold the controls of their names.
    EXPECT_EQ(form->Label1->Caption, designed::ControlNamed("Label1").caption);
    EXPECT_EQ(form->Label4->Caption, designed::ControlNamed("Label4").caption);
    EXPECT_EQ(form->Button5->Caption, designed::ControlNamed("Button5").caption);
}

// Buttons are looked up by name and their boxes compared with the texts designed for that name, so
// two handlers swapped between buttons would fail here even though both are bound.
TEST_F(MainForm, EachButtonRunsItsOwnDemonstration) {
    for (const designed::ButtonTexts& expected : designed::Buttons()) {
        frontend.Clear();
        // The cast gives null both for a missing name and for a component that is not a button,
        // and the assertion below stops the test in either case.
        auto* button = dynamic_cast<TButton*>(form->FindComponent(expected.button));
        ASSERT_NE(button, nullptr) << expected.button;
        button->Click();
        EXPECT_EQ(frontend.Messages(), expected.texts) << expected.button;
        // The boxes a demonstration shows carry the application's title as their caption, not the
        // form's own caption.
        for (const RecordedBox& box : frontend.boxes) EXPECT_EQ(box.caption, application.Title.str());
    }
}

// A front end that measures text: 7 pixels a character.
class MeasuringFrontend : public RecordingFrontend {
public:
    // The font is ignored, so a label's expected width follows from its caption alone: a Length()
    // of 10 gives 70.
    int TextWidth(const TFont&, const AnsiString& text) override { return 7 * text.Length(); }
};

// The recording base class reports no screen setting, so nothing is scaled here, and a width that
// differs from the design can only come from measuring the caption.
TEST(MainFormOnScreen, LabelsTakeTheWidthOfTheirCaptionsAndButtonsKeepTheirs) {
    MeasuringFrontend frontend;
    TApplication application;
    TForm1* form = nullptr;
    application.CreateForm(&form);
    for (TLabel* label : {form->Label1, form->Label2, form->Label3, form->Label4})
        EXPECT_EQ(label->Width, 7 * label->Caption.Length()) << label->Name().str();
    // 97 is the designed width. A button does not size itself to its caption, so measuring must
    // leave it alone.
    EXPECT_EQ(form->Button1->Width, 97);

    // No owner: the label belongs to this scope and is destroyed with it.
    TLabel fixed(nullptr);
    fixed.AutoSize = false;
    fixed.Width = 5;
    fixed.Caption = "long caption";
    // The measuring function would give 300, but with AutoSize off the result must not reach
    // Width, which stays 5.
    fixed.AdjustSize([](const AnsiString&) { return 300; });
    EXPECT_EQ(fixed.Width, 5);
    fixed.AutoSize = true;
    fixed.AdjustSize([](const AnsiString&) { return -1; });  // not known: the width stays
    EXPECT_EQ(fixed.Width, 5);
}

// ---- A small form of the tests' own ----

class TTestForm : public TForm {
public:
    using TForm::TForm;
    // The same name stands in the table that Class() builds and in the descriptions, after "object
    // Test:".
    AnsiString ClassName() const override { return "TTestForm"; }

    // Both fields start null and are filled while the form is read, by matching the component's
    // name to the name given to Field(). They do not own the controls.
    TButton* Go = nullptr;
    TLabel* Note = nullptr;
    // Lets a test change what a click does without another form class. GoClick checks it first,
    // because calling an empty std::function throws std::bad_function_call.
    std::function<void()> action;
    void GoClick(TObject*) {
        if (action) action();
    }

    // The table joins the names used in a description to members of the class: a name missing here
    // is refused by the reader even if the class has such a member. The text is taken as a view,
    // and the callers keep the string behind it alive throughout the read.
    static TFormClass Class(std::string_view text) {
        TFormClass c("TTestForm", text);
        c.Field("Go", &TTestForm::Go).Field("Note", &TTestForm::Note).Method("GoClick", &TTestForm::GoClick);
        return c;
    }
};

// Packs the reader's syntax into one small form: doubled quotes, character codes, a string
// continued with +, a set, negative numbers, a Boolean and nested objects. Note comes before Go,
// the reverse of the fields' declaration, so binding has to go by name.
const char kTestForm[] =
    "object Test: TTestForm\n"
    "  Caption = 'It''s '#39'mine'#39 +\n"
    "    ', all of it'\n"
    "  PixelsPerInch = 120\n"
    "  TextHeight = 16\n"
    "  Width = 320\n"
    "  Font.Style = [fsBold, fsItalic]\n"
    "  Font.Name = 'Arial'\n"
    "  Font.Height = -11\n"
    "  Font.Color = clBlack\n"
    "  Font.Charset = ANSI_CHARSET\n"
    "  Color = clWindow\n"
    "  object Note: TLabel\n"
    "    Left = -8\n"
    "    AutoSize = False\n"
    "  end\n"
    "  object Go: TButton\n"
    "    Left = 24\n"
    "    Top = 17\n"
    "    Width = 97\n"
    "    Height = 25\n"
    "    TabOrder = 0\n"
    "    OnClick = GoClick\n"
    "  end\n"
    "end\n";

TEST(FormReader, ReadsStringsSetsAndBindsFieldsAndHandlers) {
    RecordingFrontend frontend;
    TTestForm form(nullptr);
    TFormClass formClass = TTestForm::Class(kTestForm);
    ReadForm(form, formClass, formClass.Resource());
    // Piece by piece: 'It''s ' gives It's and a space, #39 an apostrophe, 'mine' the word, #39
    // another apostrophe, and the + joins ', all of it' from the next line.
    EXPECT_EQ(form.Caption, "It's 'mine', all of it");
    // Built from a default font, so a style the description does not list must still be off for
    // the two to compare equal.
    TFont font;
    font.Name = "Arial";
    font.Height = -11;
    font.Style.Bold = font.Style.Italic = true;
    font.Color = TColor::clBlack;
    font.Charset = TFontCharset::ANSI_CHARSET;
    EXPECT_EQ(form.Font, font);
    EXPECT_EQ(form.Color, TColor::clWindow);
    EXPECT_EQ((std::vector<int>{form.PixelsPerInch, form.TextHeight, form.Width}),
              (std::vector<int>{120, 16, 320}));
    ASSERT_NE(form.Go, nullptr);
    ASSERT_NE(form.Note, nullptr);
    EXPECT_EQ(form.Note->Left, -8);
    EXPECT_FALSE(form.Note->AutoSize);
    int clicks = 0;
    form.action = [&] { ++clicks; };
    // Follows the whole chain: OnClick = GoClick in the text, the handler found by that name in
    // the table, and through it this form's action. The count also shows that it runs once, not
    // twice.
    form.Go->Click();
    EXPECT_EQ(clicks, 1);
}

TEST(FormReader, RefusesWhatItCannotReadNamingTheLine) {
    const std::string head = "object Test: TTestForm\n";
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "line 1: expected 'object'"},
        {"object Test TTestForm\nend\n", "line 1: expected ':' after Test"},
        {"object Test: TOtherForm\nend\n", "line 1: the form is a TTestForm, not a TOtherForm"},
        {head + "  Colour = clBtnFace\nend\n", "line 2: unknown property Colour of TTestForm"},
        {head + "  Color = clPink\nend\n", "line 2: unknown colour clPink"},
        {head + "  Width = 'wide'\nend\n", "line 2: Width takes a number, not a string"},
        {head + "  Width = 99999999999\nend\n", "line 2: number 99999999999 is out of range"},
        {head + "  TextHeight = 0\nend\n", "line 2: TextHeight = 0 is out of range"},
        {head + "  Caption = 'open\nend\n", "line 2: unterminated string"},
        {head + "  Caption = #\nend\n", "line 2: bad character code in a string"},
        {head + "  Left = 1 2\nend\n", "line 2: expected the end of the line"},
        {head + "  Left ~ 1\nend\n", "line 2: unexpected character '~'"},
        {head + "  object Go: TEdit\n  end\nend\n", "line 2: unknown class TEdit"},
        {head + "  object Stop: TButton\n  end\nend\n", "line 2: TTestForm publishes no field Stop"},
        {head + "  object Go: TLabel\n  end\nend\n", "line 2: the field Go does not hold a TLabel"},
        {head + "  object Go: TButton\n  end\n  object Go: TButton\n  end\nend\n",
         "line 4: a second component named Go"},
        {head + "  object Go: TButton\n    OnClick = StopClick\n  end\nend\n",
         "line 3: TTestForm publishes no handler StopClick"},
        {head + "  object Go: TButton\n    AutoSize = True\n  end\nend\n",
         "line 3: unknown property AutoSize of TButton"},
        {head + "  object Go: TButton\n    object Note: TLabel\n    end\n  end\nend\n",
         "line 3: a TButton cannot hold components"},
        {head + "  object Go: TButton\n", "line 3: missing 'end'"},
        {head + "end\nend\n", "line 3: text after the form's end"},
        {head + "  object Go: TButton\n  end\nend\n",
         "line 4: TTestForm publishes the field Note, but the form has no component of that name"},
    };
    for (const Case& c : cases) {
        RecordingFrontend frontend;
        // A new form for each case, so that none meets components or properties left by the one
        // before.
        TTestForm form(nullptr);
        TFormClass formClass = TTestForm::Class(c.text);
        try {
            ReadForm(form, formClass, c.text);
            // Reached only if the reader accepts the text. An exception of another type is not
            // caught here, and GoogleTest reports it as a failure.
            ADD_FAILURE() << "read without complaint:\n" << c.text;
        } catch (const EReadError& e) {
            // The messages share this prefix, which the table leaves out.
            EXPECT_EQ(e.Message.str(), "Form description, " + c.message) << c.text;
        }
    }
}

// Every string the reader gives is UTF-8, whatever the front end that shows it: quoted pieces
// as written, character codes as the Unicode characters they name.
TEST(FormReader, DecodesStringsToUtf8OrRefusesThem) {
    auto described = [](const std::string& caption) {
        return "object Test: TTestForm\n  Caption = " + caption +
               "\n  object Note: TLabel\n  end\n  object Go: TButton\n  end\nend\n";
    };
    // The pair #55357#56832 is 0xD83D 0xDE00: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. #1114111
    // is 0x10FFFF, the last Unicode code point, so one more is refused. Literals such as "\xb3"
    // "d" are split because a hexadecimal escape takes in every hex digit after it, and d is one.
    struct {
        std::string written;
        std::string read;  // empty: refused with this problem instead
        std::string problem;
    } cases[] = {
        {"'plain'", "plain", ""},
        {"'a'#9'b'#39", "a\tb'", ""},
        {"#233'te'", "\xc3\xa9te", ""},                            // U+00E9 in UTF-8, not the byte 233
        {"'Zad. '#321'\xc3\xb3" "d'#378", "Zad. \xc5\x81\xc3\xb3" "d\xc5\xba", ""},  // UTF-8 as written, too
        {"#55357#56832", "\xf0\x9f\x98\x80", ""},                 // a surrogate pair: U+1F600
        {"#1114111", "\xf4\x8f\xbf\xbf", ""},
        {"#55357", "", "line 2: character code #55357 is not a character"},
        {"#55357'x'", "", "line 2: character code #55357 is not a character"},
        {"#56832", "", "line 2: character code #56832 is not a character"},
        {"#1114112", "", "line 2: character code #1114112 is not a character"},
        {"#99999999999", "", "line 2: bad character code in a string"},
        {"'\xe9" "t\xe9'", "", "line 2: a string that is not UTF-8"},   // Latin-1 bytes
        {"'\xc3'#169", "", "line 2: a string that is not UTF-8"},    // a sequence cut by a code
        {"'\xc0\xa9'", "", "line 2: a string that is not UTF-8"},    // an overlong form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TTestForm form(nullptr);
        const std::string text = described(c.written);
        TFormClass formClass = TTestForm::Class(text);
        // The branch is chosen by problem, so a case meant to be refused must name one; leaving
        // read empty is not enough.
        if (c.problem.empty()) {
            ReadForm(form, formClass, text);
            EXPECT_EQ(form.Caption.str(), c.read);
        } else {
            try {
                ReadForm(form, formClass, text);
                ADD_FAILURE() << "read without complaint";
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Message.str(), "Form description, " + c.problem);
            }
        }
    }
}

// ---- Binding a form class to its form ----

class TOtherForm : public TForm {
public:
    using TForm::TForm;
    // Gives the form's real class, which the refusal below names beside the class the table is
    // for.
    AnsiString ClassName() const override { return "TOtherForm"; }
    // Claims the test form's table for itself.
    static TFormClass FormClass() { return TTestForm::Class(kTestForm); }
};

// A table holds pointers to members of one form class, and applying them to an object of another
// class would write to memory that is not those fields. The refusal is checked through the reader,
// through direct calls and through CreateForm, and then the right class shows that the same table
// does bind.
TEST(FormClass, BindsNothingInAFormOfAnotherClass) {
    const std::string refusal =
        "The form class TTestForm cannot bind a TOtherForm: its fields and handlers belong to "
        "another class";
    TFormClass formClass = TTestForm::Class(kTestForm);
    {
        TOtherForm form(nullptr);
        try {
            ReadForm(form, formClass, kTestForm);
            ADD_FAILURE() << "read into a form of another class";
        } catch (const EFormClassError& e) {
            EXPECT_EQ(e.Message.str(), refusal);
        }
        EXPECT_EQ(form.ComponentCount(), 0);  // refused before anything was made
        TButton button(nullptr);
        // The class of the form is checked before the name: Go and GoClick are both in the table,
        // yet the calls throw instead of returning a result.
        EXPECT_THROW(formClass.BindField(form, "Go", button), EFormClassError);
        EXPECT_THROW(formClass.Handler(form, "GoClick"), EFormClassError);
    }
    {
        RecordingFrontend frontend;
        TApplication application;
        TOtherForm* form = nullptr;
        EXPECT_THROW(application.CreateForm(&form), EFormClassError);
        // The caller's pointer must not be left aimed at the form that was destroyed when the read
        // failed.
        EXPECT_EQ(form, nullptr);
        EXPECT_EQ(application.ComponentCount(), 0);  // the form made for it is gone again
        EXPECT_EQ(application.MainForm(), nullptr);
    }
    {
        TTestForm form(nullptr);  // the class the table is for: all is bound
        TButton button(nullptr);
        // With the right class, a name that does not fit is an ordinary result, not an exception:
        // Stop is not in the table, and Note is there but is a TLabel pointer, which cannot hold a
        // TButton.
        EXPECT_EQ(formClass.BindField(form, "Go", button), TFormClass::Binding::Bound);
        EXPECT_EQ(form.Go, &button);
        EXPECT_EQ(formClass.BindField(form, "Stop", button), TFormClass::Binding::NoField);
        EXPECT_EQ(formClass.BindField(form, "Note", button), TFormClass::Binding::WrongClass);
        // An unknown handler name gives an empty handler, which the caller has to test for.
        EXPECT_FALSE(formClass.Handler(form, "StopClick"));
    }
}

// ---- Control classes ----

// A control class of the tests' own, published in TestControls.h and nowhere in the library:
// registered, the reader creates it and sets its properties with no change of its own.
using test_controls::TGauge;

// A form with a single published field, so that the tests can describe a gauge and nothing else.
class TGaugeForm : public TForm {
public:
    using TForm::TForm;
    AnsiString ClassName() const override { return "TGaugeForm"; }
    TGauge* Meter = nullptr;
    static TFormClass Class(std::string_view text) {
        TFormClass c("TGaugeForm", text);
        c.Field("Meter", &TGaugeForm::Meter);
        return c;
    }
};

TEST(ControlClasses, ANewClassIsReadFromItsOwnDeclarations) {
    // Both tests of this group register the class, since either may be run alone. When they run in
    // one process the call is made twice, and it has to bear that.
    test_controls::RegisterTestControls();
    auto read = [](const std::string& properties, TGaugeForm& form) {
        const std::string text = "object F: TGaugeForm\n  object Meter: TGauge\n" + properties +
                                 "  end\nend\n";
        ReadForm(form, TGaugeForm::Class(text), text);
    };
    TGaugeForm form(nullptr);
    // Mixes properties a gauge shares with other controls, Left and Caption, with its own Progress
    // and BarColor: one description line may set either kind.
    read("    Left = 8\n    Caption = 'half'\n    Progress = 50\n    BarColor = clWhite\n", form);
    ASSERT_NE(form.Meter, nullptr);
    EXPECT_EQ(form.Meter->ClassName(), "TGauge");
    EXPECT_EQ((std::vector<int>{form.Meter->Left, form.Meter->Progress}), (std::vector<int>{8, 50}));
    EXPECT_EQ(form.Meter->Caption, "half");
    EXPECT_EQ(form.Meter->BarColor, TColor::clWhite);

    // The range and the colour name are checked for this class as for the library's own. AutoSize
    // exists, but on TLabel, so a gauge does not have it.
    struct { std::string properties, problem; } refused[] = {
        {"    Progress = 101\n", "line 3: Progress = 101 is out of range"},
        {"    BarColor = clPink\n", "line 3: unknown colour clPink"},
        {"    AutoSize = True\n", "line 3: unknown property AutoSize of TGauge"},
    };
    for (const auto& c : refused) {
        // The first form already has its Meter, so each refused text gets a form of its own.
        TGaugeForm other(nullptr);
        try {
            read(c.properties, other);
            ADD_FAILURE() << "read without complaint: " << c.properties;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message.str(), "Form description, " + c.problem);
        }
    }
}

TEST(ControlClasses, AreFoundByNameAndMappedAlongTheirBases) {
    test_controls::RegisterTestControls();
    for (const char* name : {"TButton", "TLabel", "TGauge"}) {
        const TRegisteredControl* registered = FindControlClass(name);
        ASSERT_NE(registered, nullptr) << name;
        // Created without an owner, the control belongs to the caller, and the unique_ptr releases
        // it.
        std::unique_ptr<TControl> control(registered->create(nullptr));
        EXPECT_EQ(control->ClassName(), name);
        // Compares addresses: a class is described by one object, and the registration must point
        // to the same one that the control itself returns.
        EXPECT_EQ(&control->Class(), registered->controlClass);
    }
    // Not created by a form description: a form is read into, and TControl is no control.
    for (const char* name : {"TForm", "TControl", "TTestForm", "tbutton"})
        EXPECT_EQ(FindControlClass(name), nullptr) << name;

    // Inheritance runs one way, from the derived class up to its base, as the reverse question on
    // the next line shows.
    EXPECT_TRUE(TButton::StaticClass().InheritsFrom(TControl::StaticClass()));
    EXPECT_FALSE(TControl::StaticClass().InheritsFrom(TButton::StaticClass()));
    EXPECT_NE(TForm::StaticClass().FindProperty("Left"), nullptr);  // inherited
    // TabOrder is published by TButton and not by their common base, so a label does not find it.
    EXPECT_EQ(TLabel::StaticClass().FindProperty("TabOrder"), nullptr);

    // What a front end keeps per class: a class without its own entry gets its base's.
    TClassMap<std::string> realizers;
    // Find starts at the class asked for and goes up its bases. TButton has an entry of its own
    // and stops there; TGauge has none and reaches TControl's. With no entry anywhere on the way,
    // as in the empty map below, the result is null.
    realizers.Add(TButton::StaticClass(), "push button");
    realizers.Add(TControl::StaticClass(), "placeholder");
    EXPECT_EQ(*realizers.Find(TButton::StaticClass()), "push button");
    EXPECT_EQ(*realizers.Find(TGauge::StaticClass()), "placeholder");
    EXPECT_EQ(TClassMap<int>().Find(TLabel::StaticClass()), nullptr);
}

// InTabOrder returns positions in the list it was given, not the tab orders themselves.
TEST(ControlOrder, TabOrderIsLowestFirstAndPlaceIsTopThenLeft) {
    using Positions = std::vector<std::size_t>;
    EXPECT_EQ(InTabOrder({}), Positions{});
    // Order 0 is at position 1, order 1 at position 2 and order 2 at position 0, hence {1, 2, 0}.
    EXPECT_EQ(InTabOrder({2, 0, 1}), (Positions{1, 2, 0}));
    // Those of one order, unset ones among them, keep the order given.
    EXPECT_EQ(InTabOrder({1, -1, 0, 1, -1, 0}), (Positions{1, 4, 2, 5, 0, 3}));

    TTestForm form(nullptr);
    // The form owns the labels made here, so the pointers below are not deleted.
    auto at = [&form](int left, int top) {
        auto* label = new TLabel(&form);
        label->Left = left;
        label->Top = top;
        return label;
    };
    const TLabel* topRight = at(200, 10);
    const TLabel* topLeft = at(10, 10);
    const TLabel* lower = at(0, 11);
    // Both have Top 10, so Left decides: 10 before 200.
    EXPECT_TRUE(PlacedBefore(*topLeft, *topRight));
    EXPECT_FALSE(PlacedBefore(*topRight, *topLeft));
    // Top is compared first: 10 before 11, although the lower label is further to the left.
    EXPECT_TRUE(PlacedBefore(*topRight, *lower));
    // A control is not placed before itself. Sorting with std::sort needs such a strict order.
    EXPECT_FALSE(PlacedBefore(*topLeft, *topLeft));
}

// ---- Ownership ----

int destroyed = 0;
// Counts destructions in a variable of the whole file, so a test that reads the count has to reset
// it first.
struct TCounted : TComponent {
    using TComponent::TComponent;
    ~TCounted() override { ++destroyed; }
};

TEST_F(MainForm, ADestroyedMainFormIsNoLongerTheMainForm) {
    // The form's destructor has to take it out of the application's list and clear the main form.
    // Otherwise the application would delete it a second time at the end of the test.
    delete form;
    EXPECT_EQ(application.MainForm(), nullptr);
    EXPECT_EQ(application.ComponentCount(), 0);
    EXPECT_NO_THROW(application.Run());  // nothing to show
}

TEST(Components, AreDestroyedWithTheirOwner) {
    destroyed = 0;
    auto* owner = new TComponent(nullptr);
    auto* first = new TCounted(owner);
    new TCounted(first);  // owned in turn
    auto* gone = new TCounted(owner);
    delete gone;  // leaves its owner's list
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->Components(0), first);
    delete owner;
    // The three are gone, first and the component first owned. The owner is a plain TComponent and
    // is not counted.
    EXPECT_EQ(destroyed, 3);
}

// ---- Scaling, title and error text ----

TEST(Scaling, MulDivRoundsHalfAwayFromZero) {
    // -13 * 96 / 120 is -10.4 and gives -10; 97 * 13 / 16 is 78.8 and gives 79. Two thousand
    // million times 2 does not fit in 32 bits, so the product must be held in a wider type. A
    // result that does not fit is clamped to INT_MAX or INT_MIN. Division by zero gives -1, which
    // is also a proper result, as {-1, 1, 2} shows.
    struct { int a, b, c, result; } cases[] = {
        {-13, 96, 120, -10}, {13, 96, 120, 10}, {25, 13, 16, 20}, {97, 13, 16, 79},
        {-13, 144, 120, -16}, {1, 1, 2, 1}, {-1, 1, 2, -1}, {5, 3, 0, -1},
        {2000000000, 2, 4, 1000000000}, {1 << 20, 1 << 20, 1, INT_MAX}, {-(1 << 20), 1 << 20, 1, INT_MIN},
    };
    for (auto [a, b, c, result] : cases) EXPECT_EQ(MulDiv(a, b, c), result) << a << "*" << b << "/" << c;
}

TEST(Scaling, FollowsTheScreenSettingOnTheDesignFontsProportions) {
    RecordingFrontend frontend;
    // Reads the form directly, without an application, so it has the designed size and no owner:
    // whoever calls make deletes it.
    auto make = [](TForm1*& form) {
        form = new TForm1(nullptr);
        ReadForm(*form, TForm1::FormClass(), TForm1::FormClass().Resource());
    };
    // Whatever a substitute font measures, a character height keeps the form's 16 for 13.
    auto substitute = [](const TFont&) { return 99; };
    // At 96: the font is -13 * 96 / 120 = -10.4, so -10; the text height 10 * 16 / 13 = 12.3, so
    // 12; and the layout then scales by 12 / 16, not by 96 / 120: the width 870 * 12 / 16 = 652.5
    // becomes 653, and the button's 97 becomes 73.
    struct {
        int ppi;
        int fontHeight, textHeight;
        std::vector<int> form, button5;  // left, top, width, height
    } cases[] = {
        {120, -13, 16, {192, 125, 870, 640}, {24, 144, 97, 25}},
        {96, -10, 12, {144, 94, 653, 480}, {18, 108, 73, 19}},
        {144, -16, 20, {240, 156, 1088, 800}, {30, 180, 121, 31}},
        {192, -21, 26, {312, 203, 1414, 1040}, {39, 234, 158, 41}},
        {240, -26, 32, {384, 250, 1740, 1280}, {48, 288, 194, 50}},
        {288, -31, 38, {456, 297, 2066, 1520}, {57, 342, 230, 59}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.ppi);
        TForm1* form = nullptr;
        make(form);
        // Had the measuring function been used, its 99 would show up as the text height.
        ScaleForm(*form, c.ppi, substitute);
        EXPECT_EQ(form->Font.Height, c.fontHeight);
        EXPECT_EQ(form->TextHeight, c.textHeight);
        EXPECT_EQ((std::vector<int>{form->Left, form->Top, form->Width, form->Height}), c.form);
        EXPECT_EQ((std::vector<int>{form->Button5->Left, form->Button5->Top, form->Button5->Width,
                                    form->Button5->Height}),
                  c.button5);
        // One factor for the whole window, near the settings' ratio.
        EXPECT_NEAR(form->TextHeight / 16.0, c.ppi / 120.0, 1.0 / 16);
        delete form;
    }

    // A font given by its cell height has no stated proportion: its text height is measured.
    TForm1* form = nullptr;
    make(form);
    // A positive height is a cell height, a negative one a character height. Here 16 * 96 / 120 =
    // 12.8 rounds to 13, the height the measuring function is asked about. It answers 13, so the
    // width is 870 * 13 / 16 = 706.9, rounded to 707.
    form->Font.Height = 16;
    int asked = 0;
    ScaleForm(*form, 96, [&](const TFont& font) { asked = font.Height; return 13; });
    EXPECT_EQ(asked, 13);
    EXPECT_EQ(form->TextHeight, 13);
    EXPECT_EQ(form->Width, 707);
    delete form;
}

TEST(Title, ComesFromTheFileName) {
    // The folder goes first, so the dot in a.b does not count; the name is then cut at its first
    // dot, leaving MY. A name all in capitals keeps only its first one, while names already
    // holding small letters stay as written. A path ending in a slash has no file name and gives
    // an empty title.
    struct { const char* path; const char* title; } cases[] = {
        {"/usr/local/bin/Szablony", "Szablony"}, {"SZABLONY", "Szablony"},
        {"/opt/a.b/MY.PROG.exe", "My"}, {"szablony", "szablony"}, {"/x/", ""}, {"", ""},
    };
    for (auto [path, title] : cases) EXPECT_EQ(TitleFromFileName(path), title) << path;
}

TEST(ErrorBox, AddsAFullStopAfterALetterButNotAfterPunctuation) {
    RecordingFrontend frontend;
    TApplication application;
    application.Title = "Szablony";
    // The results follow the last character's code compared with that of the full stop, 46: '!'
    // (33), ')' (41) and '.' itself get nothing added, while '/' (47), '9' (57) and the byte 0xE9
    // (233) do. That last case needs the byte taken as unsigned, since as a signed char it would
    // be negative. An empty message stays empty.
    struct { const char* message; const char* shown; } cases[] = {
        {"", ""}, {"Zle", "Zle."}, {"Zle.", "Zle."}, {"Zle!", "Zle!"}, {"(Zle)", "(Zle)"},
        {"a/", "a/."}, {"9", "9."}, {"\xe9", "\xe9."},
    };
    for (auto [message, shown] : cases) {
        frontend.Clear();
        application.ShowException(Exception(message));
        // Comparing the whole list also checks that there is exactly one box and that it is marked
        // as an error.
        EXPECT_EQ(frontend.boxes, (std::vector<RecordedBox>{{true, "Szablony", shown}})) << message;
    }
}

// ---- The event barrier ----

TEST(EventBarrier, ReportsWhatAHandlerThrowsAndTheNextClickWorks) {
    // The form stands alone here, not created by the application, yet errors from its button still
    // appear under the application's title.
    RecordingFrontend frontend;
    TApplication application;
    application.Title = "Szablony";
    TTestForm form(nullptr);
    TFormClass formClass = TTestForm::Class(kTestForm);
    ReadForm(form, formClass, formClass.Resource());

    // The cases cover the library's Exception, a standard exception shown by its what(), a thrown
    // value that is no exception object, and EAbort, which ends a handler without a box. The last
    // one throws nothing: its ordinary box shows that the same form still works after the four
    // failures.
    struct {
        std::function<void()> action;
        std::vector<RecordedBox> boxes;
    } cases[] = {
        {[] { throw Exception("Cos poszlo zle"); }, {{true, "Szablony", "Cos poszlo zle."}}},
        {[] { throw std::out_of_range("vector"); }, {{true, "Szablony", "vector."}}},
        {[] { throw 42; }, {{true, "Szablony", "An unknown exception occurred."}}},
        {[] { throw EAbort(); }, {}},
        {[] { ShowMessage("still here"); }, {{false, "Szablony", "still here"}}},
    };
    for (auto& c : cases) {
        frontend.Clear();
        form.action = c.action;
        // Click itself must not let the exception out: it is caught inside, turned into a box
        // where one is due, and the caller carries on.
        EXPECT_NO_THROW(form.Go->Click());
        EXPECT_EQ(frontend.boxes, c.boxes);
    }
}

}  // namespace
