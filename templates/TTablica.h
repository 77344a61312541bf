#pragma once
// A non-type template parameter: STALA, an integer constant, fixes the array's length. And the
// program's one real partial specialisation: TTablica<T, 0> fixes STALA and leaves T free, a
// body of its own for the same template, holding one value and no array.
// The specialisation is needed: the general body would declare T tab[0], and an array of size
// zero is not valid C++.

#include <vcl.h>

template <class T, int STALA>
class TTablica {
public:
    TTablica(T init) {
        for (int i = 0; i < STALA; ++i) tab[i] = init;
        ShowMessage("STALA=" + IntToStr(STALA));
    }

    AnsiString ToString() const {
        AnsiString text = "";
        for (int i = 0; i < STALA; ++i) text += AnsiString(tab[i]) + " ";
        return text;
    }

private:
    T tab[STALA];
};

template <class T>
class TTablica<T, 0> {
public:
    TTablica(T init) : wartosc(init) { ShowMessage("Brak tablicy"); }

    AnsiString ToString() const { return AnsiString(wartosc); }

private:
    T wartosc;
};
