#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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
