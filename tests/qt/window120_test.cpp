// The window on a screen at the form's own 120 pixels per inch: layout, icon, tab chain,
// keys, what each button shows, closing; failing handlers and the tab chain of other forms.

#include "Resources.h"
#include "WindowFixture.h"
#include "mainicon.xpm"

namespace {

using namespace window_test;

// ---- 120 pixels per inch: the form as designed ----

// Wearing the program's icon, which it takes before its first window.
class Window120 : public MainWindow {
protected:
    void SetUp() override {
        RegisterMainIcon();
        MainWindow::SetUp();
    }
};

TEST_F(Window120, ShowsTheFormAsDesigned) {
    // Everything below compares raw design numbers with Qt geometry, which holds only when nothing
    // is scaled. On another setting each of those checks would fail for the same reason, so the
    // test stops here.
    ASSERT_EQ(CurrentFrontend()->ScreenPixelsPerInch(), designed::kForm.pixelsPerInch)
        << "the test's screen is not at the form's own setting";
    // At a ratio of 1 one Qt pixel is one screen pixel, so the sizes need no conversion.
    ASSERT_EQ(window->devicePixelRatioF(), 1.0);

    EXPECT_EQ(window->windowTitle().toStdString(), kCaption);
    EXPECT_EQ(window->frameGeometry(), FormRect());
    // A negative font height gives the size in pixels, so -13 in the form is a font of 13 pixels.
    // QFontInfo tells the size of the font really used, not the one asked for.
    EXPECT_EQ(QFontInfo(window->font()).pixelSize(), -designed::kForm.fontHeight);
    EXPECT_EQ(window->font().family().toStdString(), designed::kForm.fontName);
    EXPECT_EQ(ChildNames(window), DesignedNames());

    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        if (c.button) {
            auto* button = Child<QPushButton>(c.name);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->geometry(), QRect(c.left, c.top, c.width, c.height));
            EXPECT_EQ(button->text().toStdString(), c.caption);
        } else {
            auto* label = Child<QLabel>(c.name);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text().toStdString(), c.caption);
            EXPECT_EQ(label->pos(), QPoint(c.left, c.top));
            EXPECT_EQ(label->height(), c.height);
            // Autosized: as wide as its caption needs, so all of it shows and no more.
            QRect ink = QFontMetrics(label->font()).boundingRect(label->text());
            // The ink can start right of the origin or reach past the width the text advances by:
            // ink at x 1 and 50 wide needs 51 pixels. The larger of that and the size hint is the
            // width that cuts nothing off.
            EXPECT_EQ(label->width(), std::max(label->sizeHint().width(), ink.x() + ink.width()));
            // Captions are text: never markup, never links, never focused.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_FALSE(label->openExternalLinks());
            EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        }
    }
}

TEST_F(Window120, WearsTheProgramsIcon) {
    QImage expected = QImage(mainicon_xpm).convertToFormat(QImage::Format_ARGB32);
    // Guards the comparison below: an icon that failed to load would be an empty image, and one of
    // another size could not equal the 32 by 32 pixels asked of the window.
    ASSERT_EQ(expected.size(), QSize(32, 32));
    // Both images are brought to one pixel format, since images of different formats can compare
    // unequal though they look the same.
    QImage shown = window->windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(
        QImage::Format_ARGB32);
    EXPECT_EQ(shown, expected);
}

TEST_F(Window120, TabFollowsTheButtonsTabOrderAndSkipsTheLabels) {
    // QApplication::focusWidget() is null while none of the program's windows is active, so the
    // walk can start only after this.
    ASSERT_TRUE(WaitUntilActive(window));
    // Round the tab order and back to the first.
    std::vector<std::string> chain;
    for (const Control* c : designed::TabChain()) chain.push_back(c->name);
    // With two buttons Tab and Back-tab lead to the same one, and the last check could not tell
    // the directions apart.
    ASSERT_GT(chain.size(), 2u);
    chain.push_back(chain.front());
    std::vector<std::string> visited;
    // The focus is noted first and Tab pressed after, except in the last round. For buttons A, B,
    // C the walk notes A, B, C, A and leaves the focus on A, where the Back-tab below has to start
    // in order to wrap round to C.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        // A lost focus is noted as a name of its own, so the comparison shows where the chain
        // broke instead of the test crashing.
        visited.push_back(focus != nullptr ? focus->objectName().toStdString() : "(none)");
        if (focus != nullptr && i + 1 < chain.size()) QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, chain);

    // Back-tab walks the chain the other way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(designed::TabChain().back()->name));
}

TEST_F(Window120, EnterAndSpacePressTheFocusedButton) {
    ASSERT_TRUE(WaitUntilActive(window));
    // Moving to the second button shows that the keys press the button with the focus, not just
    // the first one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const char* second = designed::TabChain().at(1)->name;
    ASSERT_EQ(QApplication::focusWidget(), Child<QWidget>(second));
    const Texts& texts = designed::TextsOf(second);
    // Enter on the keypad comes with the keypad modifier.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::NoModifier},
        {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (auto [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        // A new watcher for each key, so its texts are those of this key alone. It has to exist
        // before the key is sent, as the texts are read as soon as keyClick returns.
        BoxWatcher watcher;
        // The window's own focus widget is asked for, because it is remembered even while the
        // window is not the active one, as may be the case after a box.
        QTest::keyClick(window->focusWidget(), key, modifiers);
        EXPECT_EQ(watcher.Texts(), texts);
        EXPECT_EQ(window->focusWidget(), Child<QWidget>(second));
    }
}

TEST_F(Window120, EachButtonShowsItsResultsOneBoxAfterAnotherAndAgainWhenPressedAgain) {
    for (const designed::ButtonTexts& c : designed::Buttons()) {
        SCOPED_TRACE(c.button);
        // The second press must give the same texts as the first, so a handler that keeps
        // something from one click to the next is noticed.
        for (int press = 0; press < 2; ++press) {
            std::vector<SeenBox> boxes = Press(c.button);
            EXPECT_EQ(TextsOf(boxes), c.texts);
            for (const SeenBox& box : boxes) {
                EXPECT_EQ(box.title, application.Title.str());
                EXPECT_EQ(box.icon, QMessageBox::NoIcon);
                EXPECT_EQ(box.buttons, 1);
                EXPECT_EQ(box.format, Qt::PlainText);
                // Modal to the program's window, which blocks it, and to nothing else.
                EXPECT_EQ(box.modality, Qt::WindowModal);
                EXPECT_EQ(box.owner, window);
                // Centred on the screen, not on the window.
                EXPECT_TRUE(std::abs(box.offCentre.x()) <= 2 && std::abs(box.offCentre.y()) <= 2)
                    << box.offCentre.x() << "," << box.offCentre.y();
            }
        }
    }
}

TEST_F(Window120, ClosingTheWindowOrTheFormEndsRunAndDestroyingTheFormRemovesTheWindow) {
    struct {
        const char* how;
        std::function<void()> close;
    } cases[] = {
        {"the window closed", [this] { window->close(); }},
        {"the form closed", [this] { form->Close(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The case before has closed the window, so it is shown anew for each.
        CurrentFrontend()->ShowForm(*form);
        bool closedFromLoop = false;
        // A timer of 0 ms fires once an event loop is running, so the close happens inside Run and
        // not before it.
        QTimer::singleShot(0, [&] {
            closedFromLoop = true;
            c.close();
        });
        CurrentFrontend()->Run(*form);  // returns only once the window is closed
        // Without this, a Run that returned at once would not be told from one ended by the close.
        EXPECT_TRUE(closedFromLoop);
        EXPECT_FALSE(window->isVisible());
    }
    // QPointer turns null when its widget is destroyed. The plain window pointer dangles after the
    // delete and must not be used again.
    QPointer<QWidget> watched(window);
    delete form;
    EXPECT_TRUE(watched.isNull());
}

// ---- Failing handlers ----

// A form of the tests' own: one button whose handler fails as the test says, one that works.
class TFailingForm : public TForm {
public:
    explicit TFailingForm(TComponent* Owner) : TForm(Owner) {}
    AnsiString ClassName() const override { return "TFailingForm"; }

    TButton* Fail = nullptr;
    TButton* Works = nullptr;
    // failure has to be set before the button is clicked: calling an empty std::function throws
    // std::bad_function_call, an error the test did not ask for.
    void FailClick(TObject*) { failure(); }
    void WorksClick(TObject*) { ShowMessage("dziala"); }

    // Built once, at the first call, and returned by reference afterwards. The strings given to
    // Field and Method must match the object names and the OnClick values in the description,
    // since they tie those to the members.
    static const TFormClass& FormClass() {
        static const TFormClass formClass = TFormClass("TFailingForm", R"(object FailingForm: TFailingForm
  Left = 10
  Top = 10
  Width = 300
  Height = 200
  Caption = 'Bledy'
  PixelsPerInch = 120
  TextHeight = 16
  object Fail: TButton
    Left = 8
    Top = 8
    Width = 97
    Height = 25
    Caption = 'Zawiedz'
    TabOrder = 0
    OnClick = FailClick
  end
  object Works: TButton
    Left = 8
    Top = 40
    Width = 97
    Height = 25
    Caption = 'Dzialaj'
    TabOrder = 1
    OnClick = WorksClick
  end
end
)")
            .Field("Fail", &TFailingForm::Fail)
            .Field("Works", &TFailingForm::Works)
            .Method("FailClick", &TFailingForm::FailClick)
            .Method("WorksClick", &TFailingForm::WorksClick);
        return formClass;
    }

    std::function<void()> failure;
};

// The expected texts carry a full stop the thrown messages lack: "Zly indeks" is shown as "Zly
// indeks.". A thrown value that is no exception object gets a fixed sentence, and EAbort is
// expected to show no box at all.
TEST(FailingHandler, ShowsTheErrorBoxOrNothingAndTheWindowGoesOn) {
    struct {
        const char* what;
        std::function<void()> failure;
        std::vector<std::string> shown;  // the error boxes' texts
    } cases[] = {
        {"Exception", [] { throw Exception("Zly indeks"); }, {"Zly indeks."}},
        {"standard exception", [] { throw std::out_of_range("vector::_M_range_check"); },
         {"vector::_M_range_check."}},
        {"anything else", [] { throw 42; }, {"An unknown exception occurred."}},
        {"EAbort", [] { throw EAbort(); }, {}},
    };
    TApplication application;
    TFailingForm* form = nullptr;
    application.CreateForm(&form);
    CurrentFrontend()->ShowForm(*form);
    QWidget* window = FindWindow("FailingForm");
    ASSERT_NE(window, nullptr);
    auto* fail = window->findChild<QPushButton*>(QStringLiteral("Fail"));
    auto* works = window->findChild<QPushButton*>(QStringLiteral("Works"));
    ASSERT_TRUE(fail != nullptr && works != nullptr);

    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->failure = c.failure;
        BoxWatcher watcher;
        // The handler throws during this call, so coming back from it already means the exception
        // was caught on the way.
        QTest::mouseClick(fail, Qt::LeftButton);
        EXPECT_EQ(watcher.Texts(), c.shown);
        // For EAbort there is nothing to loop over; the comparison of texts above is what checks
        // that no box came.
        for (const SeenBox& box : watcher.boxes) {
            EXPECT_EQ(box.icon, QMessageBox::Critical);
            EXPECT_EQ(box.title, application.Title.str());
            EXPECT_EQ(box.buttons, 1);
            EXPECT_EQ(box.format, Qt::PlainText);
        }

        // The same watcher serves the second click, so the error box is dropped first.
        watcher.boxes.clear();
        QTest::mouseClick(works, Qt::LeftButton);
        // An ASSERT, because the next line reads boxes[0], which must exist.
        ASSERT_EQ(watcher.Texts(), Texts{"dziala"});
        EXPECT_EQ(watcher.boxes[0].icon, QMessageBox::NoIcon);
        EXPECT_TRUE(window->isVisible());
    }
}

// ---- The tab chain of a form whose tab order is not its creation order ----

class TTabForm : public TForm {
public:
    explicit TTabForm(TComponent* Owner) : TForm(Owner) {}
    AnsiString ClassName() const override { return "TTabForm"; }

    TButton* First = nullptr;
    TButton* Second = nullptr;
    TButton* Third = nullptr;

    // The buttons are created as First, Second, Third with the tab orders 2, 1, 0, so the two
    // orders are exact opposites and cannot be mistaken for each other.
    static const TFormClass& FormClass() {
        static const TFormClass formClass = TFormClass("TTabForm", R"(object TabForm: TTabForm
  Width = 300
  Height = 200
  object First: TButton
    Top = 8
    Width = 97
    Height = 25
    TabOrder = 2
  end
  object Second: TButton
    Top = 40
    Width = 97
    Height = 25
    TabOrder = 1
  end
  object Third: TButton
    Top = 72
    Width = 97
    Height = 25
    TabOrder = 0
  end
end
)")
            .Field("First", &TTabForm::First)
            .Field("Second", &TTabForm::Second)
            .Field("Third", &TTabForm::Third);
        return formClass;
    }
};

TEST(TabChain, StartsAtTabOrderZeroAndFollowsTabOrderNotCreationOrder) {
    TApplication application;
    TTabForm* form = nullptr;
    application.CreateForm(&form);
    CurrentFrontend()->ShowForm(*form);
    QWidget* window = FindWindow("TabForm");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntilActive(window));
    std::vector<std::string> visited;
    // Four rounds for three buttons: Third (0), Second (1), First (2), then Third again, which
    // shows that the chain closes. The first name is noted before any Tab, so it is also the
    // button that has the focus when the form opens.
    for (int i = 0; i < 4; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        visited.push_back(focus->objectName().toStdString());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Third", "Second", "First", "Third"}));
}

}  // namespace
