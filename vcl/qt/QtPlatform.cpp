#include "QtPlatform.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "vcl/Frontend.h"

namespace {

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The items of a list, in order.
std::vector<std::string_view> Split(std::string_view list, char separator) {
    std::vector<std::string_view> items;
    while (!list.empty()) {
        items.push_back(list.substr(0, list.find(separator)));
        list.remove_prefix(std::min(list.size(), items.back().size() + 1));
    }
    return items;
}

// The platform names in a ';'-separated list ("xcb;offscreen:configfile=x"), without options.
std::vector<std::string_view> Names(std::string_view list) {
    std::vector<std::string_view> names = Split(list, ';');
    for (std::string_view& name : names) name = name.substr(0, name.find(':'));
    return names;
}

// Whether the session is GNOME's: XDG_CURRENT_DESKTOP is a ':'-separated list of the names the
// desktop goes by ("ubuntu:GNOME").
bool GnomeSession() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    for (std::string_view name : Split(desktops != nullptr ? desktops : "", ':'))
        if (name.size() == 5 && std::equal(name.begin(), name.end(), "GNOME", [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == b;
            }))
            return true;
    return false;
}

bool Named(const std::string& list, std::string_view name) {
    auto names = Names(list);
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

QtCommandLine::QtCommandLine(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        if (i > 0 && (argument == "-platform" || argument == "--platform")) {
            if (i + 1 < argc && argv[i + 1] != nullptr) platforms = argv[i + 1];
            ++i;
            continue;
        }
        arguments.emplace_back(argument);
    }
    displayAsked = DisplayAsked(argc, argv);
    if (platforms.empty() && Set("QT_QPA_PLATFORM")) platforms = std::getenv("QT_QPA_PLATFORM");
    if (platforms.empty()) {
        if (Set("WAYLAND_DISPLAY")) platforms = "wayland";
        if (Set("DISPLAY") || platforms.empty()) platforms += platforms.empty() ? "xcb" : ";xcb";
        // GNOME's compositor places a client's dialogs where it places any new window (in a
        // corner, not over the window they belong to) and leaves their title bars to the client;
        // through XWayland it is the X window manager it has long been, and places and frames
        // them as on X. So where a GNOME session has XWayland, the program goes through it, as
        // many Qt programs do there; Wayland is the fall-back.
        if (platforms == "wayland;xcb" && GnomeSession()) platforms = "xcb;wayland";
    }
    offscreenAsked = Named(platforms, "offscreen");
    arguments.push_back("-platform");
    arguments.push_back(offscreenAsked ? platforms : platforms + ";offscreen");
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    count = static_cast<int>(arguments.size());
}

bool StartsWithoutRisk(const std::string& platforms) {
    static constexpr std::string_view known[] = {"xcb", "wayland", "wayland-egl", "wayland-generic",
                                                 "offscreen", "minimal"};
    for (std::string_view name : Names(platforms))
        if (std::find(std::begin(known), std::end(known), name) == std::end(known)) return false;
    return true;
}

bool ShowsWindowsInChild(QtCommandLine& commandLine) {
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        int nowhere = open("/dev/null", O_RDWR);
        if (nowhere >= 0) {
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
        }
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // What Qt rearranges here is the child's own copy of the memory; the parent's command
        // line stays as it was.
        QGuiApplication application(commandLine.count, commandLine.pointers.data());
        _exit(PlatformShowsWindows() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PlatformShowsWindows() {
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("offscreen") || name == QLatin1String("minimal") ||
        name == QLatin1String("minimalegl"))
        return false;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && !screen->geometry().isEmpty();
}

ScreenFault FaultOfScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return ScreenFault::None;
    if (screen->depth() < 15) return ScreenFault::TooFewColours;
    const qreal ratio = screen->devicePixelRatio();
    if (!std::isfinite(ratio) || ratio <= 0) return ScreenFault::NoRoomForText;
    // The text's size, from the font's own, without loading the font (which the window never
    // uses): a line is at least as tall as that.
    const QFont font = QGuiApplication::font();
    const qreal text = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * screen->logicalDotsPerInchY() / 72;
    if (!(screen->geometry().height() >= text)) return ScreenFault::NoRoomForText;
    return ScreenFault::None;
}
