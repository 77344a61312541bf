#include "vcl/Dialogs.h"

#include "vcl/Application.h"
#include "vcl/Frontend.h"

void ShowMessage(const AnsiString& text) {
    Frontend* frontend = CurrentFrontend();
    if (frontend == nullptr) throw Exception("No front end is active to show a message");
    frontend->ShowMessage(Application != nullptr ? Application->Title : AnsiString(), text);
}
