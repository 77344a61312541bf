#include "IconSet.h"

#include <QPixmap>

#include <numeric>

QImage IconAtSize(const QImage& picture, int size) {
    if (picture.isNull() || size <= 0 || picture.width() != picture.height()) return {};
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Enlarged first to a common multiple of both sides, so the reduction that may follow is
    // by a whole factor and averages whole blocks (premultiplied: transparent pixels add no
    // colour to the edge).
    const int common = std::lcm(picture.width(), size);
    if (common != image.width())
        image = image.scaled(common, common, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (common != size)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QIcon IconSet(const char* const* xpm) {
    const QImage picture(xpm);
    QIcon icon;
    for (int size : kIconSizes) icon.addPixmap(QPixmap::fromImage(IconAtSize(picture, size)));
    return icon;
}
