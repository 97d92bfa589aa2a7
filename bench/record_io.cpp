// Unformatted record throughput: 10 million 4-byte reals written and read
// back as records of 8000 words through RecordWriter and RecordReader.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "platform/system.h"

namespace {

namespace rt = kel::rt;
using rt::i4;
using rt::kOk;
using rt::OpenOptions;
using rt::OpenStatus;
using rt::RecordReader;
using rt::RecordWriter;

// 10^7 values in records of 8000 words give exactly 1250 records.
constexpr std::size_t kValues = 10'000'000;
constexpr std::size_t kWords = 8000;
constexpr i4 kUnit = 30;

struct Scratch {
  std::string dir, file;
  Scratch() {
    std::string pattern = rt::temp_directory() + "/kel-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    file = dir + "/records.bin";
  }
  ~Scratch() {
    ::unlink(file.c_str());
    ::rmdir(dir.c_str());
  }
};

std::vector<float> values() {
  std::vector<float> v(kValues);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i) * 0.25f;
  return v;
}

OpenOptions unformatted(OpenStatus status) {
  OpenOptions o;
  o.status = status;
  o.form = rt::Form::Unformatted;
  return o;
}

// Each record gets a fresh RecordWriter whose finish ends it; a failed record stops the loop and
// skips the benchmark.
void write_all(const std::string& file, const std::vector<float>& v, benchmark::State& state) {
  if (rt::open(kUnit, file, unformatted(OpenStatus::Replace)) != kOk) state.SkipWithError("open");
  for (std::size_t i = 0; i < v.size(); i += kWords) {
    // min keeps a shorter last record should kValues not be a multiple of kWords.
    const std::size_t n = std::min(kWords, v.size() - i);
    if (RecordWriter(kUnit).put_reals(std::span<const float>(v.data() + i, n)).finish() != kOk) {
      state.SkipWithError("write");
      break;
    }
  }
  if (rt::close(kUnit) != kOk) state.SkipWithError("close");
}

void BM_WriteRecords(benchmark::State& state) {
  Scratch scratch;
  const std::vector<float> v = values();
  for (auto _ : state) write_all(scratch.file, v, state);
  // Counts 4 bytes a value of data, not the file's size.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * 4));
}
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);

void BM_ReadRecords(benchmark::State& state) {
  Scratch scratch;
  std::vector<float> v = values();
  // The file is written once before the loop, so only reading is timed.
  write_all(scratch.file, v, state);
  for (auto _ : state) {
    if (rt::open(kUnit, scratch.file, unformatted(OpenStatus::Old)) != kOk) state.SkipWithError("open");
    for (std::size_t i = 0; i < v.size(); i += kWords) {
      // A reader per record, each reading the next record's values into the matching slice of v.
      RecordReader r(kUnit);
      if (!r.get_reals(std::span<float>(v.data() + i, std::min(kWords, v.size() - i)))) {
        state.SkipWithError("read");
        break;
      }
    }
    rt::close(kUnit);
    // Keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(v.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * 4));
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

// Each iteration writes the file afresh, reads it into back and compares all values.
void BM_WriteAndReadBack(benchmark::State& state) {
  Scratch scratch;
  std::vector<float> v = values();
  // A separate buffer, so the comparison checks what was read against what was written.
  std::vector<float> back(kValues);
  for (auto _ : state) {
    write_all(scratch.file, v, state);
    if (rt::open(kUnit, scratch.file, unformatted(OpenStatus::Old)) != kOk) state.SkipWithError("open");
    for (std::size_t i = 0; i < back.size(); i += kWords) {
      RecordReader r(kUnit);
      r.get_reals(std::span<float>(back.data() + i, std::min(kWords, back.size() - i)));
    }
    rt::close(kUnit);
    if (back != v) state.SkipWithError("values differ");
  }
  // Bytes written plus bytes read.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kValues * 4 * 2));
}
BENCHMARK(BM_WriteAndReadBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
