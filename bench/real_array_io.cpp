// Real arrays on Header Array files: an array of 10 million 4-byte reals
// (2500 x 4000) written with PUT7R and read back with FGR7CE straight into an
// array, and with GRVADE into a work array. Rates are of wall-clock time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "header_array/real_array_read.h"
#include "header_array/real_array_write.h"
#include "platform/files.h"
#include "platform/status.h"
#include "platform/system.h"
#include "services/run_state.h"

namespace {

namespace rt = kel::rt;
using kel::i4;
using kel::Text;

constexpr i4 kRows = 2500;
constexpr i4 kCols = 4000;
constexpr std::size_t kValues = static_cast<std::size_t>(kRows) * kCols;
// Fixed unit number for every open and close in this file.
constexpr i4 kUnit = 30;

// Unlike ScratchUnit it sets KLSEHA to "on" and takes no unit from the unit table; the file is
// opened directly on kUnit.
struct Scratch {
  std::string dir, file;
  Scratch() {
    std::string pattern = rt::temp_directory() + "/kel-bench-XXXXXX";
    // No benchmark can run without the directory, so failure aborts the program.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    file = dir + "/array.har";
    kel::KLRUN.start();
    Text<70> e;
    kel::KLSEHA("on", e);
    kel::KLSLOG(false, 0, "n", e);
  }
  // The file goes before the directory, since rmdir removes only an empty one.
  ~Scratch() {
    ::unlink(file.c_str());
    ::rmdir(dir.c_str());
  }
};

bool open_file(const std::string& file, rt::OpenStatus status) {
  rt::OpenOptions o;
  o.status = status;
  o.form = rt::Form::Unformatted;
  return rt::open(kUnit, file, o) == rt::kOk;
}

// Writes all 2500 x 4000 values as one array under the header "ARRY", which both reading
// benchmarks ask for; an error skips the benchmark, but the unit is still closed.
void write_array(const std::string& file, const std::vector<float>& v, benchmark::State& state) {
  if (!open_file(file, rt::OpenStatus::Replace)) return state.SkipWithError("open");
  Text<70> err;
  kel::PUT7R(kUnit, "ARRY", v, kRows, kCols, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, kRows, kCols, 1, 1, 1, 1, 1,
             "benchmark array", 8000, false, err);
  if (!err.blank()) state.SkipWithError("PUT7R");
  if (rt::close(kUnit) != rt::kOk) state.SkipWithError("close");
}

std::vector<float> values() {
  std::vector<float> v(kValues);
  // Every index is below 2^24, so each value i * 0.25 is exact in a float.
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i) * 0.25f;
  return v;
}

void BM_WriteRealArray(benchmark::State& state) {
  Scratch scratch;
  const std::vector<float> v = values();
  for (auto _ : state) write_array(scratch.file, v, state);
  // Counts 4 bytes a value, the array's data rather than the file's size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * 4));
}
BENCHMARK(BM_WriteRealArray)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadRealArrayIntoArray(benchmark::State& state) {
  Scratch scratch;
  std::vector<float> v = values();
  // The file is written once, outside the timed loop, so only reading is measured.
  write_array(scratch.file, v, state);
  std::vector<float> work(1);
  for (auto _ : state) {
    if (!open_file(scratch.file, rt::OpenStatus::Old)) return state.SkipWithError("open");
    Text<70> err, lname;
    // Reads back into v itself, so the array holds the same values after each read; work has one
    // element.
    FGTR7C(kUnit, "ARRY", v, kRows, kCols, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, kRows, kCols, 1, 1, 1, 1, 1, false,
           lname, 1, work, 1, err);
    if (!err.blank()) state.SkipWithError("FGTR7C");
    rt::close(kUnit);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * 4));
}
BENCHMARK(BM_ReadRealArrayIntoArray)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadRealArrayIntoWork(benchmark::State& state) {
  Scratch scratch;
  // The values serve both to write the file and as the work array the read fills, with its size
  // passed as the work array's bound.
  std::vector<float> work = values();
  write_array(scratch.file, work, state);
  for (auto _ : state) {
    if (!open_file(scratch.file, rt::OpenStatus::Old)) return state.SkipWithError("open");
    Text<70> err, lname;
    Text<12> coefnm, setnam, rdstel;
    Text<1> rdelst;
    bool aconly = false, elstor = false;
    // One-element arrays for the set information and seven entries for the dimensions.
    i4 acdim = 0, dims[7] = {}, samest[1] = {}, elad[1] = {}, elstrt[1] = {};
    GRVADE(kUnit, "ARRY", work, static_cast<i4>(work.size()), "DWORK", 1, dims, 7, lname, false, aconly, acdim, coefnm,
           elstor, 1, kel::CharArrayRef(setnam.data(), 12, 1), samest, kel::CharArrayRef(rdelst.data(), 1, 1), elad,
           elstrt, 1, "MMEL", kel::CharArrayRef(rdstel.data(), 12, 1), false, err);
    if (!err.blank()) state.SkipWithError("GRVADE");
    // Closing after each read makes the next iteration open the file from its start.
    rt::close(kUnit);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * 4));
}
BENCHMARK(BM_ReadRealArrayIntoWork)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
