// Button2
#include <complex>

#include "TKlasa1.h"

// AnsiString converts arithmetic types only, which std::complex is not, so the real part is shown.
void Try() {
#if WRONG
    TKlasa1<std::complex<double>> k(std::complex<double>(1, 2));
    ShowMessage(k.ToString());
#else
    TKlasa1<std::complex<double>> k(std::complex<double>(1, 2));
    ShowMessage(AnsiString(k.GetA().real()));
#endif
}
