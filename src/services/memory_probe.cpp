#include "services/memory_probe.h"

#include <new>

#include "platform/fault.h"
#include "services/conversions.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Whether n reals can be allocated now; the block is freed at once and no
// element of it is touched.
bool can_allocate(std::size_t n) {
  i4 status = 0;
  if (rt::fault_hit(rt::FaultOp::Alloc, -1, status)) return false;
  float* block = new (std::nothrow) float[n];
  if (block == nullptr) return false;
  delete[] block;
  return true;
}

}  // namespace

void KLHMEM(std::string_view when, float& amount, Chars err) {
  constexpr std::size_t kStep = 51200;
  i4 k = 1;
  while (k <= 1000 && can_allocate(static_cast<std::size_t>(k) * kStep)) ++k;
  amount = static_cast<float>((k - 1) * 204800) / 1024000.0f;

  // The report never fails the run.
  (void)err;
  Text<70> quiet;
  Text<7> shown;
  RTOCH(amount, 2, shown, quiet);
  quiet = " ";
  KLTO2(R"(\n (Are approx %tMb of allocatable memory available)", R"(\n %t.))", shown.view(), when, 0, 0, quiet);
}

}  // namespace kel
