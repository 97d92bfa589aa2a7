// Values for the benchmarks, spread over the magnitudes of real data: a
// mantissa from 1 to 10 times a power of ten from low to high, three in ten
// negative, one in twenty zero; the same seed gives the same values.
#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace kel::bench {

inline std::vector<float> spread_values(std::size_t n, unsigned seed, int low, int high) {
  std::vector<float> out(n);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> mant(1.0f, 10.0f);
  std::uniform_int_distribution<int> exp(low, high);
  std::bernoulli_distribution neg(0.3), zero(0.05);
  for (float& x : out) {
    x = zero(gen) ? 0.0f : mant(gen) * std::pow(10.0f, static_cast<float>(exp(gen)));
    if (neg(gen)) x = -x;
  }
  return out;
}

}  // namespace kel::bench
