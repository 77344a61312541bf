// Control classes of the test's own in a real window: one with a widget of its own, registered
// here and nowhere in the front end; one derived from TButton, which is made as its base is;
// and one with no widget anywhere along its bases, which the window leaves out. Then the
// desktop entry the application names.

#include <QApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlWidgets.h"
#include "QtSession.h"
#include "TestControls.h"
#include "vcl/FormReader.h"
#include "vcl/Frontend.h"

namespace {

using test_controls::TBigButton;
using test_controls::TGauge;

// The gauge's widget, known to this test alone.
TRealizedWidget MakeGauge(TGauge& gauge, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(gauge.Progress);
    return {bar, std::nullopt};
}

// A control no front end knows how to show.
class TMark : public TControl {
public:
    using TControl::TControl;
    static const TControlClass& StaticClass() {
        static const TControlClass c = TPublish<TMark, TControl>("TMark");
        return c;
    }
    const TControlClass& Class() const override { return StaticClass(); }
};

class TMeterForm : public TForm {
public:
    using TForm::TForm;
    AnsiString ClassName() const override { return "TMeterForm"; }
    static TFormClass Class(std::string_view text) {
        return TFormClass("TMeterForm", text)
            .Field("Meter", &TMeterForm::Meter)
            .Field("Big", &TMeterForm::Big)
            .Field("Plain", &TMeterForm::Plain)
            .Field("Mark", &TMeterForm::Mark)
            .Method("BigClick", &TMeterForm::BigClick);
    }
    void BigClick(TObject* sender) { pressedBy.push_back(sender); }

    TGauge* Meter = nullptr;
    TBigButton* Big = nullptr;
    TButton* Plain = nullptr;
    TMark* Mark = nullptr;
    std::vector<TObject*> pressedBy;
};

constexpr std::string_view kMeterForm = R"(object MeterForm: TMeterForm
  Left = 40
  Top = 30
  Width = 400
  Height = 200
  Caption = 'Meter'
  object Meter: TGauge
    Left = 8
    Top = 16
    Width = 200
    Height = 24
    Progress = 40
  end
  object Mark: TMark
    Left = 8
    Top = 48
    Width = 10
    Height = 10
  end
  object Plain: TButton
    Left = 8
    Top = 64
    Width = 90
    Height = 30
    Caption = 'Plain'
    TabOrder = 1
  end
  object Big: TBigButton
    Left = 108
    Top = 64
    Width = 120
    Height = 40
    Caption = 'Big'
    TabOrder = 0
    OnClick = BigClick
  end
end
)";

TEST(ControlClasses, EachBecomesTheWidgetOfItsOwnClassOrOfItsNearestBase) {
    test_controls::RegisterTestControls();
    RegisterControl<TMark>();
    RegisterWidget<TGauge>(&MakeGauge);
    TMeterForm form(nullptr);
    ReadForm(form, TMeterForm::Class(kMeterForm), kMeterForm);
    CurrentFrontend()->ShowForm(form);
    QWidget* window = FindWindow("MeterForm");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntilActive(window));

    std::vector<std::string> names;
    for (QObject* child : window->children())
        if (child->isWidgetType()) names.push_back(child->objectName().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"Meter", "Plain", "Big"}));  // no Mark

    auto* bar = window->findChild<QProgressBar*>("Meter");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 40);
    EXPECT_EQ(bar->geometry(), QRect(8, 16, 200, 24));

    auto* big = window->findChild<QPushButton*>("Big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->text(), QStringLiteral("Big"));
    EXPECT_EQ(big->geometry(), QRect(108, 64, 120, 40));
    // In the Tab chain by its TabOrder, ahead of the plain button; the bar is not in it.
    EXPECT_EQ(QApplication::focusWidget(), big);
    QTest::keyClick(big, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->findChild<QPushButton*>("Plain"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), big);

    QTest::mouseClick(big, Qt::LeftButton);
    EXPECT_EQ(form.pressedBy, (std::vector<TObject*>{form.Big}));
}

// The desktop entry the windows belong to, the name a Wayland compositor knows them by, is the
// one the build installs.
TEST(QtApplication, NamesTheProgramsDesktopEntry) {
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(SZABLONY_APP_ID));
}

}  // namespace
