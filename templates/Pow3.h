#pragma once
// A template metaprogram: 3 to the power N, worked out by the compiler through recursive
// instantiation and ended by a specialisation for N = 0.

template <int N>
struct Pow3 {
    static_assert(N > 0, "Pow3 is defined for N >= 0");
    static constexpr int result = 3 * Pow3<N - 1>::result;
};

template <>
struct Pow3<0> {
    static constexpr int result = 1;
};
