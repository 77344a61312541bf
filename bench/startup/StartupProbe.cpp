// Starts a program on the X display in $DISPLAY and measures it, with nothing added to the
// program: the time from the start to its first window being mapped, and its memory once the
// window is up. Then closes the window as a window manager would and waits for the exit.
//   startup_probe [--xft-dpi N] [--settle MS] <program> [arguments...]
// Prints one line: map_ms=<ms> rss_kb=<kB> hwm_kb=<kB> status=<exit status>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

// Runs one measurement from top to bottom over a single X connection, which first listens for the
// new window and later carries the request to close it. The root window's events are selected
// before the child is spawned, so its first mapping cannot be missed. Memory is read from /proc
// while the child still runs, and the result line is printed only after the child has been reaped.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for a round trip to the server. The 0 lets the server create a name it does not know yet;
// a failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

// A field of /proc/<pid>/status, in kB.
long StatusField(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    // Also the answer when the status file cannot be opened, as when the process is gone.
    return -1;
}

int Usage() {
    std::fprintf(stderr, "usage: startup_probe [--xft-dpi N] [--settle MS] <program> [arguments...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int argi = 1;
    int xftDpi = 0;
    int settleMs = 500;
    // Options come in pairs: with "--settle 200 prog", argi goes from 1 to 3 and stops at the
    // program.
    for (; argi + 1 < argc && argv[argi][0] == '-'; argi += 2) {
        if (std::strcmp(argv[argi], "--xft-dpi") == 0) xftDpi = std::atoi(argv[argi + 1]);
        else if (std::strcmp(argv[argi], "--settle") == 0) settleMs = std::atoi(argv[argi + 1]);
        else return Usage();
    }
    if (argi >= argc) return Usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (xftDpi > 0) {
        std::string resources = "Xft.dpi:\t" + std::to_string(xftDpi) + "\n";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(resources.size()), resources.data());
    }
    // Told of every window the root's children map.
    std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // The reply is of no interest; waiting for it ensures the server has handled the requests
    // above before the program starts.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    pid_t pid = -1;
    Clock::time_point start = Clock::now();
    // The path is used as given, without a PATH search. The tail of argv ends in a null pointer,
    // so it serves as the child's own argument list.
    if (posix_spawn(&pid, argv[argi], nullptr, nullptr, argv + argi, environ) != 0) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", argv[argi]);
        return 1;
    }

    xcb_window_t window = XCB_WINDOW_NONE;
    double mapMs = -1;
    while (window == XCB_WINDOW_NONE) {
        xcb_generic_event_t* event = xcb_wait_for_event(c);
        // Null means the connection broke; mapMs then stays -1.
        if (event == nullptr) break;
        // The top bit only marks events sent by another client, so it is masked off.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            mapMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        }
        free(event);
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    long rss = StatusField(pid, "VmRSS");
    long hwm = StatusField(pid, "VmHWM");

    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = window;
    close.type = Atom(c, "WM_PROTOCOLS");
    close.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    // Requests are buffered, so without this the close message might not leave while we wait
    // below.
    xcb_flush(c);

    int status = 0;
    // Up to 500 waits of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If the loop already reaped the child, this returns -1 and leaves status as it was; 0 means
    // it is still running.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        std::fprintf(stderr, "startup_probe: %s did not end when its window was closed\n", argv[argi]);
    }
    xcb_disconnect(c);
    // Death by a signal is shown as in a shell: SIGKILL, 9, gives 137.
    std::printf("map_ms=%.1f rss_kb=%ld hwm_kb=%ld status=%d\n", mapMs, rss, hwm,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
