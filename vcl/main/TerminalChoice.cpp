// The choice of a build without the window: the terminal.

#include "FrontendChoice.h"

std::unique_ptr<Frontend> ChooseFrontend(int&, char**, ClosedStreams closed) {
    return CreateTerminalFrontend(closed);
}
