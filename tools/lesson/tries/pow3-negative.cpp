// Button8
#include "Pow3.h"

// The recursion counts down to the Pow3<0> specialisation, which -1 never reaches.
int Try() {
#if WRONG
    return Pow3<-1>::result;
#else
    return Pow3<0>::result;
#endif
}
