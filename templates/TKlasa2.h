#pragma once
// A class template derived from another: TKlasa1<T1> extended with a value of a second type.
// Lookup in a dependent base: the base depends on T1, so a plain name is not looked up in it
// while the template is defined. GetB, TKlasa2's own, is called as it stands; the base's GetA
// is called as this->GetA() (or TKlasa1<T1>::GetA()), which waits until T1 is known.
// Since C++17 the compiler can also deduce the arguments from a constructor's:
// TKlasa2 k(1, 2.0f); makes a TKlasa2<int, float>.

#include "TKlasa1.h"

template <class T1, class T2>
class TKlasa2 : public TKlasa1<T1> {
public:
    TKlasa2() : TKlasa1<T1>(), b() {}
    TKlasa2(T1 a, T2 b) : TKlasa1<T1>(a), b(b) {}

    void SetB(T2 value) { b = value; }
    T2 GetB() const { return b; }
    // Hides TKlasa1<T1>::ToString, which it calls for the first value.
    AnsiString ToString() const {
        return "(" + TKlasa1<T1>::ToString() + ", " + AnsiString(b) + ")";
    }

    TKlasa2 operator+(const TKlasa2& other) const {
        T2 sum_b = GetB() + other.GetB();
        T1 sum_a = this->GetA() + other.GetA();
        return TKlasa2(sum_a, sum_b);
    }

protected:
    T2 b;
};
