// Build-time tool: writes the program's icon, kept as 32 x 32 XPM text, as PNG files of every
// size of the hicolor icon theme, laid out as the theme is: <folder>/<N>x<N>/apps/<name>.png.
//   IconToPng <folder> <name>

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "IconSet.h"
#include "mainicon.xpm"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <name>\n", argv[0]);
        return 2;
    }
    const QImage picture(mainicon_xpm);
    if (picture.isNull() || picture.width() != 32 || picture.height() != 32) {
        std::fprintf(stderr, "the icon is not a 32 x 32 picture\n");
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : kIconSizes) {
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(apps, name);
        if (!QDir().mkpath(apps) || !IconAtSize(picture, size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
