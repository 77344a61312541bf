#pragma once
// A function template: the smaller of two values of one type, returned by reference.

template <class T>
const T& Min(const T& x, const T& y) {
    if (x < y) return x;
    return y;
}
