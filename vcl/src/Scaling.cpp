#include "vcl/Scaling.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

int MulDiv(int number, int numerator, int denominator) noexcept {
    if (denominator == 0) return -1;
    std::int64_t product = std::int64_t{number} * numerator;
    std::int64_t half = std::abs(std::int64_t{denominator}) / 2;
    bool negative = (product < 0) != (denominator < 0);
    std::int64_t magnitude = (std::abs(product) + half) / std::abs(std::int64_t{denominator});
    std::int64_t result = negative ? -magnitude : magnitude;
    // A result beyond int's range (a form scaled far beyond any screen) stops at its end.
    return static_cast<int>(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

void ScaleForm(TForm& form, int screenPixelsPerInch,
               const std::function<int(const TFont&)>& textHeight) {
    if (screenPixelsPerInch <= 0 || form.PixelsPerInch <= 0 ||
        screenPixelsPerInch == form.PixelsPerInch)
        return;
    const int designHeight = form.Font.Height;
    form.Font.Height = MulDiv(form.Font.Height, screenPixelsPerInch, form.PixelsPerInch);
    form.PixelsPerInch = screenPixelsPerInch;
    // A character height (negative) keeps the design font's proportions, which the form states:
    // its line is TextHeight for that character height. Only a font given by its whole cell is
    // measured, since no substitute shares the design font's proportions.
    int height = designHeight < 0 && form.TextHeight > 0
                     ? MulDiv(form.Font.Height, form.TextHeight, designHeight)
                     : (textHeight ? textHeight(form.Font) : 0);
    if (height <= 0 || form.TextHeight <= 0 || height == form.TextHeight) return;

    auto scale = [&](TControl& c) {
        for (int* value : {&c.Left, &c.Top, &c.Width, &c.Height})
            *value = MulDiv(*value, height, form.TextHeight);
    };
    scale(form);
    for (TControl* control : form.Controls()) scale(*control);
    form.TextHeight = height;
}
