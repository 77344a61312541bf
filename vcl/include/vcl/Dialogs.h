#pragma once

#include "vcl/AnsiString.h"
#include "vcl/SourceLocation.h"

// Shows text in a modal message box captioned with the application's title, with no icon and
// one OK button; returns when the box is closed. The box remembers the line that showed it
// (see ShowingBox, in Lesson.h), so that the lesson can point at it.
void ShowMessage(const AnsiString& text, TSourceLocation where = TSourceLocation::current());
