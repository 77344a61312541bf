#pragma once
// Fixing one type argument by hand: TKlasa3<T> is TKlasa2 with a float first value.

#include "TKlasa2.h"

template <class T>
class TKlasa3 : public TKlasa2<float, T> {
public:
    TKlasa3(float a, T b) : TKlasa2<float, T>(a, b) {
        ShowMessage("Klasa z czesciowa specjalizacja utworzona przez programiste");
    }
};
