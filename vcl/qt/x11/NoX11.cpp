// Where the program is built without X11: there is no X server to ask.
#include "x11/X11.h"

namespace x11 {

// Gives fixed answers in place of the X11 queries: false, null, an empty optional or an empty
// list, so callers build unchanged and see the same results as when Qt has no X connection.
bool Running() { return false; }
bool ThroughXWayland() { return false; }
std::optional<QMargins> AskFrame(QWindow*) { return std::nullopt; }
// Empty, but complete before the destructor below, which may have to delete one.
struct FrameQuestion::Asked {};
FrameQuestion::FrameQuestion(QWindow*) {}
FrameQuestion::~FrameQuestion() = default;
std::optional<QMargins> FrameQuestion::Answer() { return std::nullopt; }
std::optional<Geometry> Query(QWindow*) { return std::nullopt; }
std::vector<QRect> Monitors() { return {}; }
bool ClosedForWantOfMemory() { return false; }
xcb_connection_t* QtConnection() { return nullptr; }
bool ClosedForWantOfMemory(xcb_connection_t*) { return false; }
void MoveClient(QWindow*, QPoint) {}

// No filter is installed, so the callback is dropped uncalled.
class DestroyedWindows::Filter {};
DestroyedWindows::DestroyedWindows(std::function<void(QWidget&)>) {}
DestroyedWindows::~DestroyedWindows() = default;

// Answers at once, leaving the deadline unused and the descriptor list untouched.
display::Answer AskServer(std::string_view, display::Clock::time_point, std::vector<int>&) {
    return display::Answer::Unreachable;
}

}  // namespace x11
