/*
 * Defines the model-table block and its bool column type. The column can be regrown or shrunk and
 * released. The block is reset by assigning it a fresh default instance.
 */
#include "engine/blocks/dxinc5.h"

#include <algorithm>
#include <new>

#include "platform/fault.h"
#include "platform/status.h"

namespace kel {

Dxinc5Module DXINC5;

i4 Logicals::resize(std::size_t n) {
  i4 injected = 0;
  if (rt::fault_hit(rt::FaultOp::Alloc, -1, injected)) return injected;
  // At least one element is allocated even for n = 0, and the trailing () makes every new entry
  // false.
  std::unique_ptr<bool[]> next(new (std::nothrow) bool[n > 0 ? n : 1]());
  if (!next) return rt::kNoMemory;
  // Only the min(n, n_) kept entries are copied; on an injected fault or a failed allocation the
  // return comes first and the old column stays as it was.
  std::copy_n(p_.get(), std::min(n, n_), next.get());
  p_.swap(next);
  n_ = n;
  return rt::kOk;
}

void Logicals::release() {
  p_.reset();
  n_ = 0;
}

void Dxinc5Module::reset() { *this = Dxinc5Module(); }

}  // namespace kel
