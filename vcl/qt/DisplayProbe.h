#pragma once
// Whether the display servers Qt is about to open answer at all. A server that accepts the
// connection and then says nothing (a wedged X server, a stopped compositor, a socket some
// other program listens on) would hold Qt's start-up for ever, in silence; asked first, with a
// deadline, the program can say so and run in the terminal instead.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// How long a display server has to give its whole answer to its first request.
inline constexpr std::chrono::milliseconds kDisplayAnswerTime{3000};

class DisplayProbe {
public:
    // Asks each display the platforms in the list would open (WAYLAND_DISPLAY for wayland,
    // DISPLAY for xcb), in their order, until one is silent.
    explicit DisplayProbe(const std::string& platforms,
                          std::chrono::milliseconds time = kDisplayAnswerTime);
    // The connections that were answered are kept until the probe goes: an X server that sees
    // a client leave is slow to answer the next one, which would be Qt's.
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // The first display that took the connection and did not give its whole answer within the
    // time (nothing, or a part and then nothing), as "DISPLAY=:1"; none when each answered,
    // refused or closed the connection, or could not be reached (Qt then gives it up at once by
    // itself).
    const std::optional<std::string>& Silent() const { return silent_; }

private:
    std::optional<std::string> silent_;
    std::vector<int> answered_;
};
