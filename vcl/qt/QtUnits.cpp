/*
 * Divides screen pixels by the ratio to get Qt's units and multiplies what Qt measures by it to
 * get back. PixelFont settles a font's size in whole pixels, WidgetFont scales it for Qt, and
 * DrawnTextWidth measures with that same font, so its result holds only for text drawn at the
 * ratio it was given.
 */
#include "QtUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>

qreal PixelRatio() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

// At ratio 1.5, two neighbours 5 pixels wide at 0 and 5 become 3 and 4 units wide and meet at 3;
// converting each width by itself could leave a gap or an overlap.
QRect ToQtUnits(int left, int top, int width, int height, qreal ratio) {
    auto unit = [ratio](int pixels) { return qRound(pixels / ratio); };
    int x = unit(left), y = unit(top);
    return QRect(x, y, unit(left + width) - x, unit(top + height) - y);
}

namespace {

// The font at its size in screen pixels.
QFont PixelFont(const TFont& font) {
    QFont qfont(ToQString(font.Name));
    qfont.setBold(font.Style.Bold);
    qfont.setItalic(font.Style.Italic);
    qfont.setUnderline(font.Style.Underline);
    qfont.setStrikeOut(font.Style.StrikeOut);
    if (font.Height < 0) {
        qfont.setPixelSize(-font.Height);
    } else if (font.Height > 0) {
        // The first size is only a trial to learn the font's proportions: for Height 20 and a
        // measured cell of 25, the size becomes 20 * 20 / 25 = 16. A Height of zero sets no pixel
        // size at all.
        qfont.setPixelSize(font.Height);
        int cell = QFontMetrics(qfont).height();
        if (cell > 0) qfont.setPixelSize(std::max(1, qRound(font.Height * font.Height / double(cell))));
    }
    return qfont;
}

}  // namespace

QFont WidgetFont(const TFont& font, qreal ratio) {
    QFont qfont = PixelFont(font);
    // Pixel sizes are whole numbers in QFont, point sizes are not: 15 pixels at ratio 2 and 96 dpi
    // need 7.5 units, which is 5.625 points.
    if (ratio != 1.0 && qfont.pixelSize() > 0) {
        QScreen* screen = QGuiApplication::primaryScreen();
        qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
        qfont.setPointSizeF(qfont.pixelSize() / ratio * 72.0 / dpi);
    }
    return qfont;
}

int DrawnTextWidth(const TFont& font, const QString& text, qreal ratio) {
    // As a label lays the line out, or as far as its ink reaches where a glyph overhangs its
    // advance: glyphs sit at fractional places, so rounded advances can fall short of either.
    QFontMetrics metrics(WidgetFont(font, ratio));
    int laidOut = metrics.boundingRect(QRect(), Qt::TextSingleLine, text).width();
    QRect ink = metrics.boundingRect(text);
    int units = std::max(laidOut, ink.x() + ink.width());
    // Rounded up, so that the width never falls short of the text: 33 units at 1.25 give 42
    // pixels, not 41.
    return static_cast<int>(std::ceil(units * ratio));
}

QColor ToQColor(TColor color) {
    QPalette palette = QApplication::palette();
    switch (color) {
        case TColor::clBtnFace: return palette.color(QPalette::Button);
        case TColor::clWindowText: return palette.color(QPalette::WindowText);
        case TColor::clWindow: return palette.color(QPalette::Base);
        case TColor::clBlack: return Qt::black;
        case TColor::clWhite: return Qt::white;
    }
    return palette.color(QPalette::Window);
}
