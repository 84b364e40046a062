// Signed 32-bit arithmetic with two's-complement wrap-around, free of undefined behaviour.
#pragma once

#include <cstdint>

namespace cellcheck {

constexpr std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_square(std::int32_t a) { return wrap_mul(a, a); }

static_assert(wrap_add(2147483647, 1) == -2147483647 - 1);
static_assert(wrap_square(65536) == 0);
static_assert(wrap_square(46341) < 0);

}  // namespace cellcheck
