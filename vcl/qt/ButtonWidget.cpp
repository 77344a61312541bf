// A button is a push button the keyboard stops at, in the order of its TabOrder. Where the
// program has a lesson for it, F1 (or "Show code" in its context menu) shows that lesson, and
// its tooltip says how: F1 acts on the button with the keyboard focus, which need not be the
// one under the mouse, while the menu is the button's own.

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "ControlWidgets.h"
#include "LessonWindow.h"
#include "MemoryWatch.h"
#include "QtUnits.h"
#include "WindowPlace.h"
#include "vcl/StdCtrls.h"

namespace {

// Shows the button's lesson on F1 and from its context menu.
class LessonKeys final : public QObject {
public:
    LessonKeys(TButton& button, QPushButton* push) : QObject(push), button_(button), push_(push) {
        push->installEventFilter(this);
        push->setToolTip(QtTr("Show code: right mouse button, or F1 while the button has the keyboard focus"));
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
            LessonWindow::ShowFor(button_, push_->window());
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            QMenu menu(push_);
            QAction* show = menu.addAction(QtTr("Show code"));
            if (menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos()) == show)
                LessonWindow::ShowFor(button_, push_->window());
            return true;
        }
        return false;
    }

    TButton& button_;
    QPushButton* push_;
};

}  // namespace

// A pressed button runs its handler, which holds the program's own barrier, to the end of its
// boxes; the keyboard focus then goes back to the button, wherever the boxes left it.
TRealizedWidget MakeButton(TButton& button, QWidget* parent) {
    auto* push = new QPushButton(ToQString(button.Caption), parent);
    push->setFocusPolicy(Qt::StrongFocus);
    if (LessonWindow::Has(button)) new LessonKeys(button, push);
    QObject::connect(push, &QPushButton::clicked, push, [&button, pressed = QPointer(push)] {
        LessonWindow::Follow(button, pressed->window());
        {
            const InProgram program;
            button.Click();
        }
        if (pressed == nullptr || !pressed->window()->isVisible()) return;
        WindowPlace::GiveKeyboardBack(pressed->window());
        pressed->setFocus(Qt::OtherFocusReason);
    });
    return {push, button.TabOrder};
}
