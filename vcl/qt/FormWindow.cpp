#include "FormWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

#include "QtUnits.h"
#include "vcl/StdCtrls.h"

namespace {

// A pressed button runs its handler, which holds the program's own barrier, to the end of its
// boxes; the keyboard focus then goes back to the button, wherever the boxes left it.
QPushButton* MakeButton(TButton& button, QWidget* parent) {
    auto* push = new QPushButton(ToQString(button.Caption), parent);
    push->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(push, &QPushButton::clicked, push, [&button, pressed = QPointer(push)] {
        button.Click();
        if (pressed == nullptr || !pressed->window()->isVisible()) return;
        pressed->window()->activateWindow();
        pressed->setFocus(Qt::OtherFocusReason);
    });
    return push;
}

QLabel* MakeLabel(TLabel& label, QWidget* parent) {
    auto* text = new QLabel(parent);
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setOpenExternalLinks(false);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFocusPolicy(Qt::NoFocus);
    text->setText(ToQString(label.Caption));
    return text;
}

QAccessibleInterface* FormWindowAccessible(const QString&, QObject* object) {
    auto* window = dynamic_cast<FormWindow*>(object);
    return window != nullptr ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

}  // namespace

FormWindow::FormWindow(TForm& form) {
    qreal ratio = PixelRatio();
    outer_ = ToQtUnits(form.Left, form.Top, form.Width, form.Height, ratio);
    setObjectName(ToQString(form.Name()));
    setWindowTitle(ToQString(form.Caption));
    setFont(WidgetFont(form.Font, ratio));
    // The theme's own colours are left alone, so the window follows the desktop's.
    QPalette colours = palette();
    if (form.Color != TColor::clBtnFace) colours.setColor(QPalette::Window, ToQColor(form.Color));
    if (form.Font.Color != TColor::clWindowText)
        colours.setColor(QPalette::WindowText, ToQColor(form.Font.Color));
    setPalette(colours);

    std::vector<std::pair<int, QPushButton*>> chain;
    for (TControl* control : form.Controls()) {
        QWidget* widget = nullptr;
        if (auto* button = dynamic_cast<TButton*>(control)) {
            QPushButton* push = MakeButton(*button, this);
            chain.emplace_back(button->TabOrder, push);
            widget = push;
        } else if (auto* label = dynamic_cast<TLabel*>(control)) {
            widget = MakeLabel(*label, this);
        } else {
            continue;
        }
        widget->setObjectName(ToQString(control->Name()));
        widget->setGeometry(
            ToQtUnits(control->Left, control->Top, control->Width, control->Height, ratio));
    }

    std::stable_sort(chain.begin(), chain.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1].second, chain[i].second);
    if (!chain.empty()) chain.front().second->setFocus();

    // The outer size is the form's: until the frame is known the client takes all of it.
    resize(outer_.size());
    move(outer_.topLeft());
}

void FormWindow::InstallAccessibility() { QAccessible::installFactory(&FormWindowAccessible); }

void FormWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && onClosed) onClosed();
}

// Enter presses the focused button, as Space does.
void FormWindow::keyPressEvent(QKeyEvent* event) {
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button != nullptr && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Once the window system has put a frame around the window, the client shrinks by it, so the
// frame comes out at the form's outer size and place.
bool FormWindow::event(QEvent* event) {
    bool handled = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            FitFrame();
            break;
        default:
            break;
    }
    return handled;
}

void FormWindow::FitFrame() {
    QWindow* window = windowHandle();
    if (window == nullptr || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QMargins frame = window->frameMargins();
    if (frame == frame_) return;
    frame_ = frame;
    resize(std::max(1, outer_.width() - frame.left() - frame.right()),
           std::max(1, outer_.height() - frame.top() - frame.bottom()));
    move(outer_.topLeft());
}
