// The yardstick for the program's start-up: a plain Qt Widgets program showing one window
// with the same twelve controls at the same places, in the same font, and nothing else.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    // As the program does, so both draw the same pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Szablony, wzorce, typy ogolne i programowanie ogolne (generyczne)");
    QFont font("MS Sans Serif");
    font.setPixelSize(13);
    window.setFont(font);

    const char* const labels[] = {
        "STL: https://en.cppreference.com/w/cpp/container",
        "https://en.wikipedia.org/wiki/Template_(C%2B%2B)",
        "https://cplusplus.com/doc/oldtutorial/templates/",
        "https://en.wikipedia.org/wiki/Generic_programming (Programowanie generyczne)"};
    const int labelTops[] = {16, 48, 64, 80};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(labels[i], &window);
        label->setTextFormat(Qt::PlainText);
        label->move(192, labelTops[i]);
        label->resize(label->sizeHint().width(), 16);
    }
    const char* const buttons[] = {"STL vector",  "szablon klasy", "<int,string>", "specjalizacje",
                                   "Zadanie Min", "Zad. complex",  "Metaprogram",  "Inne param."};
    const int buttonTops[] = {16, 48, 80, 112, 176, 208, 240, 144};
    for (int i = 0; i < 8; ++i) (new QPushButton(buttons[i], &window))->setGeometry(24, buttonTops[i], 97, 25);

    window.setGeometry(192, 125, 870, 640);
    window.show();
    return application.exec();
}
