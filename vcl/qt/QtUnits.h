#pragma once
// Between the library's units and Qt's: text, screen pixels and Qt's units (which differ on a
// screen Qt scales), fonts and colours.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "vcl/Controls.h"
#include "vcl/Translate.h"

inline QString ToQString(const AnsiString& text) { return QString::fromStdString(text.str()); }
// One of the program's own messages in the user's language (see vcl/Translate.h).
inline QString QtTr(const char* msgid) { return QString::fromUtf8(Tr(msgid)); }

// The window system's pixels per Qt unit on the primary screen (above 1 on a scaled screen).
qreal PixelRatio();

// A rectangle in screen pixels, in Qt's units: edges are converted, so neighbours stay touching.
QRect ToQtUnits(int left, int top, int width, int height, qreal ratio);

// The font at its size in Qt's units (pixel for pixel on an unscaled screen). A negative height
// is the character height; a positive one the height of the whole cell, ascent and descent.
QFont WidgetFont(const TFont& font, qreal ratio);

// The width a line of text takes in the font as a label draws it, ink included, in screen pixels.
int DrawnTextWidth(const TFont& font, const QString& text, qreal ratio);

QColor ToQColor(TColor color);
