#include "FormWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

#include "ControlWidgets.h"
#include "LessonWindow.h"
#include "QtUnits.h"
#include "WindowPlace.h"

namespace {

// The program's windows, a form's and the lesson's, are frames to a screen reader.
QAccessibleInterface* FormWindowAccessible(const QString&, QObject* object) {
    QWidget* window = dynamic_cast<FormWindow*>(object);
    if (window == nullptr) window = dynamic_cast<LessonWindow*>(object);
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

    // Each control becomes the widget its class's realizer makes; the window names and places it.
    const std::vector<TControl*> controls = form.Controls();
    std::vector<QWidget*> stops;
    std::vector<int> tabOrders;
    stops.reserve(controls.size());
    tabOrders.reserve(controls.size());
    for (TControl* control : controls) {
        const TWidgetRealizer* realize = FindWidgetRealizer(control->Class());
        if (realize == nullptr) continue;
        TRealizedWidget made = (*realize)(*control, this);
        if (made.tabOrder) {
            stops.push_back(made.widget);
            tabOrders.push_back(*made.tabOrder);
        }
        made.widget->setObjectName(ToQString(control->Name()));
        made.widget->setGeometry(
            ToQtUnits(control->Left, control->Top, control->Width, control->Height, ratio));
    }

    const std::vector<std::size_t> chain = InTabOrder(tabOrders);
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(stops[chain[i - 1]], stops[chain[i]]);
    if (!chain.empty()) stops[chain.front()]->setFocus();

    // The outer size is the form's: until the frame is known the client takes all of it.
    const QRect outer = OnScreen(QMargins());
    resize(outer.size());
    move(outer.topLeft());
}

// The form's outer place and size, but for a window larger than its screen's free area. Where
// the program places its windows (X11), such a window's frame has its top left moved into the
// area, as far as the window lets it, so that its title bar is on the screen. A Wayland
// compositor places windows itself, and one may centre a window that is taller than the
// output, its title bar above the output's top, or put its top at the output's and its bottom
// past it: the window is made no larger than the area, its title bar included, so that the
// compositor can place it whole. Qt is told neither of the desktop's panels there (its free
// area is the whole output) nor, where the compositor draws the title bar, of the bar's height:
// three lines of the application's font are left for a panel (KDE's is 44 pixels high, GNOME's
// and weston's 32), two for such a bar.
QRect FormWindow::OnScreen(const QMargins& frame) const {
    QScreen* screen = this->screen();
    if (screen == nullptr) return outer_;
    const QRect area = screen->availableGeometry();
    QRect outer = outer_;
    if (WindowPlace::ClientsPlaceWindows()) {
        if (outer.width() <= area.width() && outer.height() <= area.height()) return outer;
        outer.moveLeft(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
        outer.moveTop(std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
        return outer;
    }
    const int line = QFontMetrics(QApplication::font()).height();
    const int unseen = 3 * line + (frame.top() > 0 ? 0 : 2 * line);
    outer.setSize(outer.size().boundedTo(QSize(area.width(), std::max(1, area.height() - unseen))));
    return outer;
}

void FormWindow::InstallAccessibility() { QAccessible::installFactory(&FormWindowAccessible); }

void FormWindow::setVisible(bool visible) {
    if (visible) QWidget::setVisible(true);
    else hide_.Hide([this] { QWidget::setVisible(false); });
}

// Hidden first where it is deleted while shown (at once: nothing more is run as it goes), and
// deleted once Qt is done with its last frame (see WindowPlace).
FormWindow::~FormWindow() {
    QWidget::setVisible(false);
    WindowPlace::AwaitAnswerTaken(this);
}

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

// The frame comes out at the form's outer size and place: the client is made smaller by the
// frame the window manager says it will give, before the window is mapped; where it cannot say,
// once the window system has put the frame round it.
bool FormWindow::event(QEvent* event) {
    if (event->type() == QEvent::Show && !framed_) FitBeforeMapping();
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

void FormWindow::FitBeforeMapping() {
    if (windowHandle() != nullptr) WindowPlace::ClearBaseSize(windowHandle());
    if (windowHandle() == nullptr || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    const std::optional<QMargins> frame = WindowPlace(windowHandle()).AskFrame();
    if (!frame) return;
    const qreal ratio = devicePixelRatioF();
    const QMargins margins(qRound(frame->left() / ratio), qRound(frame->top() / ratio), qRound(frame->right() / ratio),
                           qRound(frame->bottom() / ratio));
    framed_ = true;
    frame_ = margins;
    const QRect outer = OnScreen(margins);
    resize(std::max(1, outer.width() - margins.left() - margins.right()),
           std::max(1, outer.height() - margins.top() - margins.bottom()));
    // Not mapped yet: Qt asks for the client's top left, and the frame goes round it.
    move(outer.topLeft() + QPoint(margins.left(), margins.top()));
}

void FormWindow::FitFrame() {
    QWindow* window = windowHandle();
    if (framed_ || window == nullptr || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QMargins frame = window->frameMargins();
    if (frame == frame_) return;
    frame_ = frame;
    const QRect outer = OnScreen(frame);
    resize(std::max(1, outer.width() - frame.left() - frame.right()),
           std::max(1, outer.height() - frame.top() - frame.bottom()));
    move(outer.topLeft());
}
