#pragma once
// The front end on Qt 6 Widgets.

#include <memory>

#include "vcl/Frontend.h"

// Brings Qt up on the process's command line; nullptr when the window system cannot be opened.
std::unique_ptr<Frontend> CreateQtFrontend(int& argc, char** argv);
