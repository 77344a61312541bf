#pragma once
// A function template: the smaller of two values of one type, returned by reference.
// On a tie, when neither is smaller, it returns y, the second argument.
// The result is one of the arguments themselves: kept as a reference to a temporary, as in
// const int& m = Min(1, 2);, it dangles once that statement ends. Keep a copy instead:
// int m = Min(1, 2);

template <class T>
const T& Min(const T& x, const T& y) {
    if (x < y) return x;
    return y;
}
