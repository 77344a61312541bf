// The yardstick for the program's start-up: a plain Qt Widgets program showing one window
// with the same twelve controls at the same places, in the same font, and nothing else.
// With --font it prints the family the window's font comes out as, and ends. With --with-icon
// the window also wears the program's icon at each of the sizes the program gives it, scaled by
// Qt, as a plain Qt program with a many-sized icon would. (Not "--icon": on X, Qt takes -icon,
// with one dash or two, as an option of its own.)

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include "DesignedWindow.h"
#include "FontSubstitutes.h"
#include "mainicon.xpm"

namespace {

bool Asked(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does, so both draw the same pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    InstallFontSubstitutes();
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(designed::kCaption);
    QFont font(designed::kForm.fontName);
    font.setPixelSize(-designed::kForm.fontHeight);
    window.setFont(font);
    if (Asked(argc, argv, "--font")) {
        std::printf("%s\n", QFontInfo(window.font()).family().toUtf8().constData());
        return 0;
    }

    // In creation order, at the stored places: the measurement runs at 120 pixels per inch, the
    // form's own, so nothing is scaled. A label is as wide as its caption.
    for (const designed::Control& c : designed::kControls) {
        if (c.button) {
            auto* button = new QPushButton(c.caption, &window);
            button->setGeometry(c.left, c.top, c.width, c.height);
            if (Asked(argc, argv, "--box"))
                QObject::connect(button, &QPushButton::clicked, &window, [&window] {
                    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Szablony"), QStringLiteral("vector: 0  0  1  1  2  "),
                                    QMessageBox::Ok, &window);
                    box.exec();
                });
        } else {
            auto* label = new QLabel(c.caption, &window);
            label->setTextFormat(Qt::PlainText);
            label->move(c.left, c.top);
            label->resize(label->sizeHint().width(), c.height);
        }
    }

    if (Asked(argc, argv, "--with-icon")) {
        const QImage picture(mainicon_xpm);
        QIcon icon;
        for (int size : {SZABLONY_ICON_SIZES})
            icon.addPixmap(QPixmap::fromImage(picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        QApplication::setWindowIcon(icon);
    }

    window.setGeometry(designed::kForm.left, designed::kForm.top, designed::kForm.width, designed::kForm.height);
    window.show();
    return application.exec();
}
