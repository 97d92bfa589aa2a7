/*
 * Keeps what tests arm in function-local static lists: counted or lasting failures matched by
 * operation and by unit or file name, names another file takes first, and one step for an
 * interrupt window. The layer asks fault_hit before each operation, take_name_if_armed before
 * making a file and at_interrupt_window at such a window, while disarm_faults empties all three.
 */
#include "platform/fault.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"

namespace kel::rt {
namespace {

struct ArmedFault {
  FaultOp op;
  i4 unit;
  int remaining;  // 0: every operation, until disarmed
  i4 status;
  std::string name;  // a file's name in place of the unit, when not empty
};

// A named fault matches by name: during an open, the name being opened; otherwise the name its
// unit was opened with, so a unit not connected never matches.
bool aims_at(const ArmedFault& f, i4 unit, std::string_view opening) {
  if (f.name.empty()) return f.unit == -1 || f.unit == unit;
  if (!opening.empty()) return opening == f.name;
  std::string name;
  return unit_name(unit, name) && name == f.name;
}

std::vector<ArmedFault>& armed() {
  static std::vector<ArmedFault> faults;
  return faults;
}

// Names another process takes, and what it writes there.
struct TakenName {
  std::string name;
  std::string content;
};
std::vector<TakenName>& taken_names() {
  static std::vector<TakenName> names;
  return names;
}

void (*interrupt_window_step)(std::string_view) = nullptr;

}  // namespace

void arm_fault(FaultOp op, i4 unit, int nth, i4 status) {
  // An nth below 1 counts as 1, the next operation, since a remaining of 0 marks a lasting fault.
  armed().push_back({op, unit, nth < 1 ? 1 : nth, status, {}});
}

void arm_file_fault(FaultOp op, std::string_view name, int nth, i4 status) {
  armed().push_back({op, -1, nth < 1 ? 1 : nth, status, std::string(name)});
}

void arm_lasting_file_fault(FaultOp op, std::string_view name, i4 status) {
  armed().push_back({op, -1, 0, status, std::string(name)});
}

void arm_name_taken(std::string_view name, std::string_view content) {
  taken_names().push_back({std::string(name), std::string(content)});
}

void arm_interrupt_window(void (*step)(std::string_view name)) { interrupt_window_step = step; }

void at_interrupt_window(std::string_view name) {
  if (interrupt_window_step == nullptr) return;
  // The step is cleared before it runs, so it acts once even if it reaches a window again itself.
  void (*const step)(std::string_view) = interrupt_window_step;
  interrupt_window_step = nullptr;
  step(name);
}

void disarm_faults() {
  armed().clear();
  taken_names().clear();
  interrupt_window_step = nullptr;
}

bool fault_hit(FaultOp op, i4 unit, i4& status, std::string_view opening) {
  auto& faults = armed();
  if (faults.empty()) return false;
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    if (it->op != op || !aims_at(*it, unit, opening)) continue;
    // A lasting fault stays armed and hits every time.
    if (it->remaining == 0) {
      status = it->status;
      return true;
    }
    // Each matching counted fault counts down in list order: with nth 3, the first two matching
    // calls take it from 3 to 1 and the third hits and removes it. Entries after one that hits are
    // not counted that call.
    if (--it->remaining > 0) continue;
    status = it->status;
    faults.erase(it);
    return true;
  }
  return false;
}

void take_name_if_armed(std::string_view name) {
  auto& names = taken_names();
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (it->name != name) continue;
    // With O_EXCL a file already at the name is left untouched and nothing is written; only the
    // first entry of that name is used, and it is dropped either way.
    const int fd = ::open(it->name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const ssize_t written = ::write(fd, it->content.data(), it->content.size());
      static_cast<void>(written);
      ::close(fd);
    }
    names.erase(it);
    return;
  }
}

}  // namespace kel::rt
