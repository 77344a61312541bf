// Start-up in the user's regional settings (run with LC_ALL=pl_PL.UTF-8).

#include <QMessageBox>

#include "Resources.h"
#include "WindowFixture.h"
#include "vcl/Translate.h"

namespace {

using namespace window_test;

// ---- Start-up in the user's regional settings (run with LC_ALL=pl_PL.UTF-8) ----

TEST(QtStartUp, LeavesTheCLibrarysNumbersAlone) {
    ASSERT_STREQ(std::getenv("LC_ALL"), "pl_PL.UTF-8");
    // Qt takes the user's locale for the rest of the C library...
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "pl_PL.UTF-8");
    // ...but numbers printed and read by it keep the point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    EXPECT_STREQ(text, "0.5");
    // The program's own separator comes from the user's settings all the same.
    EXPECT_EQ(DecimalSeparator(), ',');
}

}  // namespace

// ---- The user's language (Polish, from LC_ALL) ----

// The program's catalogue from the build tree and its lessons, taken before the window is made.
class PolishWindow : public MainWindow {
protected:
    void SetUp() override {
        StartTranslations(SZABLONY_LOCALE_BUILD_DIR);
        RegisterLessons();
        MainWindow::SetUp();
    }
};

TEST_F(PolishWindow, SpeaksPolishInItsOwnWordsAndInQts) {
    // The program's own words, in UTF-8 for Qt.
    EXPECT_EQ(Child<QPushButton>("Button3")->toolTip(),
              QString::fromUtf8("Pokaż kod: prawy przycisk myszy albo F1, gdy przycisk ma fokus klawiatury"));
    // Qt's own, from its Polish translations: the context menu of the lesson's text, the
    // buttons of dialogs...
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("S&kopiuj"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    // ...and so the button of a box (whose Polish is "OK" too), shown and read as the user sees it.
    QString button;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            button = message->buttons().value(0)->text();
            message->buttons().value(0)->click();
        }
    });
    ShowMessage("Pow3<7>::result = 2187");
    EXPECT_EQ(button, QCoreApplication::translate("QPlatformTheme", "OK"));
    EXPECT_EQ(button, QStringLiteral("OK"));
}
