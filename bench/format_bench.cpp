// Editing of 4-byte reals with 1PG15.8E2, the form of every value of a text
// data file: alone, and through formatted writes of five-value lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/fixed_text.h"
#include "platform/format.h"
#include "spread_values.h"

namespace {

constexpr std::size_t kValues = 10'000'000;

const std::vector<float>& values() {
  // Seed 12345 and exponents from -6 to 10, built once and shared by both benchmarks.
  static const std::vector<float> v = kel::bench::spread_values(kValues, 12345, -6, 10);
  return v;
}

void EditGeneral(benchmark::State& state) {
  const auto& v = values();
  // Sized to the field width 15 passed to edit_general.
  char out[15];
  for (auto _ : state) {
    for (float x : v) {
      kel::rt::edit_general(out, 15, 8, 2, 1, x);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * v.size()));
}
BENCHMARK(EditGeneral)->Unit(benchmark::kMillisecond);

void WriteValueLines(benchmark::State& state) {
  const auto& v = values();
  kel::Text<80> line;
  for (auto _ : state) {
    // Steps five values a line; 10^7 is a multiple of 5, so every value is written.
    for (std::size_t i = 0; i + 5 <= v.size(); i += 5) {
      kel::rt::write_internal(line.chars(), "(1X,5(1PG15.8E2,A))",
                              {v[i], " ", v[i + 1], " ", v[i + 2], " ", v[i + 3], " ", v[i + 4], " "});
      // Keeps the compiler from dropping the edited line.
      benchmark::DoNotOptimize(line.data());
    }
  }
  // Items count values, not lines, so both benchmarks report in the same unit.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * v.size()));
}
BENCHMARK(WriteValueLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
