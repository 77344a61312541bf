#pragma once
// A class template derived from another: TKlasa1<T1> extended with a value of a second type.
// The base depends on T1, so a name of the base is not looked up in it until T1 is known:
// GetB, TKlasa2's own member, is found as it stands, while the base's GetA must be named
// through this (this->GetA()) or as TKlasa1<T1>::GetA().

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
