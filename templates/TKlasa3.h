#pragma once
// Fixing one type argument by hand: TKlasa3<T> is a new template derived from TKlasa2<float, T>.
// Its message speaks of a partial specialisation, and it plays one's part, but it is none: a
// specialisation gives another body to the same template (see TTablica<T, 0>), while this is
// a class template of its own name.

#include "TKlasa2.h"

template <class T>
class TKlasa3 : public TKlasa2<float, T> {
public:
    TKlasa3(float a, T b) : TKlasa2<float, T>(a, b) {
        ShowMessage("Klasa z czesciowa specjalizacja utworzona przez programiste");
    }
};
