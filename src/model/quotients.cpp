/*
 * Provides one quotient kernel and one _HAT kernel for each vector width and sends every call to
 * the pair in use. The lane code comes from one shared header, included once per namespace, and
 * each copy is built with its own kLanes and KEL_LANES_TARGET. choice() holds the width in use and
 * its kernels together. It starts at the widest width the machine runs. choose_vector_width and
 * reset_vector_width replace the width and kernels together.
 */
#include "model/quotients.h"

#include <cstdint>
#include <cstring>

namespace kel {

namespace {

using i8 = std::int64_t;

using QuotientKernel = void (*)(const float*, const float*, float*, i8, ZeroDivide&);
using HatKernel = void (*)(const float*, float*, i8, ZeroDivide&);

#define KEL_LANES_TARGET
namespace plain {
// With KEL_LANES_TARGET empty, this copy is built for the default instruction set, so it runs on
// any machine.
constexpr int kLanes = 4;
#include "model/quotient_lanes.h"
}  // namespace plain
#undef KEL_LANES_TARGET

#if defined(__x86_64__) || defined(__i386__)
// The target attribute builds only this copy with AVX2 instructions, so it may be called only when
// machine_runs(VectorWidth::Avx2) holds.
#define KEL_LANES_TARGET __attribute__((target("avx2")))
namespace avx2 {
constexpr int kLanes = 8;
#include "model/quotient_lanes.h"
}  // namespace avx2
#undef KEL_LANES_TARGET

#define KEL_LANES_TARGET __attribute__((target("avx512f")))
namespace avx512 {
constexpr int kLanes = 16;
#include "model/quotient_lanes.h"
}  // namespace avx512
#undef KEL_LANES_TARGET
#endif

struct Kernels {
  QuotientKernel quotients;
  HatKernel hats;
};

Kernels kernels_of(VectorWidth w) {
#if defined(__x86_64__) || defined(__i386__)
  // Off x86, every width falls through to the plain kernels.
  if (w == VectorWidth::Avx512) return {avx512::quotients, avx512::hats};
  if (w == VectorWidth::Avx2) return {avx2::quotients, avx2::hats};
#endif
  (void)w;
  return {plain::quotients, plain::hats};
}

VectorWidth widest() {
  // Widest first: a machine with avx2 but not avx512f gets Avx2.
  for (VectorWidth w : {VectorWidth::Avx512, VectorWidth::Avx2})
    if (machine_runs(w)) return w;
  return VectorWidth::Plain;
}

struct Choice {
  VectorWidth width;
  Kernels kernels;
};

Choice widest_choice() { return {widest(), kernels_of(widest())}; }

Choice& choice() {
  // Set once, on the first call from any function here.
  static Choice c = widest_choice();
  return c;
}

}  // namespace

bool machine_runs(VectorWidth w) {
  if (w == VectorWidth::Plain) return true;
#if defined(__x86_64__) || defined(__i386__)
  // Fills in the processor data that the __builtin_cpu_supports checks read.
  __builtin_cpu_init();
  // The checks include the system's support for the wider registers.
  if (w == VectorWidth::Avx2) return __builtin_cpu_supports("avx2");
  if (w == VectorWidth::Avx512) return __builtin_cpu_supports("avx512f");
#endif
  return false;
}

VectorWidth vector_width() { return choice().width; }

bool choose_vector_width(VectorWidth w) {
  if (!machine_runs(w)) return false;
  choice() = {w, kernels_of(w)};
  return true;
}

void reset_vector_width() { choice() = widest_choice(); }

void quotients(const float* x, const float* y, float* out, std::int64_t n, ZeroDivide& zd) {
  choice().kernels.quotients(x, y, out, n, zd);
}

void hats(const float* x, float* out, std::int64_t n, ZeroDivide& zd) { choice().kernels.hats(x, out, n, zd); }

}  // namespace kel
