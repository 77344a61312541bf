#pragma once

// The program's icon at every size desktops ask for, made from its one pixel-art picture.

#include <QIcon>
#include <QImage>

#include <array>

// The sizes of the hicolor icon theme a desktop application ships, in pixels (the build's
// SZABLONY_ICON_SIZES, which the install rules read too).
inline constexpr std::array kIconSizes = std::to_array<int>({SZABLONY_ICON_SIZES});

// The square picture at size x size pixels. Each source pixel is an exact square of the result:
// whole-factor enlargements stay crisp (nearest neighbour), and any other size takes every
// output pixel as the average of the source area it covers.
QImage IconAtSize(const QImage& picture, int size);

// The icon from XPM text, with a pixmap of each of kIconSizes, each made when it is asked for
// and held once it is asked for again. Needs a QGuiApplication.
QIcon IconSet(const char* const* xpm);
