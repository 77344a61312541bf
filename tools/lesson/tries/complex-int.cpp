// Button7
#include <complex>

// Multiplying a complex by a scalar needs one T for both: int and double conflict.
void Try() {
    const double pi = 3.141592653589793;
#if WRONG
    std::complex<int> z(0, 1);
    std::complex<double> w = z * pi;
#else
    std::complex<double> z(0.0, 1.0);
    std::complex<double> w = z * pi;
#endif
}
