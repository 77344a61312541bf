// The desktop's choice: the window where a display is asked for and can be used (the Qt front
// end says which), the terminal otherwise. The Qt front end is a module beside the program,
// opened only where a display is asked for, so that the terminal never loads Qt.

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "FrontendChoice.h"
#include "vcl/ExecutablePath.h"
#include "vcl/Translate.h"

namespace {

using CreateFrontend = Frontend* (*)(int& argc, char** argv);

std::string LoadError() {
    const char* error = dlerror();
    return error != nullptr ? error : "";
}

// The module, from its place relative to the program's own file only, never from a path the
// environment could name; it stays loaded to the end of the process. Its functions are bound
// as they are first called, as Qt loads its own plugins (the program has all it needs of the
// program: the whole core). Where it cannot be loaded, one line on standard error says why.
std::unique_ptr<Frontend> OpenQtFrontend(int& argc, char** argv) {
    std::string why;
    if (const std::string folder = ExecutableFolder(); folder.empty()) {
        // TRANSLATORS: why the Qt front end could not be loaded.
        why = Tr("the program's own file cannot be read");
    } else if (void* module = dlopen((folder + SZABLONY_QT_MODULE).c_str(), RTLD_LAZY | RTLD_LOCAL)) {
        if (auto create = reinterpret_cast<CreateFrontend>(dlsym(module, "SzablonyCreateQtFrontend")))
            return std::unique_ptr<Frontend>(create(argc, argv));
        why = LoadError();
    } else {
        why = LoadError();
    }
    const std::string sentence = Substitute(
        // TRANSLATORS: %1 is why, as the system says it.
        Tr("The window cannot be shown (the Qt front end could not be loaded: %1), so the program runs in the "
           "terminal instead."),
        {why});
    std::fprintf(stderr, "%s\n", sentence.c_str());
    return nullptr;
}

}  // namespace

std::unique_ptr<Frontend> ChooseFrontend(int& argc, char** argv, ClosedStreams closed) {
    if (DisplayAsked(argc, argv))
        if (auto frontend = OpenQtFrontend(argc, argv)) return frontend;
    return CreateTerminalFrontend(closed);
}
