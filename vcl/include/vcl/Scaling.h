#pragma once
// The scaling rule, which fits a form designed at one screen setting to another.

#include <functional>

#include "vcl/Forms.h"

// Multiplies and divides, rounding half away from zero, as the scaling rule wants.
int MulDiv(int number, int numerator, int denominator) noexcept;

// The scaling rule: at a screen setting other than the form's, the font height is scaled by
// the ratio of the two settings; then, if the text height of the scaled font differs from the
// form's, every position and size is scaled by the ratio of the two. The text height of a font
// given by its character height follows from the form's own (TextHeight for the design
// character height); textHeight measures one given by its cell height.
void ScaleForm(TForm& form, int screenPixelsPerInch,
               const std::function<int(const TFont&)>& textHeight);
