// The labelled matrix print beside a plain formatted write: 10^7 4-byte reals
// (100 submatrices of 100 x 1000) printed by WR7DMT on a file at page width
// 132 with 3 decimals, and the same values written line by line, with the
// row number and 11 values a line as the print's blocks hold them, by one
// formatted write of "(I5,12X,11F10.3)" a line. Rates are of wall-clock
// time; the closing note gives both and their ratio.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/files.h"
#include "platform/format.h"
#include "spread_values.h"
#include "platform/status.h"
#include "scratch_unit.h"
#include "platform/system.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "text_files/array_print.h"

namespace {

namespace rt = kel::rt;
using kel::i4;
using kel::Text;

// The plain write indexes the values with the row fastest, then the column, then the submatrix;
// 100 x 1000 x 100 gives kValues, 10^7.
constexpr i4 kRows = 100, kCols = 1000, kMats = 100;
constexpr std::size_t kValues = static_cast<std::size_t>(kRows) * kCols * kMats;
constexpr i4 kPerLine = 11;  // (132 - 17) / 10 columns a block

// Fastest run so far of one way and the size of the file it wrote; seconds stays 0 until report is
// first called, which main uses to tell whether a benchmark recorded a run.
struct Rate {
  double seconds = 0.0;
  double bytes = 0.0;
};
Rate g_display, g_plain;

const std::vector<float>& values() {
  // Built once on first call and shared by both benchmarks, so each prints the same 10^7 values;
  // seed 2024, exponents from -2 to 5.
  static const std::vector<float> v = kel::bench::spread_values(kValues, 2024, -2, 5);
  return v;
}

// The Display file at width 132.
struct Scratch : kel::bench::ScratchUnit {
  Scratch() : ScratchUnit("run.dis") {
    Text<70> e;
    // The "w" call with 132 gives the unit taken by ScratchUnit the page width that kPerLine and
    // the print's blocks are sized for.
    kel::KLUNIT("w132", unit, e);
  }
};

// Wall-clock seconds of one call of f, from the steady clock, so changes to the system clock do
// not enter.
template <class F>
double timed(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void report(benchmark::State& state, Rate& best, double seconds, double bytes) {
  // Keeps the smallest time, with zero seconds marking no run yet; the counters are set from the
  // best run and not the current one, so after three iterations they show the fastest of the
  // three.
  if (best.seconds == 0.0 || seconds < best.seconds) best = {seconds, bytes};
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(kValues) / best.seconds);
  state.counters["MB/s"] = benchmark::Counter(best.bytes / best.seconds / 1e6);
}

void BM_DisplayPages(benchmark::State& state) {
  Scratch s;
  const std::vector<float>& v = values();
  // Work array of one submatrix, 100 x 1000 = 100000 reals, with its size passed as MXWKR; the
  // integer work array has one element.
  std::vector<float> work(static_cast<std::size_t>(kRows) * kCols);
  std::vector<i4> iwork(1);
  // The counts 5, 4 and 8 of the heading arrays match MXPGHD, MXPGFT and MXMXHD below; names and
  // codes each hold one entry for the single set.
  kel::CharArray pghead(200, 5), pgfoot(200, 4), mxhead(200, 8), names(12, 1), codes(1, 1);
  // Two page heading lines are filled, which is why npghd starts at 2.
  pghead(1) = "Page %1 of this Display file";
  pghead(2) = std::string(128, '-');
  const std::vector<i4> setpos{1};
  for (auto _ : state) {
    if (!s.open()) return state.SkipWithError("open");
    // One array carries every layout number: element 0 goes as reserved and its slices from 1, 7
    // and 11 as PAGPAR, LAYPAR and VALPAR. It and the counts below are made inside the loop, so
    // each iteration starts from the same values.
    std::array<i4, 16> block{1, 58, 132, 1, 0, 15, 9, 1, 1, 1, 1, 9, 3, 1, 1, 1};
    i4 npghd = 2, npgft = 0, nmxhd = 0, pause = 0;
    Text<70> pmsg, err;
    Text<1> answer;
    kel::Wr7dmtArgs a{.DTYPE = "r", .RARR = v, .IARR = {}, .ND = {kRows, kCols, kMats, 1, 1, 1, 1},
                      .NP = {kRows, kCols, kMats, 1, 1, 1, 1}, .IS = {1, 1, 1, 1, 1, 1, 1}, .NARG = 3, .USEWK = 1,
                      .MXWKR = static_cast<i4>(work.size()), .WKRNAM = "DWA", .WKR = work, .MXWKI = 1,
                      .WKINAM = "DIWA", .WKI = iwork, .reserved = block[0],
                      .PAGPAR = std::span<i4, 6>(block.data() + 1, 6),
                      .LAYPAR = std::span<i4, 4>(block.data() + 7, 4),
                      .VALPAR = std::span<i4, 5>(block.data() + 11, 5), .MXPGHD = 5, .MXPGFT = 4, .MXMXHD = 8,
                      .NPGHD = npghd, .NPGFT = npgft, .NMXHD = nmxhd, .PGHEAD = pghead, .PGFOOT = pgfoot,
                      .MXHEAD = mxhead, .UNIT = s.unit, .PMSG = pmsg, .PAUSE = pause, .ANSWER = answer,
                      .FIRSTB = 1, .NONCE = 0, .LABELS = 0, .CNAME = "V", .ISET = {}, .IFIX = {}, .NSETS = 1,
                      .SETNAM = names, .SETCOD = codes, .SETPOS = setpos, .NNAMES = 1, .ELNAMS = names,
                      .MDO = {}};
    // The time includes the close, so output still held in buffers is written inside the timed
    // span.
    const double t = timed([&] {
      kel::WR7DMT(a, err);
      rt::close(s.unit);
    });
    if (!err.blank()) return state.SkipWithError("WR7DMT");
    // File size after the close, for the MB/s counter.
    report(state, g_display, t, s.size());
  }
}
// Three fixed iterations of wall-clock time; report keeps the fastest.
BENCHMARK(BM_DisplayPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PlainFormattedWrite(benchmark::State& state) {
  Scratch s;
  const std::vector<float>& v = values();
  // Row number plus up to 11 values a line.
  std::vector<rt::FmtItem> items(kPerLine + 1, rt::FmtItem(0));
  for (auto _ : state) {
    if (!s.open()) return state.SkipWithError("open");
    bool ok = true;
    const double t = timed([&] {
      // The "&& ok" in each loop stops all three at the first failed write.
      for (i4 m = 0; m < kMats && ok; ++m)
        for (i4 c0 = 0; c0 < kCols && ok; c0 += kPerLine) {
          // 1000 columns give 90 blocks of 11 and a last block from column 990 with 10 values, so
          // that line's span below is one item shorter.
          const i4 n = std::min(kPerLine, kCols - c0);
          for (i4 r = 0; r < kRows && ok; ++r) {
            items[0] = rt::FmtItem(r + 1);
            // Value of row r, column c0 + k of submatrix m with rows fastest: for m = 1, c0 = 11,
            // k = 0, r = 4 the index is (1000 + 11) * 100 + 4 = 101104.
            for (i4 k = 0; k < n; ++k)
              items[static_cast<std::size_t>(k + 1)] =
                  rt::FmtItem(v[static_cast<std::size_t>((m * kCols + c0 + k) * kRows + r)]);
            // I5 then 12X puts the first value after 17 characters, the same 17 that kPerLine's
            // width subtracts.
            ok = rt::write_formatted(s.unit, "(I5,12X,11F10.3)",
                                     std::span<const rt::FmtItem>(items.data(), static_cast<std::size_t>(n + 1))) ==
                 rt::kOk;
          }
        }
      rt::close(s.unit);
    });
    if (!ok) return state.SkipWithError("write");
    report(state, g_plain, t, s.size());
  }
}
BENCHMARK(BM_PlainFormattedWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The note is printed only when both benchmarks recorded a run; a ratio above 1 means the print
  // takes longer.
  if (g_display.seconds > 0.0 && g_plain.seconds > 0.0) {
    // 10^7 values counted in millions, that is 10.
    const double mv = 1e-6 * static_cast<double>(kValues);
    std::printf("\nDisplay file (WR7DMT): %.1f million values/s, %.1f MB/s; plain formatted write: %.1f million "
                "values/s, %.1f MB/s; the display takes %.2f times as long.\n",
                mv / g_display.seconds, g_display.bytes / g_display.seconds / 1e6, mv / g_plain.seconds,
                g_plain.bytes / g_plain.seconds / 1e6, g_display.seconds / g_plain.seconds);
  }
  return 0;
}
