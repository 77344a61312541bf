// The process entry: fills the standard streams it was started without, picks the front end
// (the window where a display is reachable, the terminal otherwise; on a web page the page),
// and runs the program's WinMain.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include <vcl.h>

#include "vcl/Frontend.h"
#include "vcl/Translate.h"
#include "TerminalFrontend.h"
#ifdef SZABLONY_HAVE_QT
#include "QtFrontend.h"
#endif
#ifdef SZABLONY_HAVE_WEB
#include "WebFrontend.h"
#endif

namespace {

// Puts /dev/null on each of the standard descriptors that is closed, so that nothing the
// process opens later (Qt, tried and given up, leaves descriptors behind) takes its number and
// is read or written as the stream. Says which of the streams were closed.
ClosedStreams FillClosedStandardStreams() {
#ifdef SZABLONY_HAVE_WEB
    // A page has no standard streams of its own to fill.
    return {};
#else
    bool closed[3] = {};
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed[fd] = true;
        // The lower ones are open by now, so this takes fd itself.
        int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    return {closed[STDIN_FILENO], closed[STDOUT_FILENO]};
#endif
}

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

std::unique_ptr<Frontend> PickFrontend([[maybe_unused]] int& argc, [[maybe_unused]] char** argv,
                                       [[maybe_unused]] ClosedStreams closed) {
#ifdef SZABLONY_HAVE_WEB
    // On a page the page is the only way to the user.
    return CreateWebFrontend();
#else
#ifdef SZABLONY_HAVE_QT
    // A platform named outright is tried; one that shows no window to a user (offscreen,
    // minimal) is given up for the terminal.
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM") ||
        PlatformNamed(argc, argv)) {
        if (auto frontend = CreateQtFrontend(argc, argv)) return frontend;
    }
#endif
    return CreateTerminalFrontend(closed);
#endif
}

// Says on standard error, in one line, why the program ends without its window or box having
// said so; it allocates nothing, as the reason may be that no memory is left (a translation
// that cannot be had then is the English text, see Tr).
int Fail(const char* reason) {
    static constexpr std::string_view name = "Szablony: ";
    const std::string_view text = reason;
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, name.data(), name.size());
    written = write(STDERR_FILENO, text.data(), text.size());
    written = write(STDERR_FILENO, "\n", 1);
    return EXIT_FAILURE;
}

}  // namespace

// WinMain shows what escapes the window in the error box; what escapes that too (the box
// itself failing, memory running out) ends the program here with a line and a failure status,
// never with an abort.
int main(int argc, char** argv) try {
    const ClosedStreams closed = FillClosedStandardStreams();
    StartTranslations();
    std::unique_ptr<Frontend> frontend = PickFrontend(argc, argv, closed);
    ScopedFrontend active(*frontend);
    // The application and its forms go before the front end that shows them.
    TApplication application;
    static char noCommandLine[] = "";
    int status = WinMain(nullptr, nullptr, noCommandLine, 1);
    return status != 0 ? status : frontend->ExitStatus();
} catch (const std::bad_alloc&) {
    return Fail(Tr("out of memory"));
} catch (...) {
    return Fail(Tr("an error could not be shown"));
}
