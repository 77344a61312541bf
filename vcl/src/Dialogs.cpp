#include "vcl/Dialogs.h"

#include "vcl/Application.h"
#include "vcl/Frontend.h"
#include "vcl/Lesson.h"

// A function of its own, as TButton::Click is: its note of the box shown is undone as an exception
// passes.
[[gnu::noinline]] void ShowMessage(const AnsiString& text, TSourceLocation where) {
    Frontend* frontend = CurrentFrontend();
    if (frontend == nullptr) throw Exception("No front end is active to show a message");
    const BoxShown shown(where);
    frontend->ShowMessage(Application != nullptr ? Application->Title : AnsiString(), text);
}
