/*
 * Runs an X display for window tests and works on its windows over one xcb connection. A session
 * starts a server, and optionally a window manager and compositor, as child processes. Start or
 * StartXinerama has to succeed first, because they set the connection and root window the other
 * methods use. Most waits share one pattern: Watch selects events, WaitUntil repeats a question as
 * events arrive, and Unwatch clears the selections and the queue. The starting methods return an
 * empty string on success and otherwise the reason for the failure.
 */
#include "X11Session.h"

#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace std::chrono_literals;

// A number counts as free only when it has neither a socket nor a lock file. If only the lock of
// display 150 exists, the search goes on to 151.
std::string UnusedDisplay() {
    for (int n = 150; n < 1000; ++n) {
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        struct stat info;
        if (stat(socket.c_str(), &info) != 0 && stat(lock.c_str(), &info) != 0) return ":" + std::to_string(n);
    }
    return ":999";
}

// ---- X11Session ----

X11Session::~X11Session() {
    // The compositor and window manager go first, as clients of the server. The home folder is
    // deleted only after the window manager that writes into it has been let go. The server goes
    // before the host, because under StartXinerama it is itself a client of the host.
    compositor_.reset();
    windowManager_.reset();
    if (!home_.empty()) {
        // The form that takes an error code is used so that a failed deletion does not throw out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    // xcb_connect returns an object even when connecting fails, and that object has to be released
    // as well. Null therefore means that no connection was ever tried.
    if (connection_ != nullptr) xcb_disconnect(connection_);
    server_.reset();
    host_.reset();
}

// Reads up to the newline and closes the descriptor, which it takes over from the caller. The text
// "7" and a newline gives ":7". The 20 seconds apply to each byte, not to the whole number.
std::string X11Session::ReadDisplayNumber(int fd) {
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    while (poll(&ready, 1, 20000) == 1) {
        char c;
        // A read of zero bytes means the writing end is closed, as when the server has died. The
        // loop then stops at once instead of waiting out the time.
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fd);
    return number.empty() ? std::string() : ":" + number;
}

std::string X11Session::Connect() {
    connection_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) return "cannot connect to " + display_;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    return {};
}

// Starts a display server that writes its number on descriptor 3 (-displayfd 3) once it
// accepts clients; the display, or empty with why in failure.
std::string X11Session::StartServer(std::optional<Child>& server, std::vector<std::string> command,
                                    std::vector<std::string> environment, std::string& failure) {
    // Copied here because command is moved into the child below, while the name is still needed
    // for the messages.
    const std::string name = command.front();
    int fds[2];
    // Close-on-exec keeps the pipe from leaking into other programs started from this process.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        failure = "no pipe";
        return {};
    }
    server.emplace(std::move(command), std::move(environment), false, fds[1]);
    // The parent's copy of the writing end must go. While it stayed open, the death of the server
    // would not show as end of file, and the read would sit through its full timeout.
    close(fds[1]);
    if (!server->Started()) {
        // Closed here only on failure. Otherwise ReadDisplayNumber closes the reading end.
        close(fds[0]);
        failure = name + " would not start: run tools/ensure-packages";
        return {};
    }
    std::string display = ReadDisplayNumber(fds[0]);
    if (display.empty()) failure = name + " gave no display number";
    return display;
}

// Makes one desktop of two equal screens. For 800 by 600, Xvfb gets a 1600x600x24 screen, and
// Xephyr runs inside it with two screens of 800x600x24 joined by Xinerama. RANDR is switched off
// in Xephyr. The session connects to Xephyr's display, not to the host's.
std::string X11Session::StartXinerama(int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string failure;
    const std::string host =
        StartServer(host_,
                    {"Xvfb", "-displayfd", "3", "-screen", "0", std::to_string(2 * width) + "x" + std::to_string(height) + "x24",
                     "-nolisten", "tcp", "-noreset"},
                    CleanEnvironment(), failure);
    if (host.empty()) return failure;
    display_ = StartServer(server_,
                           {"Xephyr", "-displayfd", "3", "-screen", size, "-screen", size, "+xinerama", "-extension",
                            "RANDR", "-nolisten", "tcp", "-noreset"},
                           CleanEnvironment({"DISPLAY=" + host}), failure);
    if (display_.empty()) return failure;
    return Connect();
}

std::string X11Session::Start(const std::string& screen, const std::vector<std::string>& options) {
    std::string failure;
    std::vector<std::string> command = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    // The caller's options come after the fixed ones on the command line.
    command.insert(command.end(), options.begin(), options.end());
    display_ = StartServer(server_, std::move(command), CleanEnvironment(), failure);
    if (display_.empty()) return failure;
    return Connect();
}

void X11Session::SetResources(const std::string& text) {
    // Replaces the whole property, so resources from an earlier call do not remain. The format is
    // 8 bits, so the length is counted in bytes.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, XCB_ATOM_RESOURCE_MANAGER,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(text.size()), text.data());
    // A round trip, so the server has it before any client starts.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// Asks holds at least once, even when the deadline has already passed, and returns its last
// answer. It gives up at the deadline, when the process ends or when the connection breaks. The
// caller must have selected events that cover what holds looks at, since nothing else prompts a
// new question before the deadline.
bool X11Session::WaitUntil(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& holds,
                           const Child* process) {
    // The process's end wakes the wait as an event does.
    const int ended = process != nullptr ? static_cast<int>(syscall(SYS_pidfd_open, process->Pid(), 0)) : -1;
    bool held = false;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) free(event);
        // Old events are thrown away before the question, not after it. A change that happens
        // while holds runs thus leaves its event behind and brings another round.
        if ((held = holds())) break;
        // An event read while holds() waited for its replies is asked about at once.
        if (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
            // Such an event has already left the socket for xcb's own queue, so the poll below
            // would not wake for it.
            free(event);
            continue;
        }
        // Rounded up so that the wait does not stop short: 0.4 ms left becomes 1 ms, where
        // rounding down would give 0 and end the loop early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Without a process descriptor only the first entry is polled, and the second keeps its
        // zero result, so the test for the process's end stays false.
        pollfd ready[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {ended, POLLIN, 0}};
        if (poll(ready, ended >= 0 ? 2 : 1, static_cast<int>(left.count())) > 0 && (ready[1].revents & POLLIN)) break;
        if (xcb_connection_has_error(connection_)) break;
    }
    if (ended >= 0) close(ended);
    return held;
}

// A window has one event mask per client, so this replaces the session's earlier choice for the
// window and leaves other clients' masks alone. Each window is noted once, for Unwatch to clear.
void X11Session::Watch(xcb_window_t window, std::uint32_t events) {
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
    if (std::find(watched_.begin(), watched_.end(), window) == watched_.end()) watched_.push_back(window);
}

void X11Session::Unwatch() {
    const std::uint32_t none = 0;
    for (xcb_window_t window : watched_) xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &none);
    watched_.clear();
    // The round trip brings in everything the server sent before the masks were cleared, including
    // errors for windows already destroyed. Emptying the queue then keeps these leftovers out of
    // the next wait.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) free(event);
}

std::string X11Session::StartWindowManager(const std::string& name, const std::string& jwmConfiguration) {
    // The name picks both the program and the way it composites. The "-composite" names switch on
    // the manager's own compositor, while openbox-picom runs plain openbox here and a separate
    // picom further down. The configuration argument matters to jwm alone.
    std::vector<std::string> command;
    if (name == "jwm") command = {"jwm", "-f", jwmConfiguration};
    else if (name == "openbox") command = {"openbox"};
    else if (name == "xfwm4") command = {"dbus-run-session", "--", "xfwm4", "--compositor=off"};
    else if (name == "xfwm4-composite") command = {"dbus-run-session", "--", "xfwm4", "--compositor=on"};
    else if (name == "metacity") command = {"metacity", "--compositor=none"};
    else if (name == "metacity-composite") command = {"metacity", "--compositor=xrender"};
    else if (name == "openbox-picom") command = {"openbox"};
    else if (name == "fluxbox") command = {"fluxbox"};
    else return "no window manager called " + name;
    // Without the accessibility bus, which the GTK managers would otherwise start and leave.
    std::vector<std::string> environment = CleanEnvironment({"DISPLAY=" + display_, "NO_AT_BRIDGE=1", "GTK_A11Y=none"});
    // fluxbox writes its settings into the home folder on its first start: one of its own.
    if (name == "fluxbox") {
        // mkdtemp writes the final name over the X's, so this has to be a writable array. The
        // destructor deletes the folder.
        char folder[] = "/tmp/szablony-fluxbox-XXXXXX";
        if (mkdtemp(folder) == nullptr) return "no folder for fluxbox's settings";
        home_ = folder;
        // Makes CaughtUpWithWindowManager use a resize request in place of the frame question.
        answersFrameQuestion_ = false;
        environment.push_back("HOME=" + home_);
    }
    windowManager_.emplace(command, environment, false, -1, true);
    if (!windowManager_->Started()) return name + " would not start: run tools/ensure-packages";
    // A window manager that runs names itself on the root window.
    auto deadline = std::chrono::steady_clock::now() + 20s;
    // The root is watched before the property is first read, so a manager that names itself in
    // between still wakes the wait.
    Watch(root_, XCB_EVENT_MASK_PROPERTY_CHANGE);
    const bool up = WaitUntil(deadline, [&] { return !Cardinals(root_, "_NET_SUPPORTING_WM_CHECK").empty(); },
                              &*windowManager_);
    Unwatch();
    // Tells a manager that has ended from one that runs but has not named itself in time.
    if (!up && windowManager_->Wait(0ms)) return name + " ended at once";
    if (!up) return name + " did not come up";
    // It names itself before it listens on the root: it is up once it answers there.
    // fluxbox names the question it is asked but does not answer it.
    if (name != "fluxbox") {
        // One deadline of 20 seconds covers every wait in this method. If the manager took 3
        // seconds to name itself, 17 are left for its answer and for picom. The lower bound of
        // zero keeps a deadline that has just passed from giving a negative timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!CaughtUpWithWindowManager(std::max(left, 0ms))) return name + " does not answer";
    }
    if (name != "openbox-picom") return {};
    // picom draws with XRender (the server has no GL), without shadows or fading, so that a
    // window's place and size are its own; it runs once it owns the screen's compositing
    // selection.
    compositor_.emplace(std::vector<std::string>{"picom", "--backend", "xrender", "--config", "/dev/null"},
                        environment, false, -1, true);
    if (!compositor_->Started()) return "picom would not start: run tools/ensure-packages";
    // XFixes tells of the selection's new owner.
    const xcb_atom_t selection = Atom("_NET_WM_CM_S0");
    // XFixes expects a client to agree on a version before it makes other requests. The reply
    // itself is not needed.
    free(xcb_xfixes_query_version_reply(connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr));
    xcb_xfixes_select_selection_input(connection_, root_, selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    // The question reads the current owner and not the event, so picom is noticed even if it took
    // the selection before the events were asked for.
    const bool composited = WaitUntil(deadline, [&] {
        auto* owner = xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection), nullptr);
        const bool owned = owner != nullptr && owner->owner != XCB_WINDOW_NONE;
        free(owner);
        return owned;
    }, &*compositor_);
    // Switched off by hand, because this selection does not go through Watch and Unwatch would not
    // clear it.
    xcb_xfixes_select_selection_input(connection_, root_, selection, 0);
    if (composited) return {};
    if (compositor_->Wait(0ms)) return "picom ended at once";
    return "picom did not come up";
}

// The zero asks the server to create the atom if nobody has used the name yet, so a property can
// be looked for before any program has set it. Without a reply the result is XCB_ATOM_NONE.
xcb_atom_t X11Session::Atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

// Returns the 32-bit values of a property whatever its type, so it also serves for properties that
// hold window ids. A missing property, a window that is gone and a property of another format all
// give an empty list, which callers read as "not there yet".
std::vector<std::uint32_t> X11Session::Cardinals(xcb_window_t window, const char* property) {
    std::vector<std::uint32_t> values;
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
        nullptr);
    if (reply != nullptr && reply->format == 32) {
        auto* data = static_cast<std::uint32_t*>(xcb_get_property_value(reply));
        // The length comes in bytes and each value takes four: 16 bytes are 4 values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}

// Prefers _NET_WM_NAME and falls back to WM_NAME when the first is missing or empty. The bytes are
// returned as they are, without conversion. A window that has gone gives an empty title.
std::string X11Session::Title(xcb_window_t window) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr);
        std::string title;
        if (reply != nullptr && reply->format == 8)
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        free(reply);
        if (!title.empty()) return title;
    }
    return {};
}

// Clients are the mapped windows that carry WM_STATE (set by the window manager) or, without
// one, the mapped children of the root.
void X11Session::CollectClients(xcb_window_t parent, std::vector<xcb_window_t>& clients) {
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr);
    // The window may have vanished since its parent was read. It then simply adds no clients.
    if (tree == nullptr) return;
    xcb_window_t* children = xcb_query_tree_children(tree);
    int count = xcb_query_tree_children_length(tree);
    xcb_atom_t wmState = Atom("WM_STATE");
    for (int i = 0; i < count; ++i) {
        xcb_window_t child = children[i];
        // Watched before it is read, so that any later change to it is an event.
        if (watching_) Watch(child, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
        auto* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, child), nullptr);
        // Viewable means mapped together with all its ancestors, so an unmapped window is passed
        // over with everything inside it.
        bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        if (!viewable) continue;
        auto* state = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, child, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
        // A property that does not exist is reported with type none. Only the type is tested, so
        // reading a single unit of the value is enough.
        bool managed = state != nullptr && state->type != XCB_ATOM_NONE;
        free(state);
        // A window with WM_STATE or a title is taken as a client, and the search does not go
        // inside it. One with neither is treated as a frame or container and searched for clients
        // of its own.
        if (managed || !Title(child).empty()) clients.push_back(child);
        else CollectClients(child, clients);
    }
    free(tree);
}

// The order follows the window tree, with the root's children from bottom to top. A client found
// by WM_STATE alone may contribute an empty title.
std::vector<std::string> X11Session::Titles() {
    std::vector<xcb_window_t> clients;
    CollectClients(root_, clients);
    std::vector<std::string> titles;
    for (xcb_window_t window : clients) titles.push_back(Title(window));
    return titles;
}

std::optional<xcb_window_t> X11Session::WaitForWindow(const std::string& title,
                                                       std::chrono::milliseconds timeout) {
    // Every window on the way to the clients is watched as it is read: a window made, mapped,
    // framed or named afterwards is an event that has the tree read again.
    std::optional<xcb_window_t> found;
    // While this is set, CollectClients also watches each window it comes to, so it has to be
    // cleared again before the search is used elsewhere.
    watching_ = true;
    Watch(root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    WaitUntil(std::chrono::steady_clock::now() + timeout, [&] {
        std::vector<xcb_window_t> clients;
        CollectClients(root_, clients);
        for (xcb_window_t window : clients) {
            // The first match in tree order wins if several windows carry the same title.
            if (Title(window) == title) found = window;
            if (found) break;
        }
        return found.has_value();
    });
    watching_ = false;
    Unwatch();
    return found;
}

bool X11Session::WaitForChange(xcb_window_t window, std::chrono::milliseconds timeout,
                               const std::function<bool()>& holds) {
    // The window and every window up to the root are watched before each question, so that a
    // frame put round the window later is watched too.
    const std::uint32_t events =
        XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    const bool held = WaitUntil(std::chrono::steady_clock::now() + timeout, [&] {
        // Climbs from the window to the root, watching each window before asking for its parent. A
        // new parent given after that point sends an event and starts the climb again. If a window
        // on the way is gone, the missing reply ends the climb.
        for (xcb_window_t at = window; at != XCB_WINDOW_NONE && at != root_;) {
            Watch(at, events);
            auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, at), nullptr);
            at = tree != nullptr ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
            free(tree);
        }
        Watch(root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        return holds();
    });
    Unwatch();
    return held;
}

// Gone covers a window that is unmapped or destroyed, and one whose frame is unmapped, since none
// of these is viewable.
bool X11Session::WaitUntilGone(xcb_window_t window, std::chrono::milliseconds timeout) {
    return WaitForChange(window, timeout, [&] { return !Viewable(window); });
}

// Stacking order exists only among siblings, so each window is first traced to its ancestor
// directly below the root. Two windows under the same ancestor, or one that no longer exists, give
// false.
bool X11Session::Above(xcb_window_t upper, xcb_window_t lower) {
    const std::optional<xcb_window_t> top = ChildOfRoot(upper), bottom = ChildOfRoot(lower);
    if (!top || !bottom || *top == *bottom) return false;
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (tree == nullptr) return false;
    // The root's children, bottom first.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    // With root children A, B and C, an upper window in C gets 2 and a lower one in A gets 0, so
    // the answer is true. The -1 stays if an ancestor has left the root in the meantime.
    int topAt = -1, bottomAt = -1;
    for (int i = 0; i < count; ++i) {
        if (children[i] == *top) topAt = i;
        if (children[i] == *bottom) bottomAt = i;
    }
    free(tree);
    return topAt >= 0 && bottomAt >= 0 && topAt > bottomAt;
}

// The values are in the order left, right, top, bottom. Anything other than four of them is
// treated as no answer, so callers need only test for empty.
std::vector<std::uint32_t> X11Session::FrameExtents(xcb_window_t window) {
    std::vector<std::uint32_t> extents = Cardinals(window, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4) extents.clear();
    return extents;
}

// Works out the outer rectangle in root coordinates, from the announced frame extents where there
// are any and otherwise from the window's ancestor below the root. An empty rectangle means the
// window could not be read.
Rect X11Session::Frame(xcb_window_t window) {
    if (const std::vector<std::uint32_t> extents = FrameExtents(window); !extents.empty()) {
        auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        auto* origin = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        Rect rect;
        if (geometry != nullptr && origin != nullptr) {
            const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
            const int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
            // A window of 300 by 200 at 105,130 with extents 5, 5, 30, 5 gives a frame at 100,100
            // of 310 by 235.
            rect = {origin->dst_x - left, origin->dst_y - top, geometry->width + left + right,
                    geometry->height + top + bottom};
        }
        free(geometry);
        free(origin);
        if (geometry != nullptr && origin != nullptr) return rect;
    }
    // The frame is the window's ancestor that is a child of the root.
    const std::optional<xcb_window_t> top = ChildOfRoot(window);
    if (!top) return {};
    auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, *top), nullptr);
    if (geometry == nullptr) return {};
    // X reports the size without the border but the position of the border's outer corner, so the
    // border is added twice to the size and not at all to the position.
    Rect rect{geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
              geometry->height + 2 * geometry->border_width};
    free(geometry);
    return rect;
}

// A destroyed window gives no reply and so counts as not viewable.
bool X11Session::Viewable(xcb_window_t window) {
    auto* attributes = xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// The window's ancestor that is a child of the root (the window itself when it is one).
std::optional<xcb_window_t> X11Session::ChildOfRoot(xcb_window_t window) {
    for (;;) {
        auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (tree == nullptr) return std::nullopt;
        const xcb_window_t parent = tree->parent;
        free(tree);
        // A parent of none means the walk began at the root, which is then returned itself.
        if (parent == root_ || parent == XCB_WINDOW_NONE) return window;
        window = parent;
    }
}

// Returns the frame's pixels row by row from the top left, each as 0xRRGGBB. The list is empty if
// the window is gone, the image is refused or its format is not the expected one.
std::vector<std::uint32_t> X11Session::CaptureFrame(xcb_window_t window) {
    const Rect frame = Frame(window);
    const std::optional<xcb_window_t> top = ChildOfRoot(window);
    if (!top) return {};
    auto* origin = xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, *top, root_, 0, 0),
                                                   nullptr);
    if (origin == nullptr) return {};
    // The image is asked for in the ancestor's coordinates, and the frame need not start at its
    // corner. With the ancestor at 90,90 and the frame at 100,100, both offsets are 10.
    const int x = frame.x - origin->dst_x, y = frame.y - origin->dst_y;
    free(origin);
    std::vector<std::uint32_t> pixels;
    auto* image = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, *top, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(frame.width),
                      static_cast<std::uint16_t>(frame.height), ~0u),
        nullptr);
    // 24 or 32 bits deep (a compositing manager's frames have an alpha channel): four bytes a
    // pixel, blue first.
    if (image != nullptr && (image->depth == 24 || image->depth == 32) &&
        xcb_get_image_data_length(image) == frame.width * frame.height * 4) {
        // The bytes 0x10, 0x20, 0x30 and a fourth become 0x302010. The fourth byte is dropped, so
        // frames of either depth can be compared.
        const std::uint8_t* data = xcb_get_image_data(image);
        pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint32_t>(data[4 * i + 2]) << 16 |
                        static_cast<std::uint32_t>(data[4 * i + 1]) << 8 | data[4 * i];
    }
    free(image);
    return pixels;
}

// Asks the client to close the window, as a window manager's close button does, and returns
// without waiting. The client decides what happens, so a caller that needs the result can follow
// with WaitUntilGone.
void X11Session::Close(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the message goes to the client that created the window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

// Removes the window on the server without asking its owner, unlike Close. The flush matters
// because xcb would otherwise keep the request in its buffer.
void X11Session::Destroy(xcb_window_t window) {
    xcb_destroy_window(connection_, window);
    xcb_flush(connection_);
}

// This is a request like any client's: a window manager that redirects such requests decides where
// the window really goes. Negative coordinates survive the cast, since the server reads them as
// signed.
void X11Session::Move(xcb_window_t window, int x, int y) {
    const std::uint32_t place[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(connection_);
}

// Returns true once the manager has reacted to something sent after all earlier events, which
// shows that it has worked through those. Returns false if no reaction comes within the timeout.
bool X11Session::CaughtUpWithWindowManager(std::chrono::milliseconds timeout) {
    // The question goes to the root, where the manager hears of it after everything the server
    // had from anyone before: it answers on a window of the session's own, unmapped.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // With no window manager there is nobody to wait for.
    if (Cardinals(root_, "_NET_SUPPORTING_WM_CHECK").empty()) return true;
    const xcb_window_t asking = xcb_generate_id(connection_);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, asking, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool answered = false;
    if (!answersFrameQuestion_) {
        // A manager that names the question without answering it still passes on, in turn, the
        // request to resize a window it does not manage, which the server hands it.
        Watch(asking, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        // The window was made 1 pixel wide. It becomes 2 wide only when the manager has taken the
        // request from its queue and passed it on, so the new width is the answer.
        const std::uint32_t width = 2;
        xcb_configure_window(connection_, asking, XCB_CONFIG_WINDOW_WIDTH, &width);
        xcb_flush(connection_);
        answered = WaitUntil(deadline, [&] {
            auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, asking), nullptr);
            const bool resized = geometry != nullptr && geometry->width == width;
            free(geometry);
            return resized;
        });
    }
    // Replaces the mask chosen above. The answer to the frame question arrives as a property on
    // this window.
    Watch(asking, XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = asking;
    message.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
    // A question sent before the manager listens on the root reaches no one: it is asked again
    // until it answers.
    while (answersFrameQuestion_ && !answered && std::chrono::steady_clock::now() < deadline) {
        // The two masks direct the message to clients that listen for changes to the root's
        // children, as a window manager does.
        xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        // Each round waits 100 ms at most before the question is sent again, and never beyond the
        // overall deadline.
        answered = WaitUntil(std::min(deadline, std::chrono::steady_clock::now() + 100ms),
                             [&] { return !Cardinals(asking, "_NET_FRAME_EXTENTS").empty(); });
    }
    // The masks are cleared while the window still exists, and only then is it destroyed.
    Unwatch();
    xcb_destroy_window(connection_, asking);
    xcb_flush(connection_);
    return answered;
}

// Sends the client a ping and waits for it to come back. A client takes its events in order, so
// the reply shows that it has reached everything sent to it before the ping.
bool X11Session::CaughtUpWithClient(xcb_window_t window, std::chrono::milliseconds timeout) {
    // The client sends the ping back to the root, to the window manager and to whoever listens
    // to the root's own changes there (Qt: structure) or its children's (the EWMH: substructure).
    const xcb_atom_t protocols = Atom("WM_PROTOCOLS"), ping = Atom("_NET_WM_PING");
    // Each ping has its own number, so a late reply to an earlier ping that timed out is not taken
    // for this one.
    const std::uint32_t stamp = ++pinged_;
    bool answered = false;
    Watch(root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // WaitUntil would throw the events away unread, but here the event itself is the answer, so
    // the loop reads each one. Waiting events are examined before the deadline is checked.
    while (!answered && !xcb_connection_has_error(connection_)) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection_);
        if (event == nullptr) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&ready, 1, static_cast<int>(left.count()));
            continue;
        }
        const auto* pong = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // The client returns the same message with the window changed to the root. The protocol,
        // the ping atom and the number all have to match, since other messages may reach the root
        // meanwhile.
        answered = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && pong->window == root_ &&
                   pong->type == protocols && pong->data.data32[0] == ping && pong->data.data32[1] == stamp;
        free(event);
    }
    Unwatch();
    return answered;
}

// Changes a property that serves only to cause a notice on the window. The round trip ensures that
// the server has made the change before this returns. The atom is the value QtHearsPropertyChange
// expects from its change function.
xcb_atom_t X11Session::Stir(xcb_window_t window) {
    const xcb_atom_t atom = Atom("_SZABLONY_TEST_STIR");
    const std::uint32_t value = ++stirred_;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom, XCB_ATOM_CARDINAL, 32, 1, &value);
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return atom;
}

// The result need not be a real window: X also uses special values for no focus and for focus that
// follows the pointer. A failed request gives none as well.
xcb_window_t X11Session::InputFocus() {
    auto* reply = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    const xcb_window_t focus = reply != nullptr ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
    free(reply);
    return focus;
}
