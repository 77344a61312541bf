#include "MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <optional>

#include "LessonWindow.h"
#include "QtUnits.h"
#include "WindowPlace.h"

namespace {

// Whether the window system lets a client place its own windows (Wayland does not).
bool ClientsPlaceWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Whether a box may belong to the window: not another box, and not the lesson, which is read
// beside the boxes.
bool MayOwn(QWidget* window) {
    return !qobject_cast<QMessageBox*>(window) && dynamic_cast<LessonWindow*>(window) == nullptr;
}

// The window a box belongs to: the active one, else any visible window of the program.
QWidget* Owner() {
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && MayOwn(active)) return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && MayOwn(widget)) return widget;
    return nullptr;
}

// The top left of a rectangle of that size centred on the area.
QPoint CentredIn(const QRect& area, const QSize& size) {
    return QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

class CentredBox final : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, text, QMessageBox::Ok, owner) {
        setTextFormat(Qt::PlainText);
        // Modal to the window it belongs to only: the lesson beside it stays to be read and
        // scrolled while the box waits.
        setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        // The frame is learnt some moments after mapping, without an event of its own.
        watch_.setInterval(25);
        QObject::connect(&watch_, &QTimer::timeout, this, [this] {
            if (++ticks_ >= 40) watch_.stop();
            PlaceOnFrame();
        });
        if (owner != nullptr && owner->windowHandle() != nullptr) {
            winId();
            windowHandle()->setTransientParent(owner->windowHandle());
            // Until the box's own frame is known, the owner's is the best guess of it.
            expected_ = owner->windowHandle()->frameMargins();
        }
        // A box's own decoration comes only as it is mapped; the owner's is the same.
        if (!ClientsPlaceWindows()) MakeRoomForCaption(expected_.top());
    }

protected:
    // Placed as it is shown, from a guess of its frame; then, once mapped, moved until the
    // frame the window system really gave it stands centred, watching the first second for a
    // frame or size that changes. Once seen centred on its frame, the box is left alone:
    // wherever the user or the window manager moves it then, it stays.
    bool event(QEvent* event) override {
        bool handled = QMessageBox::event(event);
        if (!ClientsPlaceWindows()) return handled;
        switch (event->type()) {
            case QEvent::Show:
                ticks_ = 0;
                moves_ = 0;
                centredOn_.reset();
                asked_.reset();
                // Not mapped yet: Qt places the client, and the frame will go round it.
                move(Centred(expected_) + QPoint(expected_.left(), expected_.top()));
                watch_.start();
                break;
            case QEvent::Expose:
                PlaceOnFrame();
                break;
            case QEvent::Hide:
                watch_.stop();
                break;
            default:
                break;
        }
        return handled;
    }

private:
    // Where Qt draws the title bar itself (on a compositor that leaves decorations to its
    // clients), it centres the caption over the box's whole width and cuts it where the window
    // icon on the left and the three buttons on the right begin; a box as narrow as its text
    // would show only the caption's first letters. So the box is kept wide enough for the
    // caption with room for three buttons, about as wide as the title bar is high, on either
    // side: its button row is given that width, from which the box takes its own.
    void MakeRoomForCaption(int titleBar) {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (titleBar <= 0 || buttons == nullptr || layout() == nullptr) return;
        QFont font = QApplication::font();
        font.setPixelSize(titleBar / 2);
        const int needed = QFontMetrics(font).horizontalAdvance(windowTitle()) + 2 * 3 * titleBar;
        const QMargins margins = layout()->contentsMargins() + contentsMargins();
        buttons->setMinimumWidth(needed - margins.left() - margins.right());
    }

    // Where the frame's top left goes for the frame to be centred on the screen's free area.
    QPoint Centred(const QMargins& frame) const {
        QScreen* screen = this->screen();
        return CentredIn(screen != nullptr ? screen->availableGeometry() : QRect(), size().grownBy(frame));
    }

    // Mapped: measured on the window system's own word, never on Qt's idea of the position.
    // A request may be read as one for the client's or for the frame's top left; where the
    // frame lands after one shows which, and the next request allows for it. A window
    // manager that keeps the box elsewhere is let be after a few tries.
    void PlaceOnFrame() {
        QWindow* window = windowHandle();
        if (window == nullptr || !window->isExposed() || !watch_.isActive()) return;
        const WindowPlace place(window);
        const std::optional<WindowPlace::Now> now = place.Query();
        if (!now) return;
        const QSize frame = now->frame.size();
        if (centredOn_ == frame) return;
        const QPoint off = CentredIn(place.Area(), frame) - now->frame.topLeft();
        if (off.isNull()) {
            centredOn_ = frame;
            return;
        }
        if (moves_ >= 8) return;
        QPoint request = now->client + off;
        if (asked_ && asked_->from == now->frame.topLeft()) {
            // Not carried out yet: given some time, then asked again.
            if (++asked_->waited < 8) return;
            request = asked_->request;
        } else if (asked_) {
            request = asked_->request + off;
        }
        ++moves_;
        asked_ = Request{request, now->frame.topLeft(), 0};
        place.MoveClient(request);
    }

    struct Request {
        QPoint request;
        QPoint from;  // where the frame was when it was asked
        int waited;
    };

    QMargins expected_;
    QTimer watch_;
    int ticks_ = 0;
    int moves_ = 0;
    std::optional<QSize> centredOn_;  // the frame's size when last seen centred
    std::optional<Request> asked_;
};

}  // namespace

void ShowBox(const AnsiString& caption, const AnsiString& text, QMessageBox::Icon icon) {
    CentredBox box(icon, ToQString(caption), ToQString(text), Owner());
    box.exec();
}
