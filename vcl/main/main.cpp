// The process entry: keeps the command line, picks the front end (the window where a display
// is reachable, the terminal otherwise), and runs the program's WinMain.

#include <cstdlib>
#include <memory>
#include <string_view>

#include <vcl.h>

#include "vcl/Frontend.h"
#include "TerminalFrontend.h"
#ifdef SZABLONY_HAVE_QT
#include "QtFrontend.h"
#endif

namespace {

[[maybe_unused]] bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether the command line names Qt's platform itself ("-platform offscreen").
[[maybe_unused]] bool PlatformNamed(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform")
            return true;
    return false;
}

std::unique_ptr<Frontend> PickFrontend([[maybe_unused]] int& argc, [[maybe_unused]] char** argv) {
#ifdef SZABLONY_HAVE_QT
    // A platform named outright (the offscreen one of the tests, say) counts as a display.
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM") ||
        PlatformNamed(argc, argv)) {
        if (auto frontend = CreateQtFrontend(argc, argv)) return frontend;
    }
#endif
    return CreateTerminalFrontend();
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<Frontend> frontend = PickFrontend(argc, argv);
    ScopedFrontend active(*frontend);
    // The application and its forms go before the front end that shows them.
    TApplication application;
    static char noCommandLine[] = "";
    return WinMain(nullptr, nullptr, noCommandLine, 1);
}
