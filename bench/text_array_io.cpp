// Real arrays on text data files: 10 million 4-byte reals (2500 x 4000)
// written by RWR7TX in row order with element labels and read back by it,
// beside a plain copy of the same values in the same run (five 1PG15.8E2
// values a line by one formatted write, read by one free-form read). Rates
// are of wall-clock time: values a second and megabytes of text a second.
// The closing note gives both rates of each and their ratio.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/list_input.h"
#include "platform/status.h"
#include "platform/system.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "text_files/how_much_data.h"
#include "text_files/real_arrays.h"

namespace {

namespace rt = kel::rt;
using kel::i4;
using kel::Text;

constexpr i4 kRows = 2500;
constexpr i4 kCols = 4000;
// 2500 x 4000 gives kValues, 10^7.
constexpr std::size_t kValues = static_cast<std::size_t>(kRows) * kCols;

// The scratch directory, the run state of a quiet program, and the two
// sets ROWS and COLS with names of their own.
struct Scratch {
  std::string dir;
  // Two sets with their codes, and 6500 element names: the 2500 row names, then the 4000 column
  // names.
  kel::CharArray setnam{12, 2}, setcod{1, 2}, elnams{12, static_cast<std::size_t>(kRows + kCols)};
  // First position of each set in elnams: ROWS at 1, COLS at 2501.
  std::vector<i4> setpos{1, kRows + 1};
  Scratch() {
    std::string pattern = rt::temp_directory() + "/kel-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    kel::KLRUN.start();
    Text<70> e;
    kel::KLSEHA("off", e);
    kel::KLSLOG(false, 0, "n", e);
    kel::KLSREC(true);
    kel::KLSSTI("n", 0, e);
    kel::KLSSIF(false, 0, e);
    // Empties the unit table, so the units taken by open_unit start from a known table.
    kel::UNIT_TABLE.reset();
    setnam(1) = "ROWS";
    setnam(2) = "COLS";
    setcod(1) = "k";
    setcod(2) = "k";
    // Names r1 to r2500 and c1 to c4000 fill positions 1 to 6500.
    for (i4 k = 1; k <= kRows; ++k) elnams(static_cast<std::size_t>(k)) = "r" + std::to_string(k);
    for (i4 k = 1; k <= kCols; ++k) elnams(static_cast<std::size_t>(kRows + k)) = "c" + std::to_string(k);
  }
  ~Scratch() {
    // Removes both files whichever benchmarks ran; unlinking a missing file only fails.
    for (const char* f : {"/text.txt", "/plain.txt"}) ::unlink((dir + f).c_str());
    ::rmdir(dir.c_str());
  }
  std::string file(const char* name) const { return dir + "/" + name; }
};

// One Scratch shared by all four benchmarks and built on first use, so the run state is set once
// and both files share one directory.
Scratch& scratch() {
  static Scratch s;
  return s;
}

std::vector<float>& values() {
  static std::vector<float> v = [] {
    std::vector<float> out(kValues);
    // Each value is a multiple of 1/16 from -17.5 to 6232.625, so all are exact in a float; the
    // pattern repeats every 100003 values.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(i % 100003) * 0.0625f - 17.5f;
    return out;
  }();
  return v;
}

// A unit of the unit table on the file, as wide as a text data file's.
i4 open_unit(const std::string& path, rt::OpenStatus status) {
  Text<70> err;
  i4 unit = 0;
  // Takes a new unit, then passes a copy of its number to the width call with kTextFileWidth; an
  // error from either, or a failed open, aborts.
  kel::KLUNIT("new", unit, err);
  i4 width = unit;
  kel::KLUNIT("w" + std::to_string(kel::kTextFileWidth), width, err);
  rt::OpenOptions o;
  o.status = status;
  if (err.is_error() || rt::open(unit, path, o) != rt::kOk) std::abort();
  return unit;
}

void close_unit(i4 unit) {
  Text<70> err;
  // A failed close aborts; otherwise the unit is handed back to the table with "end".
  if (rt::close(unit) != rt::kOk) std::abort();
  kel::KLUNIT("end", unit, err);
}

// One call serves both ways, with action passed through and action == "w" as the fourth argument;
// it succeeds only when RWR7TX reports done and its error text holds no error.
bool rwr7tx(std::string_view action, i4 unit, std::vector<float>& v) {
  Scratch& s = scratch();
  // sets names table entries 1 and 2, ROWS and COLS, for the two dimensions, with 0 for the five
  // unused of seven.
  const std::array<i4, 7> ones{1, 1, 1, 1, 1, 1, 1}, sets{1, 2, 0, 0, 0, 0, 0}, fixed{};
  std::array<i4, 7> sizes{kRows, kCols, 1, 1, 1, 1, 1};
  Text<3> order("row");
  Text<70> err;
  bool done = false;
  kel::RWR7TX({action, unit, "v", action == "w", false, 2, ones, {}, ones, static_cast<i4>(v.size()), "DWA", v, 1,
               sizes, order, " ", false, 0, false, true, Text<12>("BENCH").view(), sets, fixed, 2, s.setnam.ref(),
               s.setcod.ref(), s.setpos, kRows + kCols, s.elnams.ref(), false, done, false, " ", " "},
              err);
  return done && !err.is_error();
}

// Size by seeking to the end; a file that cannot be opened counts as 0 bytes.
long long file_size(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  std::fseek(f, 0, SEEK_END);
  const long long n = std::ftell(f);
  std::fclose(f);
  return n;
}

// Bytes are those of the text file, so MB/s is megabytes of text; the size is taken once after the
// loop and counted for every iteration.
void rates(benchmark::State& state, const std::string& path) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
  state.SetBytesProcessed(state.iterations() * file_size(path));
}

void write_text(const std::string& path) {
  const i4 unit = open_unit(path, rt::OpenStatus::Replace);
  if (!rwr7tx("w", unit, values())) std::abort();
  close_unit(unit);
}

void write_plain(const std::string& path) {
  const i4 unit = open_unit(path, rt::OpenStatus::Replace);
  const std::vector<float>& v = values();
  // k steps five at a time; 10^7 is a multiple of 5, so v[k + 4] never passes the end.
  for (std::size_t k = 0; k < v.size(); k += 5) {
    const std::array<rt::FmtItem, 5> items{v[k], v[k + 1], v[k + 2], v[k + 3], v[k + 4]};
    // Each line is one blank, then five values each followed by a blank.
    if (rt::write_formatted(unit, "(1X,5(1PG15.8E2,1X))", items) != rt::kOk) std::abort();
  }
  close_unit(unit);
}

void BM_WriteTextArray(benchmark::State& state) {
  const std::string path = scratch().file("text.txt");
  for (auto _ : state) write_text(path);
  rates(state, path);
}
BENCHMARK(BM_WriteTextArray)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ReadTextArray(benchmark::State& state) {
  const std::string path = scratch().file("text.txt");
  // Written once outside the loop, so only reading is timed.
  write_text(path);
  std::vector<float> back(kValues);
  for (auto _ : state) {
    const i4 unit = open_unit(path, rt::OpenStatus::Old);
    if (!rwr7tx("r", unit, back)) return state.SkipWithError("RWR7TX read");
    close_unit(unit);
  }
  // Checked once, after the last read.
  if (back != values()) state.SkipWithError("values read back differ");
  rates(state, path);
}
BENCHMARK(BM_ReadTextArray)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_WritePlainCopy(benchmark::State& state) {
  const std::string path = scratch().file("plain.txt");
  for (auto _ : state) write_plain(path);
  rates(state, path);
}
BENCHMARK(BM_WritePlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ReadPlainCopy(benchmark::State& state) {
  const std::string path = scratch().file("plain.txt");
  write_plain(path);
  std::vector<float> back(kValues);
  for (auto _ : state) {
    const i4 unit = open_unit(path, rt::OpenStatus::Old);
    // One free-form read fills all of back from the whole file.
    if (rt::list_read(unit, std::span<float>(back)) != rt::kOk) return state.SkipWithError("list_read");
    close_unit(unit);
  }
  if (back != values()) state.SkipWithError("values read back differ");
  rates(state, path);
}
BENCHMARK(BM_ReadPlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Keeps the rates of every benchmark for the closing note.
class NoteReporter : public benchmark::ConsoleReporter {
 public:
  // Prints as the console reporter does, then stores, under its full name, the values and bytes a
  // second of each run that has both rates.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const auto items = r.counters.find("items_per_second");
      const auto bytes = r.counters.find("bytes_per_second");
      if (items != r.counters.end() && bytes != r.counters.end())
        rate[r.benchmark_name()] = {items->second.value, bytes->second.value};
    }
  }
  // Benchmark name to the pair of values a second and bytes a second.
  std::map<std::string, std::pair<double, double>> rate;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  NoteReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto show = [&](const char* what, const std::string& text, const std::string& plain) {
    const auto t = reporter.rate.find(text);
    const auto p = reporter.rate.find(plain);
    // A rate not found, as when a benchmark was filtered out, prints nothing for that line.
    if (t == reporter.rate.end() || p == reporter.rate.end()) return;
    std::printf("%s: RWR7TX %.3g values/s (%.1f MB/s), plain copy %.3g values/s (%.1f MB/s); RWR7TX at %.2f of the plain copy's rate\n",
                what, t->second.first, t->second.second / 1e6, p->second.first, p->second.second / 1e6,
                t->second.first / p->second.first);
  };
  std::printf("\n");
  // The names must match those the library builds from Iterations(2) and UseRealTime(); changing
  // those settings changes the names and drops the line.
  show("Writing", "BM_WriteTextArray/iterations:2/real_time", "BM_WritePlainCopy/iterations:2/real_time");
  show("Reading", "BM_ReadTextArray/iterations:2/real_time", "BM_ReadPlainCopy/iterations:2/real_time");
  // Shutdown comes after the note, which only reads the reporter's stored rates.
  benchmark::Shutdown();
  return 0;
}
