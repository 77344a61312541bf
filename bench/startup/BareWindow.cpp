// The yardstick for the program's start-up: a plain Qt Widgets program showing one window
// with the same twelve controls at the same places, in the same font, and nothing else.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "DesignedWindow.h"

int main(int argc, char** argv) {
    // As the program does, so both draw the same pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(designed::kCaption);
    QFont font(designed::kForm.fontName);
    font.setPixelSize(-designed::kForm.fontHeight);
    window.setFont(font);

    // In creation order, at the stored places: the measurement runs at 120 pixels per inch, the
    // form's own, so nothing is scaled. A label is as wide as its caption.
    for (const designed::Control& c : designed::kControls) {
        if (c.button) {
            (new QPushButton(c.caption, &window))->setGeometry(c.left, c.top, c.width, c.height);
        } else {
            auto* label = new QLabel(c.caption, &window);
            label->setTextFormat(Qt::PlainText);
            label->move(c.left, c.top);
            label->resize(label->sizeHint().width(), c.height);
        }
    }

    window.setGeometry(designed::kForm.left, designed::kForm.top, designed::kForm.width, designed::kForm.height);
    window.show();
    return application.exec();
}
