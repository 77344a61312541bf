#pragma once
// The seam between the library's core and what realizes it for a user. The core owns what every
// front end shows alike: the texts and their order, the exception barrier around handlers, the
// scaling and title rules, and the lessons' data. A front end shows forms and boxes and runs
// the message loop, and owns behaviour of its own besides: the terminal its command words, its
// box layout and the lesson as text; Qt where its windows and boxes go on the desktop, and its
// lesson window; the web its page, with its controls, dialogs and lesson beside the window.

#include "vcl/AnsiString.h"

class TForm;
struct TFont;

class Frontend {
public:
    virtual ~Frontend() = default;

    // The screen's pixels per inch; 0 when unknown (then no scaling happens).
    virtual int ScreenPixelsPerInch() { return 0; }
    // The height of a line of text in font, in screen pixels; 0 when unknown.
    virtual int TextHeight(const TFont&) { return 0; }
    // The width of text in font, in screen pixels; -1 when unknown (labels keep their width).
    virtual int TextWidth(const TFont&, const AnsiString&) { return -1; }

    // Creates real controls for form and shows it.
    virtual void ShowForm(TForm&) {}
    // Runs the message loop until mainForm is closed.
    virtual void Run(TForm& mainForm) = 0;
    // Closes form's window; closing the main form ends Run.
    virtual void CloseForm(TForm&) {}
    // form is being destroyed: forget everything made for it.
    virtual void FormDestroyed(TForm&) noexcept {}

    // Modal boxes: each returns when the user closes it.
    virtual void ShowMessage(const AnsiString& caption, const AnsiString& text) = 0;
    virtual void ShowError(const AnsiString& caption, const AnsiString& text) = 0;

    // Memory ran out where the program could not report it, and the process is about to end
    // with the line that says so: a front end that cannot be torn down safely then (Qt's)
    // ends the process here itself.
    virtual void OutOfMemory() noexcept {}

    // The status the process ends with: 0 unless the front end lost its way to the user (its
    // output could not be written, say).
    virtual int ExitStatus() const { return 0; }
};

// The active front end, or nullptr. Not owned.
Frontend* CurrentFrontend() noexcept;
void SetFrontend(Frontend* frontend) noexcept;

// The program's icon as XPM text, which the program hands over as it starts (as it would link
// in a resource); front ends that show windows put it on them. nullptr when there is none.
void SetApplicationIcon(const char* const* xpm) noexcept;
const char* const* ApplicationIcon() noexcept;

// Whether a display is asked for: a platform named on the command line (-platform NAME) or in
// QT_QPA_PLATFORM, or the session's WAYLAND_DISPLAY or DISPLAY. Without one there is no window
// to try.
bool DisplayAsked(int argc, const char* const* argv) noexcept;

// Installs a front end for as long as it lives, then puts the previous one back.
class ScopedFrontend {
public:
    explicit ScopedFrontend(Frontend& frontend) : previous_(CurrentFrontend()) {
        SetFrontend(&frontend);
    }
    ~ScopedFrontend() { SetFrontend(previous_); }
    ScopedFrontend(const ScopedFrontend&) = delete;
    ScopedFrontend& operator=(const ScopedFrontend&) = delete;

private:
    Frontend* previous_;
};
