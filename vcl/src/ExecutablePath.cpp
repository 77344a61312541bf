#include "ExecutablePath.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

EM_JS(char*, PageProgramName, (), { return allocateUTF8(thisProgram); });
#else
#include <unistd.h>
#endif

std::string ExecutablePath() {
#ifdef __EMSCRIPTEN__
    char* name = PageProgramName();
    std::string path(name);
    std::free(name);
    return path;
#else
    // readlink(2) rather than std::filesystem, which would bring a large part of the C++
    // library into every start for this one call; the buffer grows until the whole path fits.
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
