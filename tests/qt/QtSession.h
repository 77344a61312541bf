#pragma once
// What the widget tests share: the real Qt front end (on the platform the test's environment
// names, offscreen), and a watcher that reads every message box as it opens and closes it.

#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

#include "QtFrontend.h"

class QWidget;
class QWindow;

// A box as the user saw it.
struct SeenBox {
    std::string title;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::TextFormat format = Qt::AutoText;  // of the label that shows the text
    Qt::WindowModality modality = Qt::NonModal;
    const QWidget* owner = nullptr;  // the window it is modal to
    QPoint offCentre;  // the box's centre less the screen's
    int width = 0;     // the box's own, without a frame
    int frameTop = 0;  // the top of the frame round it as Qt knows it (its title bar where Qt draws it)
    const QWindow* transientParent = nullptr;  // the window it was shown over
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

// Where Qt shows windows on an X server: calls change, which changes a property of an X window
// (or has it changed), and returns once Qt has handled the server's notice of that change, and
// so every event the server sent it before. change returns the property's atom; window is the
// X window's id. False when the notice has not come within timeout milliseconds.
bool QtHearsPropertyChange(std::uint32_t window, const std::function<std::uint32_t()>& change, int timeout);

// The real Qt front end for the whole test program (Qt's application object can be made once),
// started once Prepare has set up the screen it needs.
class QtFrontendEnvironment : public ::testing::Environment {
public:
    explicit QtFrontendEnvironment(QtPlatforms allowed) : allowed_(allowed) {}
    void SetUp() final;
    void TearDown() final;

protected:
    virtual void Prepare() {}  // may fail the set-up with ASSERT_*
    virtual void Finish() {}

private:
    QtPlatforms allowed_;
    std::unique_ptr<Frontend> frontend_;
    char name_[16] = "qt_widget_test";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
};
