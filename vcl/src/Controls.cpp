/*
 * Holds the names by which descriptions call colours, character sets and font styles, and
 * publishes the properties common to controls with their allowed ranges.
 */
#include "vcl/Controls.h"

const TNamedValue<TColor> kColorNames[5] = {
    {"clBtnFace", TColor::clBtnFace}, {"clWindowText", TColor::clWindowText},
    {"clWindow", TColor::clWindow},   {"clBlack", TColor::clBlack},
    {"clWhite", TColor::clWhite}};

const TNamedValue<TFontCharset> kCharsetNames[2] = {
    {"DEFAULT_CHARSET", TFontCharset::DEFAULT_CHARSET}, {"ANSI_CHARSET", TFontCharset::ANSI_CHARSET}};

// Each name leads to a member pointer, so one table serves to read or set the flag in whichever
// TFontStyles is at hand.
const TNamedValue<bool TFontStyles::*> kFontStyleNames[4] = {
    {"fsBold", &TFontStyles::Bold}, {"fsItalic", &TFontStyles::Italic},
    {"fsUnderline", &TFontStyles::Underline}, {"fsStrikeOut", &TFontStyles::StrikeOut}};

namespace {
// This is 1,048,576, so its product with a factor up to 2047 still fits a 32-bit int.
constexpr int kCoordinate = 1 << 20;  // far beyond any screen, small enough to scale safely
}  // namespace

const TControlClass& TControl::StaticClass() {
    static const TControlClass c = TPublish<TControl>("TControl")
        .Integer("Left", &TControl::Left, -kCoordinate, kCoordinate)
        .Integer("Top", &TControl::Top, -kCoordinate, kCoordinate)
        .Integer("Width", &TControl::Width, 0, kCoordinate)
        .Integer("Height", &TControl::Height, 0, kCoordinate)
        .String("Caption", &TControl::Caption);
    return c;
}
