#include "DestroyedWindows.h"

#include <QApplication>
#include <QByteArray>
#include <QWidget>

#include <xcb/xcb.h>

#include <utility>

DestroyedWindows::DestroyedWindows(std::function<void(QWidget&)> destroyed)
    : destroyed_(std::move(destroyed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyedWindows::~DestroyedWindows() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

// A window the program destroys itself has left its widget by the time the server's word of
// it comes back (the widget has another window then, or none), so a widget that still has the
// window lost it to someone else.
bool DestroyedWindows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (destroyed->event != destroyed->window) return false;  // told as a child of another
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->internalWinId() != destroyed->window) continue;
        destroyed_(*widget);
        break;
    }
    return false;  // Qt forgets the window its own way
}
