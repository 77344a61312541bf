#pragma once
// The fonts that stand in for the design fonts, which Linux does not have.

// Makes the design fonts come out as the fonts that stand in for them. Once, before any font
// is made.
void InstallFontSubstitutes();
