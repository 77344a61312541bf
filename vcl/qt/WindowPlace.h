#pragma once
// Where a top-level window really is on the screen, the frame a window manager puts round it,
// and requests to move it, in the window system's own pixels. On X11 all of it goes to the X
// server itself: Qt learns a window's position from the window manager's notices, which can
// arrive late and out of order while the window is being framed, so that Qt may believe a window
// is where it is not. Elsewhere it goes through Qt.
//
// What the window managers do, as seen on X11: the frame a manager will give a window can be
// asked before the window is mapped (_NET_REQUEST_FRAME_EXTENTS, answered in the window's
// _NET_FRAME_EXTENTS) of jwm, openbox, xfwm4 and metacity alike. That is the visible frame:
// metacity's X frame window is larger, by borders that take no clicks and draw only a shadow.
// A window placed by its own top left (static gravity, which is how Qt asks for a window it
// was told to put at a point before it is shown) keeps that top left under all of them, with
// or without a compositor (their own, or picom beside openbox), with the frame round it; none
// of them moves it after mapping. Without a window manager there is no frame and gravity does
// nothing.

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <optional>

class QWidget;
class QWindow;
struct xcb_connection_t;

class WindowPlace {
public:
    explicit WindowPlace(QWindow* window);

    // Whether the window system lets a client place its own windows and give them the keyboard
    // (Wayland does not: the compositor decides alone, and may show a request to activate a
    // window as a call for the user's attention).
    static bool ClientsPlaceWindows();
    // Gives the keyboard back to the program's window after a window of its own (a box, the
    // lesson) took it: on X the window is activated; on Wayland nothing is asked, and where the
    // keyboard goes is the compositor's: it gives it back to the window a transient box belongs
    // to, and after the lesson (no transient once shown) to a window of its choosing. The widget
    // that had the focus in the window gets it again either way.
    static void GiveKeyboardBack(QWidget* window);
    // Where the window system is Wayland, keeps Qt from asking the compositor to activate the
    // window that has the focus each time the focus moves inside the program (as a box opens or
    // closes, say): a compositor may show such a request as a call for the user's attention
    // (sway draws the window's title red), and the keyboard is the compositor's to give. The
    // program's own requests (activateWindow) still go. Called once Qt has started.
    static void LeaveActivationToTheCompositor();

    struct Now {
        QRect frame;    // the visible frame, title bar included (the window itself when unframed)
        QPoint client;  // the window's own top left
    };
    bool OnX11() const { return x11_ != nullptr; }

    // Nothing when the window system cannot say (the window is gone, say).
    std::optional<Now> Query() const;

    // How long a window manager is given to say what frame it will put round a window: far
    // longer than a manager takes, even on a busy machine.
    static constexpr std::chrono::milliseconds kFrameAnswer{2000};

    // The frame the window will get, asked before it is mapped: none where no window manager
    // runs; nothing where the manager cannot say or does not answer within kFrameAnswer (it is
    // then not asked again), and off X11, where the compositor decides alone. The manager reads
    // the window as it stands, size hints and all, so it is asked once they are final.
    std::optional<QMargins> AskFrame() const;

    // The free area of the window's screen (without panels).
    QRect Area() const;

    // The free area of the monitor that holds the window's middle (or, off every monitor, most
    // of it). Qt's screens are not always the monitors: where the X server joins screens with
    // Xinerama and has no RandR, Qt reports one screen over all of them. The X server's heads
    // (Xinerama, which RandR's monitors also answer) are the monitors; the screen's free area
    // stands where the server names none.
    QRect MonitorArea() const;

    // A rectangle in the window system's pixels in Qt's units, on the window's screen.
    QRect ToQt(const QRect& pixels) const;

    // Asks for the window's own top left to go there. A window manager is free to refuse it.
    void MoveClient(QPoint topLeft) const;

    // Gives the window a base size of none before it is shown. Qt's "unset" (-1 x -1) reaches
    // the window manager as a negative base size on a scaled screen, where Qt sends size
    // increments, and a manager may then map the window larger (or 65536 pixels wide) at first.
    static void ClearBaseSize(QWindow* window);

private:
    QWindow* window_;
    xcb_connection_t* x11_ = nullptr;
};
