// The Min function template, complex numbers, and a power of three worked out at build time.

#include <vcl.h>

#include <cmath>
#include <complex>

#include "Demos.h"
#include "Min.h"
#include "Pow3.h"

namespace demos {

void ZadanieMin() {
    ShowMessage(IntToStr(1));
    ShowMessage(FloatToStr(0.1));

    int x = 5, y = 1;
    ShowMessage(IntToStr(Min(x, y)));

    double p = 0.5, q = 0.1;
    ShowMessage(FloatToStr(Min(p, q)));
}

void ZadanieComplex() {
    const double pi = 3.141592653589793;
    std::complex<double> z(0.0, 1.0);
    std::complex<double> w = z * pi;
    std::complex<double> uc = std::exp(w);  // Euler: e to the i pi is -1
    ShowMessage("complex uc=" + AnsiString(uc.real()) + "+" + AnsiString(uc.imag()) + "i");
}

void Metaprogram() {
    ShowMessage("Pow3<7>::result = " + AnsiString(Pow3<7>::result));
    ShowMessage("pow(3,7) = " + AnsiString(std::pow(3.0, static_cast<double>(7))));
}

}  // namespace demos
