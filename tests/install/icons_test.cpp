// The program's icon at the desktop's sizes: crisp where the size is a whole multiple of the
// 32 x 32 picture, the average of the area each pixel covers where it is not, and the window's
// icon set holding every size.

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>
#include <vector>

#include "IconSet.h"
#include "mainicon.xpm"

namespace {

QImage Picture() { return QImage(mainicon_xpm).convertToFormat(QImage::Format_ARGB32); }

// The build's icon sizes that are whole multiples of the picture's side (when whole is set), or
// the others.
std::vector<int> SizesThatAre(bool whole) {
    const int side = Picture().width();
    std::vector<int> sizes;
    for (int size : kIconSizes)
        if ((size % side == 0) == whole) sizes.push_back(size);
    return sizes;
}

// The premultiplied colour of the source area one pixel of a size x size picture covers,
// averaged over that area, as red, green, blue and alpha.
std::array<double, 4> AreaAverage(const QImage& source, int size, int x, int y) {
    const int n = source.width();
    // Sampled on a grid fine enough that every source pixel's share is exact.
    const int grid = std::lcm(n, size) / size;
    std::array<double, 4> sum{};
    for (int j = 0; j < grid; ++j)
        for (int i = 0; i < grid; ++i) {
            const QRgb p = source.pixel((x * grid + i) * n / (size * grid),
                                        (y * grid + j) * n / (size * grid));
            const double a = qAlpha(p) / 255.0;
            sum[0] += qRed(p) * a;
            sum[1] += qGreen(p) * a;
            sum[2] += qBlue(p) * a;
            sum[3] += qAlpha(p);
        }
    for (double& channel : sum) channel /= grid * grid;
    return sum;
}

TEST(IconAtSize, WholeMultiplesRepeatEachPixelAsASquareOfItsOwnColour) {
    const QImage source = Picture();
    ASSERT_FALSE(SizesThatAre(true).empty());
    for (int size : SizesThatAre(true)) {
        SCOPED_TRACE(size);
        const QImage icon = IconAtSize(source, size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        const int factor = size / source.width();
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (icon.pixel(x, y) != source.pixel(x / factor, y / factor)) ++wrong;
        EXPECT_EQ(wrong, 0) << "pixels that are not their source pixel's colour";
    }
}

TEST(IconAtSize, OtherSizesAverageTheAreaEachPixelCovers) {
    const QImage source = Picture();
    ASSERT_FALSE(SizesThatAre(false).empty());
    for (int size : SizesThatAre(false)) {
        SCOPED_TRACE(size);
        const QImage icon = IconAtSize(source, size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        const QImage premultiplied = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        double worst = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::array<double, 4> want = AreaAverage(source, size, x, y);
                const QRgb got = premultiplied.pixel(x, y);
                const std::array<int, 4> channels = {qRed(got), qGreen(got), qBlue(got), qAlpha(got)};
                for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(channels[c] - want[c]));
            }
        EXPECT_LE(worst, 3) << "largest difference of a channel from the area's average";
    }
}

TEST(IconAtSize, RefusesWhatIsNotASquarePicture) {
    EXPECT_TRUE(IconAtSize(QImage(), 32).isNull());
    EXPECT_TRUE(IconAtSize(QImage(32, 16, QImage::Format_ARGB32), 32).isNull());
    EXPECT_TRUE(IconAtSize(Picture(), 0).isNull());
}

TEST(IconSet, HoldsEverySizeOfTheThemeAndThePictureItselfAt32) {
    const QIcon icon = IconSet(mainicon_xpm);
    std::set<int> sizes;
    for (QSize size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sizes.insert(size.width());
    }
    EXPECT_EQ(sizes, std::set<int>(kIconSizes.begin(), kIconSizes.end()));
    const QSize side = Picture().size();
    EXPECT_EQ(icon.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32), Picture());
    const int largest = *std::max_element(kIconSizes.begin(), kIconSizes.end());
    EXPECT_EQ(icon.pixmap(QSize(largest, largest)).toImage().convertToFormat(QImage::Format_ARGB32),
              IconAtSize(Picture(), largest));
}

// The set makes its pixmaps when they are asked for; whatever is asked, in any mode, state,
// size or scale, it answers as an icon holding every size's pixmap does.
TEST(IconSet, AnswersAsAnIconHoldingEverySize) {
    QIcon held;
    for (int size : kIconSizes) held.addPixmap(QPixmap::fromImage(IconAtSize(Picture(), size)));
    const QIcon icon = IconSet(mainicon_xpm);
    struct Ask {
        int size;
        qreal scale;
        QIcon::Mode mode;
        QIcon::State state;
    };
    const Ask asks[] = {{16, 1, QIcon::Normal, QIcon::Off},   {256, 1, QIcon::Normal, QIcon::Off},
                        {20, 1, QIcon::Normal, QIcon::Off},   {300, 1, QIcon::Normal, QIcon::Off},
                        {32, 1, QIcon::Disabled, QIcon::Off}, {48, 1, QIcon::Active, QIcon::On},
                        {32, 2, QIcon::Normal, QIcon::Off},   {24, 3, QIcon::Selected, QIcon::Off}};
    for (const Ask& ask : asks) {
        SCOPED_TRACE(testing::Message() << ask.size << " at " << ask.scale << ", mode " << ask.mode
                                        << ", state " << ask.state);
        const QSize size(ask.size, ask.size);
        const QPixmap expected = held.pixmap(size, ask.scale, ask.mode, ask.state);
        const QPixmap made = icon.pixmap(size, ask.scale, ask.mode, ask.state);
        EXPECT_EQ(made.devicePixelRatio(), expected.devicePixelRatio());
        EXPECT_EQ(made.toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.toImage().convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(icon.availableSizes(ask.mode, ask.state), held.availableSizes(ask.mode, ask.state));
    }
    EXPECT_EQ(icon.actualSize(QSize(20, 20)), held.actualSize(QSize(20, 20)));
    EXPECT_EQ(icon.actualSize(QSize(64, 64)), held.actualSize(QSize(64, 64)));
    EXPECT_FALSE(icon.isNull());
}

// A size asked for once (the program's window, at the start) is not held; asked for again (as
// each box is made) it is, and later questions get the same pixmap.
TEST(IconSet, HoldsASizeOnlyOnceItIsAskedForAgain) {
    const QIcon icon = IconSet(mainicon_xpm);
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        const QSize side(size, size);
        const QPixmap first = icon.pixmap(side), second = icon.pixmap(side), third = icon.pixmap(side);
        EXPECT_NE(first.cacheKey(), second.cacheKey());
        EXPECT_EQ(second.cacheKey(), third.cacheKey());
        EXPECT_EQ(third.toImage().convertToFormat(QImage::Format_ARGB32), IconAtSize(Picture(), size));
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);  // pixmaps need an application, not a screen
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
