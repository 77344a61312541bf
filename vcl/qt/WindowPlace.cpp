#include "WindowPlace.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#include <vector>

#include "x11/X11.h"

bool WindowPlace::ClientsPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void WindowPlace::GiveKeyboardBack(QWidget* window) {
    if (window == nullptr || !window->isVisible() || !ClientsPlaceWindows()) return;
    window->activateWindow();
}

void WindowPlace::LeaveActivationToTheCompositor() {
    if (ClientsPlaceWindows()) return;
    // Qt's Wayland platform connects the application's focus object changes, with the
    // application as the receiver, to an activation request for the focused window (a request
    // the compositor sees with the serial of the user's last input, after a round trip: by then
    // another window may have the keyboard, and the request calls the user to the window left
    // behind). Nothing else in Qt's widgets connects so.
    QObject::disconnect(qApp, &QGuiApplication::focusObjectChanged, qApp, nullptr);
}

void WindowPlace::AwaitAnswerTaken(QWidget* window) {
    if (ClientsPlaceWindows() || window == nullptr || window->windowHandle() == nullptr) return;
    // Qt's Wayland client takes a window's frame lock to ask for an update, and its thread holds
    // that lock while it takes an answer: asking waits for the thread. (Where an update is asked
    // already, Qt does not ask again, and nothing is waited for.)
    window->windowHandle()->requestUpdate();
}

void HideAfterLastFrame::operator()(QWidget* window, const std::function<void()>& hide) {
    if (hiding_) return;
    QWindow* handle = window->windowHandle();
    if (WindowPlace::ClientsPlaceWindows() || !window->isVisible() || handle == nullptr) {
        hide();
        return;
    }
    hiding_ = true;
    // Qt delivers a window's update request once the compositor has answered for its last
    // frame, or at once where no frame waits for an answer; where the answer is late (Qt then
    // takes the window as not shown), the answer shows the window again instead. With its
    // updates off, the window paints nothing for the request, nor sends another frame.
    struct AnswerWatch final : QObject {
        QEventLoop loop;
        bool unexposed = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::UpdateRequest) loop.quit();
            if (event->type() == QEvent::Expose) {
                const bool exposed = static_cast<QWindow*>(watched)->isExposed();
                if (exposed && unexposed) loop.quit();
                unexposed = !exposed;
            }
            return false;
        }
    } watch;
    const bool updates = window->updatesEnabled();
    window->setUpdatesEnabled(false);
    watch.unexposed = !handle->isExposed();
    handle->installEventFilter(&watch);
    handle->requestUpdate();
    // As long as Qt's Wayland client waits for an answer before it takes the window as not
    // shown: an answer later than that is not waited for.
    constexpr int kAnswerAtMost = 100;  // ms
    QTimer::singleShot(kAnswerAtMost, &watch.loop, &QEventLoop::quit);
    watch.loop.exec(QEventLoop::ExcludeUserInputEvents);
    handle->removeEventFilter(&watch);
    hide();
    WindowPlace::AwaitAnswerTaken(window);
    window->setUpdatesEnabled(updates);
    hiding_ = false;
}

WindowPlace::WindowPlace(QWindow* window) : window_(window), onX11_(x11::Running()) {}

std::optional<QMargins> WindowPlace::AskFrame() const { return x11::AskFrame(window_); }

std::optional<WindowPlace::Now> WindowPlace::Query() const {
    if (!onX11_) return Now{window_->frameGeometry(), window_->position()};
    const std::optional<x11::Geometry> now = x11::Query(window_);
    if (!now) return std::nullopt;
    return Now{now->frame, now->client};
}

QRect WindowPlace::Area() const {
    QScreen* screen = window_->screen();
    if (screen == nullptr) return QRect();
    const QRect area = screen->availableGeometry();
    if (!onX11_) return area;
    // Qt keeps a screen's origin in the screen's own pixels and scales only what lies within.
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    return QRect(origin + (area.topLeft() - origin) * ratio, area.size() * ratio);
}

QRect WindowPlace::MonitorArea() const {
    const QRect area = Area();
    if (!onX11_) return area;
    const std::vector<QRect> heads = x11::Monitors();
    const std::optional<Now> now = Query();
    if (heads.empty() || !now) return area;
    const QPoint middle = now->frame.center();
    const QRect* chosen = nullptr;
    long long most = -1;
    for (const QRect& head : heads) {
        if (head.contains(middle)) {
            chosen = &head;
            break;
        }
        const QRect common = head.intersected(now->frame);
        const long long shared = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (shared > most) {
            most = shared;
            chosen = &head;
        }
    }
    // Without the panels that the screen's free area leaves out.
    const QRect free = chosen->intersected(area);
    return free.isEmpty() ? *chosen : free;
}

QRect WindowPlace::ToQt(const QRect& pixels) const {
    QScreen* screen = window_->screen();
    if (!onX11_ || screen == nullptr) return pixels;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    const QPoint topLeft = origin + QPoint(qRound((pixels.left() - origin.x()) / ratio), qRound((pixels.top() - origin.y()) / ratio));
    return QRect(topLeft, QSize(qRound(pixels.width() / ratio), qRound(pixels.height() / ratio)));
}

void WindowPlace::MoveClient(QPoint topLeft) const {
    if (!onX11_) {
        window_->setPosition(topLeft);
        return;
    }
    x11::MoveClient(window_, topLeft);
}

void WindowPlace::ClearBaseSize(QWindow* window) {
    if (window->baseSize().width() < 0 || window->baseSize().height() < 0) window->setBaseSize(QSize(0, 0));
}

BoxPlace::BoxPlace(QWidget* box, QMargins guess) : QObject(box), box_(box), expected_(guess) {
    box->installEventFilter(this);
}

QMargins BoxPlace::LearnFrame() {
    settled_ = false;
    corrections_ = 0;
    box_->winId();
    QWindow* window = box_->windowHandle();
    WindowPlace::ClearBaseSize(window);
    if (screen_ == nullptr) {
        window->installEventFilter(this);
        QObject::connect(window, &QWindow::screenChanged, this, [this](QScreen* screen) { Follow(screen); });
        Follow(window->screen());
    }
    const WindowPlace place(window);
    const std::optional<QMargins> frame = place.AskFrame();
    // Only an X server says where a window really is; elsewhere the guess stands.
    learnt_ = frame.has_value() || !place.OnX11();
    const qreal ratio = box_->devicePixelRatioF();
    if (frame) expected_ = QMargins(qRound(frame->left() / ratio), qRound(frame->top() / ratio),
                                    qRound(frame->right() / ratio), qRound(frame->bottom() / ratio));
    // A manager that cannot say gives a box the frame it gave the last one, not always the
    // window's.
    else if (learntLast && place.OnX11()) expected_ = *learntLast;
    return expected_;
}

void BoxPlace::PlaceBeforeMapping() {
    // Not mapped yet: on X11 Qt asks for the client's top left, and the frame goes round it;
    // elsewhere Qt places the frame.
    const WindowPlace place(box_->windowHandle());
    const QRect area = place.ToQt(Monitor());
    const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, box_->size().grownBy(expected_), area);
    box_->move(place.OnX11() ? outer.topLeft() + QPoint(expected_.left(), expected_.top()) : outer.topLeft());
    settled_ = learnt_;
}

// Moved, or exposed once it is mapped and framed: corrected while it is not settled.
bool BoxPlace::eventFilter(QObject* watched, QEvent* event) {
    if (!settled_ && ((watched == box_ && event->type() == QEvent::Move) ||
                      (watched == box_->windowHandle() && event->type() == QEvent::Expose)))
        Correct();
    return QObject::eventFilter(watched, event);
}

// The free area of the monitor the box goes to, in the window system's pixels: the one that
// holds the window it belongs to, else the one that holds the box.
QRect BoxPlace::Monitor() const {
    QWidget* owner = box_->parentWidget() != nullptr ? box_->parentWidget()->window() : nullptr;
    if (owner != nullptr && owner->isVisible() && owner->windowHandle() != nullptr)
        return WindowPlace(owner->windowHandle()).MonitorArea();
    return WindowPlace(box_->windowHandle()).MonitorArea();
}

// Mapped with a guessed frame: measured on the X server's word, moved until the frame it really
// got stands centred.
void BoxPlace::Correct() {
    QWindow* window = box_->windowHandle();
    if (window == nullptr || !window->isExposed()) return;
    Centre(Monitor());
}

// Moves the mapped box for its frame to stand centred on that area, in the window system's
// pixels.
void BoxPlace::Centre(const QRect& area) {
    const WindowPlace place(box_->windowHandle());
    const std::optional<WindowPlace::Now> now = place.Query();
    if (!now) return;
    if (!learnt_) Remember(*now);
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, now->frame.size(), area);
    const QPoint off = centred.topLeft() - now->frame.topLeft();
    if (std::abs(off.x()) <= kRounding && std::abs(off.y()) <= kRounding) {
        settled_ = true;
        return;
    }
    if (++corrections_ > kCorrections) {
        settled_ = true;
        return;
    }
    place.MoveClient(now->client + off);
}

// The frame the window manager really put round the mapped box, in Qt's units.
void BoxPlace::Remember(const WindowPlace::Now& now) {
    const qreal ratio = box_->devicePixelRatioF();
    const QRect client(now.client, (QSizeF(box_->size()) * ratio).toSize());
    learntLast = QMargins(qRound((client.left() - now.frame.left()) / ratio), qRound((client.top() - now.frame.top()) / ratio),
                          qRound((now.frame.right() - client.right()) / ratio),
                          qRound((now.frame.bottom() - client.bottom()) / ratio));
}

// The screen the box is on: when it changes, or changes its size, an open box goes to the
// middle of it again.
void BoxPlace::Follow(QScreen* screen) {
    if (screen_ != nullptr) QObject::disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    if (screen == nullptr) return;
    QObject::connect(screen, &QScreen::availableGeometryChanged, this, [this] { Replace(); });
    Replace();
}

// A box still being centred keeps its count of moves, so that a window manager that keeps
// moving it (and so its screen) cannot make it bounce for ever. Centred again on the monitor
// that holds it now.
void BoxPlace::Replace() {
    if (!box_->isVisible() || box_->windowHandle() == nullptr || !box_->windowHandle()->isExposed()) return;
    if (settled_) corrections_ = 0;
    settled_ = false;
    Centre(WindowPlace(box_->windowHandle()).MonitorArea());
}
