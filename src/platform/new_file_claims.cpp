#include "platform/new_file_claims.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/fixed_text.h"
#include "platform/input_files.h"
#include "platform/interrupts.h"
#include "platform/status.h"
#include "platform/unit_io.h"

namespace kel::rt {
namespace {

struct Claim {
  std::string path;
  int fd;
  dev_t dev;
  ino_t ino;
};

// A run claims a few names at a time: a short list serves.
std::vector<Claim>& claims() {
  static std::vector<Claim> list;
  return list;
}

// Names whose claim was refused because the file could not be noted for the
// signal handler, each with the status its writing open fails with.
std::vector<std::pair<std::string, i4>>& refusals() {
  static std::vector<std::pair<std::string, i4>> list;
  return list;
}

std::vector<Claim>::iterator find_claim(std::string_view path) {
  auto& list = claims();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->path == path) return it;
  return list.end();
}

}  // namespace

i4 claim_new_file(std::string_view name) {
  const std::string path(trimmed(name));
  if (path.empty()) return ENOENT;
  detail::ensure_standard_units();
  i4 st = kOk;
  if (fault_hit(FaultOp::Open, -1, st, path)) return st;
  take_name_if_armed(path);
  // Made and noted with the signals held off, so that none comes between.
  const InterruptsBlocked blocked;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == EEXIST ? kFileExists : errno;
  struct stat sb;
  if (::fstat(fd, &sb) != 0) {
    // Made, but not known as this file: the name is let go again.
    st = errno;
    ::unlink(path.c_str());
    ::close(fd);
    return st;
  }
  at_interrupt_window(path);
  if (!note_interrupt_removal(path, sb.st_dev, sb.st_ino)) {
    // A file a signal would leave behind is not made: the name goes, and
    // the open that would have taken it fails.
    ::unlink(path.c_str());
    ::close(fd);
    refusals().emplace_back(path, kNoInterruptNote);
    return kNoInterruptNote;
  }
  detail::note_created(sb.st_dev, sb.st_ino);
  detail::note_written(sb.st_dev, sb.st_ino);
  claims().push_back({path, fd, sb.st_dev, sb.st_ino});
  return kOk;
}

bool is_claimed(std::string_view name) { return find_claim(trimmed(name)) != claims().end(); }

void drop_claims() {
  for (const Claim& c : claims()) {
    // The note goes first, as at every deletion (files.cpp: close), with
    // the signals held off until the file is gone.
    {
      const InterruptsBlocked blocked;
      forget_interrupt_removal(c.dev, c.ino);
      at_interrupt_window(c.path);
      struct stat st;
      if (::lstat(c.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == c.dev && st.st_ino == c.ino &&
          ::unlink(c.path.c_str()) == 0)
        detail::note_deleted(c.dev, c.ino);
    }
    ::close(c.fd);
  }
  claims().clear();
  refusals().clear();
}

namespace detail {

int take_claim(const std::string& path) {
  const auto it = find_claim(path);
  if (it == claims().end()) return -1;
  const int fd = it->fd;
  claims().erase(it);
  return fd;
}

i4 claim_refusal(const std::string& path) {
  auto& list = refusals();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->first == path) {
      const i4 status = it->second;
      list.erase(it);
      return status;
    }
  return kOk;
}

}  // namespace detail
}  // namespace kel::rt
