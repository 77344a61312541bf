// The process entry: fills the standard streams it was started without, takes the program's
// resources, takes the front end the build chooses (FrontendChoice.h), and runs the program's
// WinMain.

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include <vcl.h>

#include "FrontendChoice.h"
#include "vcl/Frontend.h"
#include "vcl/Translate.h"

namespace {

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
    RegisterResources();
    std::unique_ptr<Frontend> frontend = ChooseFrontend(argc, argv, closed);
    ScopedFrontend active(*frontend);
    // The application and its forms go before the front end that shows them.
    TApplication application;
    static char noCommandLine[] = "";
    int status = 0;
    try {
        status = WinMain(nullptr, nullptr, noCommandLine, 1);
    } catch (const std::bad_alloc&) {
        frontend->OutOfMemory();
        throw;
    }
    return status != 0 ? status : frontend->ExitStatus();
} catch (const std::bad_alloc&) {
    return Fail(Tr("out of memory"));
} catch (...) {
    return Fail(Tr("an error could not be shown"));
}
