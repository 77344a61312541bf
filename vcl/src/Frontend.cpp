/*
 * Holds the process's current front end and application icon as plain pointers, which are null
 * until set and not owned here, and judges from the command line and environment whether a display
 * is wanted.
 */
#include "vcl/Frontend.h"

#include <cstdlib>
#include <string_view>

namespace {
Frontend* active = nullptr;
const char* const* applicationIcon = nullptr;

bool Set(const char* variable) {
    // A variable set to nothing counts as unset.
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}
}  // namespace

Frontend* CurrentFrontend() noexcept { return active; }

void SetFrontend(Frontend* frontend) noexcept { active = frontend; }

void SetApplicationIcon(const char* const* xpm) noexcept { applicationIcon = xpm; }

const char* const* ApplicationIcon() noexcept { return applicationIcon; }

bool DisplayAsked(int argc, const char* const* argv) noexcept {
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr && (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform"))
            return true;
    return Set("QT_QPA_PLATFORM") || Set("WAYLAND_DISPLAY") || Set("DISPLAY");
}
