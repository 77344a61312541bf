#include "MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <optional>

#include "QtUnits.h"

namespace {

// Whether the window system lets a client place its own windows (Wayland does not).
bool ClientsPlaceWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The window a box belongs to: the active one, else any visible window of the program.
QWidget* Owner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !qobject_cast<QMessageBox*>(widget)) return widget;
    return nullptr;
}

class CentredBox final : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, text, QMessageBox::Ok) {
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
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
    }

protected:
    // Placed as it is shown, from a guess of its frame; then, once mapped, centred once more
    // on the frame the window system really gave it, and again only if that frame (or the
    // box's size) turns out different within the first second. Where the box is moved to,
    // by the user or the window manager, it stays.
    bool event(QEvent* event) override {
        bool handled = QMessageBox::event(event);
        if (!ClientsPlaceWindows()) return handled;
        switch (event->type()) {
            case QEvent::Show:
                ticks_ = 0;
                placed_.reset();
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
    // Where the frame's top left goes for the frame to be centred on the screen's free area.
    QPoint Centred(const QMargins& frame) const {
        QScreen* screen = this->screen();
        QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
        QSize outer = size().grownBy(frame);
        return QPoint(area.x() + (area.width() - outer.width()) / 2,
                      area.y() + (area.height() - outer.height()) / 2);
    }

    // Mapped: Qt places the frame. Centred on each frame (and size) not centred on before.
    void PlaceOnFrame() {
        QWindow* window = windowHandle();
        if (window == nullptr || !window->isExposed() || !watch_.isActive()) return;
        const QMargins frame = window->frameMargins();
        const Placement now{frame, size()};
        if (placed_ == now) return;
        placed_ = now;
        move(Centred(frame));
    }

    struct Placement {
        QMargins frame;
        QSize size;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    QMargins expected_;
    QTimer watch_;
    int ticks_ = 0;
    std::optional<Placement> placed_;
};

}  // namespace

void ShowBox(const AnsiString& caption, const AnsiString& text, QMessageBox::Icon icon) {
    CentredBox box(icon, ToQString(caption), ToQString(text), Owner());
    box.exec();
}
