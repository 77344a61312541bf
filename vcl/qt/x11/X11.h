#pragma once
// The X11 window system, as the Qt front end needs it beside Qt: where a window really is and
// the frame its window manager gives it, the monitors, the program's windows destroyed from
// outside, and whether an X server answers at all. Built where X11 is found; elsewhere every
// call finds no X11 (no frame, no monitors, no window destroyed, no server reached).
//
// What the window managers do, as seen on X11: the frame a manager will give a window can be
// asked before the window is mapped (_NET_REQUEST_FRAME_EXTENTS, answered in the window's
// _NET_FRAME_EXTENTS) of jwm, openbox, xfwm4 and metacity alike. That is the visible frame:
// metacity's X frame window is larger, by borders that take no clicks and draw only a shadow.
// fluxbox answers the request only for the root window, with the frame of a window that can be
// resized. A window placed by its own top left (static gravity, which is how Qt asks for a
// window it was told to put at a point before it is shown) keeps that top left under all of
// them, with or without a compositor (their own, or picom beside openbox), with the frame round
// it. Without a window manager there is no frame and gravity does nothing.

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "DisplayQuestion.h"

class QWidget;
class QWindow;
struct xcb_connection_t;

namespace x11 {

// Whether Qt shows the program's windows on an X server.
bool Running();

// Whether that X server may be XWayland, where the Wayland compositor is the window manager
// too: the server says so (the XWAYLAND extension of newer servers), or the session is a
// Wayland one (WAYLAND_DISPLAY or XDG_SESSION_TYPE), whose X server is as a rule the
// compositor's XWayland.
bool ThroughXWayland();

// The frame the window will get, asked of the window manager before the window is mapped: none
// where no manager runs; nothing off X11, or where the manager cannot say or does not answer in
// time (it is then not asked again). The manager reads the window as it stands, size hints and
// all, so it is asked once they are final. In the X server's pixels.
std::optional<QMargins> AskFrame(QWindow* window);

// The same question, sent as it is made and answered when it is taken, so that the program may
// go on with its work while the manager answers. A question still open when another is made is
// answered first; one whose answer is never taken is left.
class FrameQuestion {
public:
    explicit FrameQuestion(QWindow* window);
    ~FrameQuestion();
    FrameQuestion(const FrameQuestion&) = delete;
    FrameQuestion& operator=(const FrameQuestion&) = delete;

    // Waits for the answer, as AskFrame's; taken once.
    std::optional<QMargins> Answer();

private:
    struct Asked;
    std::unique_ptr<Asked> asked_;
};

struct Geometry {
    QRect frame;    // the visible frame, title bar included (the window itself when unframed)
    QPoint client;  // the window's own top left
};

// Where the window is, as the X server says, in its pixels; nothing off X11 or where the
// server cannot say (the window is gone, say).
std::optional<Geometry> Query(QWindow* window);

// The X server's monitors (Xinerama's heads, which RandR's monitors also answer), in its
// pixels; none where it names none.
std::vector<QRect> Monitors();

// Whether Qt's connection to the X server was closed for want of memory (xcb closes it when it
// cannot allocate).
bool ClosedForWantOfMemory();

// Qt's connection to the X server; none off X11.
xcb_connection_t* QtConnection();

// Whether this connection to the X server (Qt's, or one of the program's own) was closed for
// want of memory. Reads its state only: allocates nothing, and may be asked on any thread while
// the connection is open.
bool ClosedForWantOfMemory(xcb_connection_t* connection);

// How long after a window is mapped a window manager may still activate it on its own, after
// it was asked to hand the activation back (xfwm4 and metacity do).
constexpr std::chrono::milliseconds kLateActivation{2000};

// Asks for the window's own top left to go there, in the X server's pixels.
void MoveClient(QWindow* window, QPoint topLeft);

// Tells of the program's top-level windows that the X server destroyed at another client's
// request (as `xdotool windowclose` does). Nothing else tells: the widget goes on as if it were
// shown, and a loop waiting for it to be closed would wait for ever. Calls destroyed with each
// such widget, which is still there; watches while it lives.
class DestroyedWindows {
public:
    explicit DestroyedWindows(std::function<void(QWidget&)> destroyed);
    ~DestroyedWindows();
    DestroyedWindows(const DestroyedWindows&) = delete;
    DestroyedWindows& operator=(const DestroyedWindows&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

// Asks the X server that DISPLAY names for its connection set-up, within the deadline; an
// answered connection is handed to keep.
display::Answer AskServer(std::string_view display, display::Clock::time_point deadline, std::vector<int>& keep);

}  // namespace x11
