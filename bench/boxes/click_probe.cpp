// Times the way from a button's release to its box on the screen, seen from outside, on the X
// server in $DISPLAY: starts the program given, waits for its window to have the keyboard, and
// then, for each of N clicks, presses Space on the focused button (through XTEST) and reports
// the time from the release of the key to the box's window (a window the program makes after
// it) being mapped, and to its first drawing (through DAMAGE). Each box the click shows is
// closed with Enter before the next click.
//   click_probe <clicks> <program> [arguments]
// One line a click: "mapped_ms=.. drawn_ms=..".

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t* c = nullptr;
xcb_window_t root = XCB_WINDOW_NONE;
std::uint8_t damageEvent = 0;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The key that gives the key symbol.
xcb_keycode_t KeyFor(std::uint32_t symbol) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* map = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    if (map == nullptr) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t found = 0;
    for (int k = 0; k < count && found == 0; ++k)
        for (int i = 0; i < map->keysyms_per_keycode; ++i)
            if (symbols[k * map->keysyms_per_keycode + i] == symbol) found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    std::free(map);
    return found;
}

void Sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

void Key(xcb_keycode_t key, bool press) {
    xcb_test_fake_input(c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}

// The next event, or none once the deadline has passed.
xcb_generic_event_t* Next(Clock::time_point deadline) {
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(c)) return event;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(c)) return nullptr;
        pollfd wait{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(left));
    }
}

// Whether the keyboard is in a window other than the root.
bool FocusTaken() {
    auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool taken = focus != nullptr && focus->focus != root && focus->focus != XCB_WINDOW_NONE &&
                       focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT;
    std::free(focus);
    return taken;
}

struct Seen {
    std::optional<Clock::time_point> mapped, drawn;
};

// Takes the events until the deadline or until a window made since the watch began is mapped
// and drawn; each window made is watched for drawing.
void Watch(Seen& seen, std::set<xcb_window_t>& made, Clock::time_point deadline, bool untilDrawn) {
    while (!(seen.mapped && (!untilDrawn || seen.drawn))) {
        xcb_generic_event_t* event = Next(deadline);
        if (event == nullptr) return;
        const auto now = Clock::now();
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            made.insert(created->window);
            xcb_damage_create(c, xcb_generate_id(c), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (made.count(mapped->window) != 0 && !seen.mapped) seen.mapped = now;
        } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (made.count(damaged->drawable) != 0 && !seen.drawn) seen.drawn = now;
        }
        std::free(event);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <clicks> <program> [arguments]\n", argv[0]);
        return 2;
    }
    const int clicks = std::atoi(argv[1]);
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(c, &xcb_test_id);
    if (damage == nullptr || !damage->present || test == nullptr || !test->present) {
        std::fprintf(stderr, "the X server has no DAMAGE or no XTEST\n");
        return 2;
    }
    damageEvent = damage->first_event;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const std::uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, events);
    const xcb_keycode_t space = KeyFor(0x20), enter = KeyFor(0xff0d);
    Sync();

    const pid_t child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    // The window up and given the keyboard, and left to settle.
    std::set<xcb_window_t> made;
    Seen window;
    Watch(window, made, Clock::now() + std::chrono::seconds(20), false);
    const auto upBy = Clock::now() + std::chrono::seconds(10);
    while (!FocusTaken() && Clock::now() < upBy) usleep(10000);
    for (const auto deadline = Clock::now() + std::chrono::milliseconds(500); xcb_generic_event_t* event = Next(deadline);)
        std::free(event);
    int status = 0;
    if (!window.mapped || !FocusTaken()) {
        std::fprintf(stderr, "the window did not come up with the keyboard\n");
        status = 1;
    }
    for (int i = 0; i < clicks && status == 0; ++i) {
        made.clear();
        Key(space, true);
        Sync();
        const auto released = Clock::now();
        Key(space, false);
        xcb_flush(c);
        Seen box;
        Watch(box, made, Clock::now() + std::chrono::seconds(5), true);
        if (!box.mapped || !box.drawn) {
            std::fprintf(stderr, "no box came\n");
            status = 1;
            break;
        }
        std::printf("mapped_ms=%.3f drawn_ms=%.3f\n", Ms(released, *box.mapped), Ms(released, *box.drawn));
        // Every box of the click closed: Enter, until no other box comes.
        for (;;) {
            made.clear();
            Key(enter, true);
            Key(enter, false);
            xcb_flush(c);
            Seen next;
            Watch(next, made, Clock::now() + std::chrono::milliseconds(300), true);
            if (!next.mapped) break;
        }
        for (const auto deadline = Clock::now() + std::chrono::milliseconds(100); xcb_generic_event_t* event = Next(deadline);)
            std::free(event);
    }
    std::fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    return status;
}
