// Build-time tool: writes the program's icon, kept as XPM text, as a PNG for the desktop.
//   IconToPng <output.png>

#include <QImage>
#include <cstdio>

#include "mainicon.xpm"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    QImage icon(mainicon_xpm);
    if (icon.isNull() || icon.width() != 32 || icon.height() != 32) {
        std::fprintf(stderr, "the icon is not a 32 x 32 picture\n");
        return 1;
    }
    if (!icon.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
