// The program's icon, MAINICON, linked into the program as a resource is.

#include "Resources.h"
#include "vcl/Frontend.h"

#include "mainicon.xpm"

void RegisterMainIcon() { SetApplicationIcon(mainicon_xpm); }
