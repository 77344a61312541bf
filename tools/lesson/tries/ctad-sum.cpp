// Button3
#include "TKlasa2.h"

// A bare literal deduces a pointer type, which + cannot add; AnsiString concatenates.
void Try() {
#if WRONG
    TKlasa2 k(1, "Malleus");
    ShowMessage((k + k).ToString());
#else
    TKlasa2 k(1, AnsiString("Malleus"));
    ShowMessage((k + k).ToString());
#endif
}
