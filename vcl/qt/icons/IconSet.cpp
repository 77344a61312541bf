#include "IconSet.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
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

namespace {

// Every size of the icon, each pixmap made from the picture.
QIcon FullSet(const QImage& picture) {
    QIcon icon;
    for (int size : kIconSizes) icon.addPixmap(QPixmap::fromImage(IconAtSize(picture, size)));
    return icon;
}

// The icon set that holds its pixmaps only once they are asked for again: one of the sizes as
// it is, asked for in the normal mode and off state at scale 1, is made from the picture when
// asked, and held from its second question on; anything else is answered by the full set, made
// for the question. A window is given its icon, every size, only as it is made: the program's
// window once at the start, when holding the sizes together would be much memory for a program
// that may show no box, and each box twice (as its window is made, and as its widget takes the
// window over), when making them anew each time would hold up every box.
class IconSetEngine final : public QIconEngine {
public:
    explicit IconSetEngine(QImage picture) : picture_(std::move(picture)) {}

    QIconEngine* clone() const override { return new IconSetEngine(picture_); }

    bool isNull() override { return !Whole(); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if (!Plain(mode, state)) return FullSet(picture_).availableSizes(mode, state);
        QList<QSize> sizes;
        if (Whole())
            for (int size : kIconSizes) sizes.append(QSize(size, size));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made(size, mode, state) ? size : pixmap(size, mode, state).size();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (!Made(size, mode, state)) return FullSet(picture_).pixmap(size, 1.0, mode, state);
        Size& made = sizes_[static_cast<std::size_t>(
            std::find(kIconSizes.begin(), kIconSizes.end(), size.width()) - kIconSizes.begin())];
        if (!made.held.isNull()) return made.held;
        QPixmap pixmap = QPixmap::fromImage(IconAtSize(picture_, size.width()));
        if (made.asked) made.held = pixmap;
        made.asked = true;
        return pixmap;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (scale == 1.0 && Made(size, mode, state)) return pixmap(size, mode, state);
        // QIcon asks its engine in device pixels; the full set is asked as QIcon was.
        return FullSet(picture_).pixmap(size / scale, scale, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        FullSet(picture_).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    // Whether the picture makes an icon at all (IconAtSize takes only a square one).
    bool Whole() const { return !picture_.isNull() && picture_.width() == picture_.height(); }
    static bool Plain(QIcon::Mode mode, QIcon::State state) { return mode == QIcon::Normal && state == QIcon::Off; }

    // Whether the request is for one of the sizes as made.
    bool Made(const QSize& size, QIcon::Mode mode, QIcon::State state) const {
        return Plain(mode, state) && Whole() && size.width() == size.height() &&
               std::find(kIconSizes.begin(), kIconSizes.end(), size.width()) != kIconSizes.end();
    }

    struct Size {
        bool asked = false;  // made once already
        QPixmap held;        // from the second question on
    };

    QImage picture_;
    std::array<Size, kIconSizes.size()> sizes_;
};

}  // namespace

QIcon IconSet(const char* const* xpm) { return QIcon(new IconSetEngine(QImage(xpm))); }
