// The desktop's choice: the window where a display is asked for and can be used (the Qt front
// end says which), the terminal otherwise.

#include "FrontendChoice.h"
#include "QtFrontend.h"

std::unique_ptr<Frontend> ChooseFrontend(int& argc, char** argv, ClosedStreams closed) {
    if (auto frontend = CreateQtFrontend(argc, argv)) return frontend;
    return CreateTerminalFrontend(closed);
}
