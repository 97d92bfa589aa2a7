#include "platform/fault.h"

#include <vector>

namespace kel::rt {
namespace {

struct ArmedFault {
  FaultOp op;
  i4 unit;
  int remaining;
  i4 status;
};

std::vector<ArmedFault>& armed() {
  static std::vector<ArmedFault> faults;
  return faults;
}

}  // namespace

void arm_fault(FaultOp op, i4 unit, int nth, i4 status) {
  armed().push_back({op, unit, nth < 1 ? 1 : nth, status});
}

void disarm_faults() { armed().clear(); }

bool fault_hit(FaultOp op, i4 unit, i4& status) {
  auto& faults = armed();
  if (faults.empty()) return false;
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (it->op != op || (it->unit != -1 && it->unit != unit)) continue;
    if (--it->remaining > 0) continue;
    status = it->status;
    faults.erase(it);
    return true;
  }
  return false;
}

}  // namespace kel::rt
