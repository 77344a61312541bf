// Starts the Qt front end as the program does and says what came up: the platform and the
// screen's pixels per inch, or "none" when the display could not be opened.

#include <QGuiApplication>

#include <cstdio>
#include <memory>

#include "QtFrontend.h"

int main(int argc, char** argv) {
    std::unique_ptr<Frontend> frontend = CreateQtFrontend(argc, argv);
    if (frontend == nullptr) {
        std::puts("none");
        return 0;
    }
    std::printf("%s %d\n", QGuiApplication::platformName().toUtf8().constData(),
                frontend->ScreenPixelsPerInch());
    return 0;
}
