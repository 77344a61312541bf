#pragma once
// The Wayland window system beside Qt, as the Qt front end needs it: a box marked for the
// compositor as a dialog modal to the window it belongs to. Built where the Wayland client
// library is found; elsewhere nothing is marked.
//
// What the compositors do with a transient window (xdg_toplevel.set_parent, which Qt sends for
// each box): KWin and sway centre it over its parent; mutter places it as it places any new
// window (the output's top left corner, first) unless it knows the window as a modal dialog,
// which only its own protocol (gtk_shell1, GTK's) can tell it. A modal dialog mutter centres
// across its parent, a third of the way down it, or, where modal dialogs are attached to their
// parents (GNOME's attach-modal-dialogs, which GNOME Shell sets), over its middle, moving with
// it. The mark counts for the window in the compositor from the moment it is made: it is to be
// made once Qt has made the window there (as it is shown) and before its first picture is
// drawn, when mutter places it.
//
// mutter places the window by its size as it stands within the size hints the client gave. Qt
// 6.4 gives a window of fixed size (a box) that size without the title bar and borders it draws
// round the window itself, which are part of the window there: mutter then takes the window as
// larger than it may be, places it by the smaller size (off the middle by the difference), and
// moves it only once Qt has answered for that size, a frame or two after it first showed it in
// the corner. The mark gives the fixed size with Qt's frame.

#include <memory>

class QWindow;

namespace wayland {

// While it lives, the window, just shown, is marked modal to the window it is transient for,
// and its fixed size, where it has one, is given with the frame Qt draws. Nothing where Qt is not
// on Wayland, where the window has no transient parent, or where the compositor has no
// gtk_shell1 (KWin, sway, weston).
class ModalMark {
public:
    explicit ModalMark(QWindow* window);
    ~ModalMark();
    ModalMark(const ModalMark&) = delete;
    ModalMark& operator=(const ModalMark&) = delete;

    // Asks the compositor, once, whether it reads the mark, before a window is shown: the mark
    // is then made with no round trip to the compositor between Qt's first requests for the
    // window and its own, so that they reach the compositor together.
    static void Prepare();

private:
    struct Mark;
    std::unique_ptr<Mark> mark_;
};

}  // namespace wayland
