// The entry of the module the program opens where a display is asked for (see
// vcl/main/DesktopChoice.cpp): the Qt front end, or nullptr as CreateQtFrontend says.

#include "QtFrontend.h"

extern "C" __attribute__((visibility("default"))) Frontend* SzablonyCreateQtFrontend(int& argc, char** argv) {
    return CreateQtFrontend(argc, argv).release();
}
