// A file in a directory of its own, written through a unit of the unit table,
// for the benchmarks of the writers; the file and directory go at the end.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/system.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace kel::bench {

struct ScratchUnit {
  std::string dir, file;
  i4 unit = 0;
  explicit ScratchUnit(const char* name) {
    std::string pattern = rt::temp_directory() + "/kel-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    file = dir + "/" + name;
    KLRUN.start();
    Text<70> e;
    KLSEHA("off", e);
    KLSLOG(false, 0, "n", e);
    UNIT_TABLE.reset();
    KLUNIT("new", unit, e);
  }
  ~ScratchUnit() {
    ::unlink(file.c_str());
    ::rmdir(dir.c_str());
  }
  ScratchUnit(const ScratchUnit&) = delete;
  ScratchUnit& operator=(const ScratchUnit&) = delete;
  bool open() {
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    return rt::open(unit, file, o) == rt::kOk;
  }
  std::int64_t size() const {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
  }
};

}  // namespace kel::bench
