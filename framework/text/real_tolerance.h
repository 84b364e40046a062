// When a real found agrees with the one expected: the usual contest rule of an absolute or a
// relative error within one tolerance.
#pragma once

namespace checker {

// True when |found - expected| <= tolerance (the absolute error) or
// |found - expected| <= tolerance * |expected| (the error relative to the value expected), so a
// tolerance of 1e-6 accepts 1e-6 off near zero and a millionth of the value for large ones. A NaN
// or an infinity agrees with nothing, not even itself (an infinite expected value would make every
// finite one agree relatively); neither does anything under a negative or NaN tolerance. The
// streams never read either: a check meets them only from its own arithmetic.
constexpr bool reals_agree(double expected, double found, double tolerance);

// Implementation details follow.

namespace real_tolerance_detail {

constexpr double magnitude(double value) { return value < 0 ? -value : value; }

// False for NaN and both infinities: their difference with themselves is NaN.
constexpr bool is_finite(double value) { return value - value == 0; }

}  // namespace real_tolerance_detail

constexpr bool reals_agree(double expected, double found, double tolerance) {
  using real_tolerance_detail::is_finite;
  using real_tolerance_detail::magnitude;
  if (!is_finite(expected) || !is_finite(found)) return false;
  const double error = magnitude(found - expected);
  return error <= tolerance || error <= tolerance * magnitude(expected);
}

}  // namespace checker
