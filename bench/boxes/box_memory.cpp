// The window's memory over many message boxes: shows the program's boxes (ShowBox) one after
// another, each closed as soon as its OK button is drawn, and prints the resident set size after 100 and
// after the given number of boxes. With --plain the boxes are Qt's own message box with its
// standard OK button, for comparison.
// Usage: box_memory [--plain] [boxes, default 5000]

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "MessageBox.h"

namespace {

// The resident set size, in kB.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Closes every box as soon as its OK button has been painted.
class Closer : public QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QPushButton*>(watched);
        auto* box = button != nullptr ? qobject_cast<QMessageBox*>(button->window()) : nullptr;
        if (box != nullptr && event->type() == QEvent::Paint && box != closing_) {
            closing_ = box;
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        return false;
    }
    QPointer<QMessageBox> closing_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bool plain = false;
    int boxes = 5000;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--plain") plain = true;
        else boxes = std::atoi(argv[i]);
    }
    Closer closer;
    application.installEventFilter(&closer);
    long after100 = 0;
    for (int i = 1; i <= boxes; ++i) {
        const QString text = QStringLiteral("nk%1: %2").arg(i).arg(i * 3);
        if (plain) {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Szablony"), text, QMessageBox::Ok);
            box.exec();
        } else {
            ShowBox("Szablony", AnsiString(text.toStdString()), QMessageBox::NoIcon);
        }
        if (i == 100) after100 = ResidentKb();
    }
    std::printf("%s %ld %ld %d\n", plain ? "qt" : "program", after100, ResidentKb(), boxes);
    return 0;
}
