// A button is a push button the keyboard stops at, in the order of its TabOrder.

#include <QPointer>
#include <QPushButton>

#include "ControlWidgets.h"
#include "QtUnits.h"
#include "vcl/StdCtrls.h"

namespace {

// A pressed button runs its handler, which holds the program's own barrier, to the end of its
// boxes; the keyboard focus then goes back to the button, wherever the boxes left it.
TRealizedWidget MakeButton(TButton& button, QWidget* parent) {
    auto* push = new QPushButton(ToQString(button.Caption), parent);
    push->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(push, &QPushButton::clicked, push, [&button, pressed = QPointer(push)] {
        button.Click();
        if (pressed == nullptr || !pressed->window()->isVisible()) return;
        pressed->window()->activateWindow();
        pressed->setFocus(Qt::OtherFocusReason);
    });
    return {push, button.TabOrder};
}

const TRegisterWidget<TButton> registerButton(&MakeButton);

}  // namespace
