// A real coefficient of 10^7 nonzero values over three sets (250 x 200 x 200,
// element names of 12 characters) written to a file of GAMS form by QGWRIG,
// beside a plain formatted write of the same entry lines (the quoted names
// and the value in E20.12, one line each) in the same run. Rates are of
// wall-clock time; the closing note gives both and their ratio.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/output/gams_output.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/status.h"
#include "scratch_unit.h"
#include "platform/system.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace {

namespace rt = kel::rt;
using kel::i4;
using kel::Text;

// Sizes of the three sets in order; their product 250 * 200 * 200 is kValues, 10^7.
constexpr std::array<i4, 3> kSizes{250, 200, 200};
constexpr std::size_t kValues = 250u * 200u * 200u;

// The model's set tables for the three sets, names like "S1_000000017".
struct Sets {
  // stel holds all 650 = 250 + 200 + 200 element names of 12 characters, one set after another.
  kel::CharArray stnm{12, 3}, stelst{1, 3}, stel{12, 650};
  // elad is each set's first position in stel: 1, 251 and 451.
  std::vector<i4> ssz{kSizes.begin(), kSizes.end()}, elad{1, 251, 451};
  Sets() {
    std::size_t at = 1;
    for (std::size_t s = 0; s < 3; ++s) {
      char name[16];
      std::snprintf(name, sizeof name, "SET%zu", s + 1);
      stnm(s + 1) = name;
      stelst(s + 1) = "k";
      for (i4 k = 1; k <= kSizes[s]; ++k) {
        // "S", the set number, "_" and nine digits make exactly the 12 characters of an element
        // name, e.g. S2_000000003 for the third element of SET2.
        std::snprintf(name, sizeof name, "S%zu_%09d", s + 1, k);
        stel(at++) = name;
      }
    }
  }
};

struct Scratch : kel::bench::ScratchUnit {
  Scratch() : ScratchUnit("out.gms") {}
};

const std::vector<float>& values() {
  static const std::vector<float> v = [] {
    std::vector<float> out(kValues);
    // Values repeat every 9973 entries, from 1 up to 1 + 9972 * 0.37.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = 1.0f + static_cast<float>(i % 9973) * 0.37f;
    return out;
  }();
  return v;
}

// Seconds and bytes of the last run of each way, for the closing note.
struct Figures {
  double seconds = 0;
  std::int64_t bytes = 0;
};
Figures gams_figures, plain_figures;

// The time starts after the open and ends after the close, so it covers the writing and the
// closing flush but not the file's creation.
template <class Write>
void timed(benchmark::State& state, Scratch& scratch, Figures& figures, Write&& write) {
  for (auto _ : state) {
    if (!scratch.open()) return state.SkipWithError("open");
    const auto start = std::chrono::steady_clock::now();
    if (!write()) return state.SkipWithError("write");
    if (rt::close(scratch.unit) != rt::kOk) return state.SkipWithError("close");
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.bytes = scratch.size();
  }
  // The byte rate uses the file size of the last iteration for every iteration.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
  state.SetBytesProcessed(state.iterations() * figures.bytes);
}

void BM_GamsParameter(benchmark::State& state) {
  Scratch scratch;
  Sets sets;
  const std::vector<float>& v = values();
  // One-element integer array for IVAL; the values go through RVAL.
  std::vector<i4> none{0};
  Text<1> setdn("n");
  kel::QgwrigArgs a;
  a.unit = scratch.unit;
  a.DATTP = "r";
  a.N = 3;
  a.dims = {kSizes[0], kSizes[1], kSizes[2], 1, 1, 1, 1};
  a.RVAL = v;
  a.IVAL = none;
  a.name = "FLOWS";
  // Set numbers of the three dimensions in the set tables; the zeros fill the unused four of
  // seven.
  a.sets = {1, 2, 3, 0, 0, 0, 0};
  a.MMNST = 3;
  a.STNM = sets.stnm;
  a.SSZ = sets.ssz;
  a.STELST = sets.stelst;
  a.ELAD = sets.elad;
  // Matches the 650 names of stel.
  a.MMEL = 650;
  a.STEL = sets.stel;
  a.MMNST2 = 1;
  a.SETDN = kel::CharArrayRef(setdn.data(), 1, 1);
  a.label = " ";
  timed(state, scratch, gams_figures, [&] {
    Text<70> err;
    kel::QGWRIG(a, err);
    return err.blank();
  });
}
// Two fixed iterations; UseRealTime makes the reported time wall-clock.
BENCHMARK(BM_GamsParameter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_PlainFormattedLines(benchmark::State& state) {
  Scratch scratch;
  Sets sets;
  const std::vector<float>& v = values();
  timed(state, scratch, plain_figures, [&] {
    std::string names;
    std::size_t p = 0;
    // k is outermost and i innermost, so p walks v from start to end with the first set's index
    // running fastest.
    for (i4 k = 1; k <= kSizes[2]; ++k)
      for (i4 j = 1; j <= kSizes[1]; ++j)
        for (i4 i = 1; i <= kSizes[0]; ++i) {
          names.clear();
          // Positions in stel of the three names, with the same offsets 250 and 450 as elad: i =
          // 3, j = 1, k = 2 gives 3, 251 and 452.
          const std::size_t at[3] = {static_cast<std::size_t>(i), static_cast<std::size_t>(250 + j),
                                     static_cast<std::size_t>(450 + k)};
          for (std::size_t s = 0; s < 3; ++s) {
            if (s > 0) names += '.';
            names += '"';
            // Names are trimmed of their padding before quoting.
            names += kel::trimmed(sets.stel.get(at[s]));
            names += '"';
          }
          // A line reads "S1_000000003"."S2_000000001"."S3_000000002", two blanks, then the value
          // in E20.12.
          names += "  ";
          // A failed write ends the lambda with false, which timed reports as a write error.
          if (rt::write_formatted(scratch.unit, "(A,E20.12)", {names, v[p++]}) != rt::kOk) return false;
        }
    return true;
  });
}
BENCHMARK(BM_PlainFormattedLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Only when both benchmarks recorded a run; a ratio above 1 means QGWRIG takes longer.
  if (gams_figures.seconds > 0 && plain_figures.seconds > 0) {
    auto line = [](const char* what, const Figures& f) {
      std::printf("%-32s %8.2f million values/s %8.1f MB/s\n", what, kValues / f.seconds / 1e6,
                  static_cast<double>(f.bytes) / f.seconds / 1e6);
    };
    std::printf("\n10^7 entries of a coefficient over three sets (last run of each):\n");
    line("QGWRIG to a GAMS file", gams_figures);
    line("plain formatted entry lines", plain_figures);
    std::printf("QGWRIG takes %.2f times the time of the plain formatted write.\n",
                gams_figures.seconds / plain_figures.seconds);
  }
  return 0;
}
