#pragma once
// Fixing one type argument by hand: TKlasa3<T>, a template of its own derived from
// TKlasa2<float, T>. Its message calls it a partial specialisation, but it is none: a
// specialisation gives the same template another body for some of its arguments (as
// TTablica<T, 0> does), while this is a new template with a name of its own.
// Today one argument is fixed with an alias template, which names TKlasa2 itself, with no new
// class and no constructor to write again:
// template <class T> using TKlasaFloat = TKlasa2<float, T>;

#include "TKlasa2.h"

template <class T>
class TKlasa3 : public TKlasa2<float, T> {
public:
    TKlasa3(float a, T b) : TKlasa2<float, T>(a, b) {
        ShowMessage("Klasa z czesciowa specjalizacja utworzona przez programiste");
    }
};
