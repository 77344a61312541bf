#pragma once
// Where a top-level window really is on the screen, and requests to move it, in the window
// system's own pixels. On X11 both go to the X server itself: Qt learns a window's position
// from the window manager's notices, which can arrive late and out of order while the window
// is being framed, so that Qt may believe a window is where it is not. Elsewhere they go
// through Qt.

#include <QPoint>
#include <QRect>

#include <optional>

class QWindow;
struct xcb_connection_t;

class WindowPlace {
public:
    explicit WindowPlace(QWindow* window);

    struct Now {
        QRect frame;    // the outer frame, title bar included (the window itself when unframed)
        QPoint client;  // the window's own top left
    };
    // Nothing when the window system cannot say (the window is gone, say).
    std::optional<Now> Query() const;

    // The free area of the window's screen (without panels).
    QRect Area() const;

    // Asks for the window's own top left to go there. A window manager may read the request
    // as one for the frame's top left instead, and is free to refuse it.
    void MoveClient(QPoint topLeft) const;

private:
    QWindow* window_;
    xcb_connection_t* x11_ = nullptr;
};
