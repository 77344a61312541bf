// Button4
#include "TKlasaDomyslna.h"

// Only the second parameter has a default, so the first must be named.
void Try() {
#if WRONG
    TKlasaDomyslna<> a(1, 2);
#else
    TKlasaDomyslna<int> a(1, 2);
#endif
}
