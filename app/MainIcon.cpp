// The program's icon, MAINICON, linked into the program as a resource is: it is handed to the
// library before WinMain runs, and the window and the boxes wear it.

#include "vcl/Frontend.h"

#include "mainicon.xpm"

namespace {

[[maybe_unused]] const bool registered = (SetApplicationIcon(mainicon_xpm), true);

}  // namespace
