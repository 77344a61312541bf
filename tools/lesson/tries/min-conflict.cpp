// Button6
#include "Min.h"

// Deduction gets int and double for one parameter; naming double converts the 1.
double Try() {
#if WRONG
    return Min(1, 2.0);
#else
    return Min<double>(1, 2.0);
#endif
}
