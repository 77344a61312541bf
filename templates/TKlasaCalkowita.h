#pragma once
// Fixing every type argument by hand: a plain class derived from TKlasa2<float, int>. Its
// message speaks of a full specialisation, but it is an ordinary derived class; a full
// specialisation would be written template <> class TKlasa2<float, int> { ... }.

#include "TKlasa2.h"

class TKlasaCalkowita : public TKlasa2<float, int> {
public:
    TKlasaCalkowita(float a, int b) : TKlasa2<float, int>(a, b) {
        ShowMessage("Klasa z calkowita specjalizacja utworzona przez programiste");
    }
};
