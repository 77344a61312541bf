#pragma once
// A private X server (Xvfb) with a window manager, for running the real program on a real
// display: what a user or the window manager sees and does to windows.

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

// A display number no server uses.
std::string UnusedDisplay();

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class X11Session {
public:
    X11Session() = default;
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // Starts Xvfb on a free display with a screen of that size and depth and connects to it.
    // Empty on success, else what failed.
    // The server's own options may follow (such as -extension RANDR, to leave one out).
    std::string Start(const std::string& screen = "1920x1080x24", const std::vector<std::string>& options = {});
    // Starts an X server of two monitors of that size side by side, joined by Xinerama alone,
    // without RandR (Xephyr on a hidden Xvfb), and connects to it. Empty on success.
    std::string StartXinerama(int width, int height);
    // Sets the X resources (as xrdb would), e.g. "Xft.dpi:\t120\n". Before clients start.
    void SetResources(const std::string& text);
    // Starts a window manager and waits until it runs, answering on the root: jwm (with that configuration), openbox,
    // xfwm4 (under a session bus of its own, as its settings need one; "xfwm4-composite" with its
    // compositor), metacity ("metacity-composite" likewise), openbox with the compositor picom
    // ("openbox-picom") or fluxbox (with a home folder of its own). Empty on success, else what
    // failed.
    std::string StartWindowManager(const std::string& name, const std::string& jwmConfiguration);

    const std::string& Display() const { return display_; }
    // The root window: its Frame is the whole screen, and CaptureFrame reads what it shows.
    xcb_window_t Root() const { return root_; }

    // The first mapped client window with that title, once there is one within timeout.
    std::optional<xcb_window_t> WaitForWindow(const std::string& title,
                                              std::chrono::milliseconds timeout);
    // Waits until holds() does, asking it again at each change to the window or to any window
    // that holds it (made, mapped, framed, moved, resized, a property changed, destroyed);
    // false when it has not within timeout.
    bool WaitForChange(xcb_window_t window, std::chrono::milliseconds timeout, const std::function<bool()>& holds);
    // Waits until the window is no longer to be seen (unmapped or destroyed); false when it
    // still is after timeout.
    bool WaitUntilGone(xcb_window_t window, std::chrono::milliseconds timeout);
    // Every mapped client window's title.
    std::vector<std::string> Titles();
    // The window's outer rectangle on the screen as a user sees it: the window with the frame
    // its window manager states (_NET_FRAME_EXTENTS), else its X frame window's, else its own.
    Rect Frame(xcb_window_t window);
    // Whether the window and every window that holds it are mapped, so that a user can see it.
    bool Viewable(xcb_window_t window);
    // Whether upper stands above lower in the screen's stacking order (of their frames, or of the
    // windows themselves where nothing frames them); false when either is not on the screen.
    bool Above(xcb_window_t upper, xcb_window_t lower);
    // The frame's edges as the window manager states them: left, right, top, bottom.
    std::vector<std::uint32_t> FrameExtents(xcb_window_t window);
    // What the window shows within its Frame, title bar included, one 0xRRGGBB value a pixel,
    // row by row: read from the window manager's frame window itself, so that under a
    // compositor it is what the window drew, whenever the compositor puts it on the screen.
    std::vector<std::uint32_t> CaptureFrame(xcb_window_t window);
    // A property of 32-bit items, as the window's client set it.
    std::vector<std::uint32_t> Cardinals(xcb_window_t window, const char* property);
    // Moves the window's top left there as a user's tool does: a window manager, when there is
    // one, is asked to do it and tells the client.
    void Move(xcb_window_t window, int x, int y);
    // Returns once the window manager, when there is one, has dealt with every request and event
    // the server had before the call: it answers a question put to it after them
    // (_NET_REQUEST_FRAME_EXTENTS). False when it has not answered within timeout.
    bool CaughtUpWithWindowManager(std::chrono::milliseconds timeout);
    // Returns once the window's client has dealt with every event the server had for it before
    // the call: it answers a ping (_NET_WM_PING) put to it after them. False when it has not
    // answered within timeout.
    bool CaughtUpWithClient(xcb_window_t window, std::chrono::milliseconds timeout);
    // Changes a property of the window that means nothing to anyone, so that its client hears
    // of it after every event the server sent it before; the property's atom.
    xcb_atom_t Stir(xcb_window_t window);
    // The window the server sends the keyboard's keys to.
    xcb_window_t InputFocus();
    // Asks the window's client to close it, as the window manager's close button does.
    void Close(xcb_window_t window);
    // Destroys the window behind its client's back, as `xdotool windowclose` does.
    void Destroy(xcb_window_t window);

private:
    xcb_atom_t Atom(const char* name);
    std::string Title(xcb_window_t window);
    void CollectClients(xcb_window_t parent, std::vector<xcb_window_t>& clients);

    // Waits until a display server writes its number on the descriptor; the display, or empty.
    std::string ReadDisplayNumber(int fd);
    std::string StartServer(std::optional<Child>& server, std::vector<std::string> command,
                            std::vector<std::string> environment, std::string& failure);
    std::string Connect();
    std::optional<xcb_window_t> ChildOfRoot(xcb_window_t window);
    // Waits until holds() does, asking it again at each event that comes to this connection;
    // false when the deadline passes, or process (when given) ends, first.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& holds,
                   const Child* process = nullptr);
    // Has the server send this connection those events of the window, until Unwatch.
    void Watch(xcb_window_t window, std::uint32_t events);
    // Stops every watch, and drops the events they brought.
    void Unwatch();

    std::optional<Child> host_;  // the server a nested one shows its monitors on
    std::optional<Child> server_;
    std::optional<Child> windowManager_;
    std::optional<Child> compositor_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::string display_;
    bool answersFrameQuestion_ = true;  // false for a manager that names the question only
    std::string home_;  // the window manager's home folder, where it has one of its own
    std::vector<xcb_window_t> watched_;
    bool watching_ = false;  // CollectClients watches the windows it reads
    std::uint32_t stirred_ = 0;
    std::uint32_t pinged_ = 0;
};
