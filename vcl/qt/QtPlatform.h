#pragma once
// Choosing Qt's platform: the command line Qt is given, and whether the platform that came up
// can show the program's window to a user.

#include <string>
#include <vector>

// The command line Qt is given: the program's own, with the platform list the user named
// (-platform, then QT_QPA_PLATFORM) or the session's, and offscreen after it as the last resort.
// Without that resort Qt ends the process when no platform starts; with it, coming up on
// offscreen unasked means the display cannot be opened.
// Not copyable: its pointers point into its own arguments.
struct QtCommandLine {
    QtCommandLine(int argc, char** argv);
    QtCommandLine(const QtCommandLine&) = delete;
    QtCommandLine& operator=(const QtCommandLine&) = delete;

    std::vector<std::string> arguments;
    std::vector<char*> pointers;  // what QApplication reads and rearranges
    int count = 0;
    std::string platforms;        // the list as asked for, before the last resort
    // Whether a display is asked for at all (DisplayAsked).
    bool displayAsked = false;
    bool offscreenAsked = false;
};

// Whether every platform in the list either starts or gives up without ending the process.
// Others (eglfs, say) end it when they find no screen, so they are tried in a child first.
bool StartsWithoutRisk(const std::string& platforms);

// Brings Qt up on the command line in a child process, silenced, and says whether it came up
// on a platform that shows windows. Called before Qt starts in this process.
bool ShowsWindowsInChild(QtCommandLine& commandLine);

// Whether the platform Qt came up on shows windows to a user: not one that draws nowhere
// (offscreen, minimal), and not one left without a screen.
bool PlatformShowsWindows();

// What keeps the screen the platform came up on from showing windows a user can read.
enum class ScreenFault {
    None,
    // Fewer than 15 bits a pixel (256 colours, say): Qt paints nothing on it.
    TooFewColours,
    // Qt's scale is no positive number (QT_SCALE_FACTOR=0), or makes the screen, in Qt's units,
    // lower than one line of text (QT_FONT_DPI=100000): nothing on it can be drawn or read.
    NoRoomForText,
};
ScreenFault FaultOfScreen();
