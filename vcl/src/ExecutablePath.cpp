#include "vcl/ExecutablePath.h"

#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <unistd.h>
#endif

#ifdef __EMSCRIPTEN__
// A page has no program file: the program's name is the one the page starts it under (argv[0]).
EM_JS(char*, PageProgramName, (), { return allocateUTF8(thisProgram); });
#endif

std::string ExecutablePath() {
#ifdef __EMSCRIPTEN__
    char* name = PageProgramName();
    std::string path(name);
    std::free(name);
    return path;
#else
    // readlink(2) rather than std::filesystem, which brings some 200 kB of the C++ library into
    // every start for this one call; the buffer grows until the whole path fits.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
#endif
}

std::string ExecutableFolder() {
    std::string path = ExecutablePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    path.resize(slash + 1);
    return path;
}
