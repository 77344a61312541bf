#pragma once
// The modal boxes: the text exactly as given, in plain text, with one OK button, centred on the
// screen by the frame the window system really gives it, and a transient of the program's
// active window, so that a compositor (which places every window itself) knows it belongs to
// the program; modal to that window only, not to the lesson beside it; where Qt draws its title
// bar, wide enough for the whole caption.

#include <QMessageBox>

#include "vcl/AnsiString.h"

// Shows the box and returns when the user has closed it.
void ShowBox(const AnsiString& caption, const AnsiString& text, QMessageBox::Icon icon);
