#pragma once
// A template metaprogram: 3 to the power N, worked out by the compiler through recursive
// instantiation and ended by a full specialisation for N = 0. The constraint refuses a
// negative N at once, with one error, instead of a recursion that never reaches 0.
// Today a function does the same without a template for each step: a constexpr function (or a
// consteval one, which the compiler must work out) such as
// consteval int Pow3Of(int n) { return n == 0 ? 1 : 3 * Pow3Of(n - 1); }

template <int N>
    requires(N >= 0)
struct Pow3 {
    static constexpr int result = 3 * Pow3<N - 1>::result;
};

template <>
struct Pow3<0> {
    static constexpr int result = 1;
};
