#pragma once
// A class template: one value of any type T. A member of a class template is instantiated
// only when it is used: TKlasa1<long> works throughout, since AnsiString is built from any
// arithmetic type, while a TKlasa1<std::complex<double>> can be made, set and read as long as
// nobody calls its ToString, the one member that needs an AnsiString of T.

#include <vcl.h>

template <class T>
class TKlasa1 {
public:
    TKlasa1() : a() {}
    TKlasa1(T value) : a(value) {}

    void SetA(T value) { a = value; }
    T GetA() const { return a; }
    AnsiString ToString() const { return AnsiString(a); }

protected:
    T a;
};
