#pragma once
// TControl and what controls share: colours, fonts, geometry.

#include <cstdint>
#include <functional>

#include "vcl/Classes.h"
#include "vcl/ControlClass.h"

// System colours are named, not numbered: a front end maps them to its palette.
enum class TColor : std::uint8_t { clBtnFace, clWindowText, clWindow, clBlack, clWhite };

enum class TFontCharset : std::uint8_t { DEFAULT_CHARSET, ANSI_CHARSET };

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

struct TFont {
    AnsiString Name = "MS Sans Serif";
    int Height = -13;  // negative: character height in pixels, without internal leading
    TFontStyles Style;
    TColor Color = TColor::clWindowText;
    TFontCharset Charset = TFontCharset::DEFAULT_CHARSET;
    friend bool operator==(const TFont&, const TFont&) = default;
};

class TForm;

// The names the form description gives them.
extern const TNamedValue<TColor> kColorNames[5];
extern const TNamedValue<TFontCharset> kCharsetNames[2];
extern const TNamedValue<bool TFontStyles::*> kFontStyleNames[4];

class TControl : public TComponent {
public:
    using TComponent::TComponent;
    // The class's name is its published class's; a form class gives its own.
    AnsiString ClassName() const override { return Class().Name(); }

    // Left, Top, Width, Height and Caption.
    static const TControlClass& StaticClass();
    // The class whose published properties this control has.
    virtual const TControlClass& Class() const { return StaticClass(); }
    // Fits the size to the text as the screen shows it, for a control that sizes itself;
    // textWidth gives the width of a text in the form's font, -1 when it is not known.
    virtual void AdjustSize(const std::function<int(const AnsiString&)>& /*textWidth*/) {}

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    AnsiString Caption;
    TForm* Parent = nullptr;
};
