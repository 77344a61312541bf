#pragma once
// A default template argument: TKlasaDomyslna<int> is TKlasaDomyslna<int, int>.

#include "TKlasa2.h"

template <class T1, class T2 = int>
class TKlasaDomyslna : public TKlasa2<T1, T2> {
public:
    TKlasaDomyslna(T1 a, T2 b) : TKlasa2<T1, T2>(a, b) {
        ShowMessage("Klasa z parametrem domyslnym");
    }
};
