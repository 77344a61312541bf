// Button5 -pedantic-errors
#include "TTablica.h"

// TTablica without its specialisation for 0.
template <class T, int STALA>
struct TBezSpecjalizacji {
    T tab[STALA];
};

void Try() {
#if WRONG
    TBezSpecjalizacji<double, 0> nk2;
#else
    TTablica<double, 0> nk2(0.0);
#endif
}
