// libFuzzer target: see fuzz/entries.h.
#include "entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::extra_statements(data, size);
  return 0;
}
