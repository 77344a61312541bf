#pragma once
// The front end on Qt 6 Widgets.

#include <memory>

#include "vcl/Frontend.h"

// Which platforms count as a display. The program takes only those that show windows to a
// user; the widget tests drive the real widgets on the offscreen platform, which they ask for
// by name (QT_QPA_PLATFORM=offscreen) and allow with Invisible.
enum class QtPlatforms { Visible, Invisible };

// Brings Qt up on the process's command line; nullptr when there is no display. Where none is
// asked for (no platform on the command line or in QT_QPA_PLATFORM, no WAYLAND_DISPLAY or
// DISPLAY), Qt is not tried and nothing is said. Where the one asked for cannot be used (it
// cannot be opened, or the platform shows nothing and only visible ones are allowed), one
// sentence on standard error says why, and nothing else from Qt reaches it.
std::unique_ptr<Frontend> CreateQtFrontend(int& argc, char** argv,
                                           QtPlatforms allowed = QtPlatforms::Visible);
