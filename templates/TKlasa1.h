#pragma once
// A class template: one value of any type T.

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
