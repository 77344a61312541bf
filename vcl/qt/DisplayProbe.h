#pragma once
// Whether the display servers Qt is about to open answer at all. A server that accepts the
// connection and then says nothing (a wedged X server, a stopped compositor, a socket some
// other program listens on) would hold Qt's start-up for ever, in silence; asked first, with a
// deadline, the program can say so and run in the terminal instead.

#include <chrono>
#include <optional>
#include <string>

// How long a display server has to answer its first request.
inline constexpr std::chrono::milliseconds kDisplayAnswerTime{3000};

// The first display the platforms in the list would open (WAYLAND_DISPLAY for wayland, DISPLAY
// for xcb, as they come) that takes the connection and does not answer within time: its
// variable and value, as "DISPLAY=:1". None when each answers, refuses or closes the
// connection, or cannot be reached (Qt then gives it up at once by itself).
std::optional<std::string> SilentDisplay(const std::string& platforms,
                                         std::chrono::milliseconds time = kDisplayAnswerTime);
