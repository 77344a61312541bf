// Pow3 at the exponent the build gives (-DEXPONENT=...): compiles for 7, refused for -1.
#include "Pow3.h"

static_assert(Pow3<EXPONENT>::result > 0);
