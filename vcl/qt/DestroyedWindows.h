#pragma once
// Learns of the program's windows that the X server destroyed at another client's request (as
// `xdotool windowclose` does). Nothing else tells: the widget goes on as if it were shown, and
// a loop waiting for it to be closed would wait for ever.

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

class DestroyedWindows final : public QAbstractNativeEventFilter {
public:
    // Calls destroyed with each top-level widget whose window was destroyed so, as the X server
    // reports it; the widget itself is still there. Watches while it lives.
    explicit DestroyedWindows(std::function<void(QWidget&)> destroyed);
    ~DestroyedWindows() override;
    DestroyedWindows(const DestroyedWindows&) = delete;
    DestroyedWindows& operator=(const DestroyedWindows&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(QWidget&)> destroyed_;
};
