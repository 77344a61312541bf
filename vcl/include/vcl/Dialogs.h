#pragma once

#include "vcl/AnsiString.h"

// Shows text in a modal message box captioned with the application's title, with no icon and
// one OK button; returns when the box is closed.
void ShowMessage(const AnsiString& text);
