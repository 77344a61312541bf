#pragma once
// What the widget tests share: the real Qt front end (on the platform the test's environment
// names, offscreen), and a watcher that reads every message box as it opens and closes it.

#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QString>

#include <string>
#include <vector>

class QWidget;

// A box as the user saw it.
struct SeenBox {
    std::string title;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::TextFormat format = Qt::AutoText;  // of the label that shows the text
    bool applicationModal = false;
    QPoint offCentre;  // the box's centre less the screen's
};

// While it lives, reads each message box as it is shown and presses its OK button.
class BoxWatcher : public QObject {
public:
    BoxWatcher();
    ~BoxWatcher() override;

    std::vector<std::string> Texts() const;

    std::vector<SeenBox> boxes;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The top-level window the front end made for the form of that name, or nullptr.
QWidget* FindWindow(const QString& formName);

// Waits until the window is shown and active, so it has the keyboard focus.
bool WaitUntilActive(QWidget* window);
