#include "platform/staged_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/fixed_text.h"
#include "platform/input_files.h"
#include "platform/interrupts.h"
#include "platform/status.h"
#include "platform/unit_io.h"

namespace kel::rt {
namespace detail {
namespace {

// The links followed from a name to the name of a staged file, at most.
constexpr int kLinkHops = 40;

struct Staging {
  bool on = false;
  std::vector<i4> units;   // the units of staged files, in the order the files were made
  unsigned long made = 0;  // hidden names given so far
};

Staging& staging() {
  static Staging s;
  return s;
}

// The folder part of path ("." when it has none) and its last part.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view last_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The identity of the folder that holds the entry path names; false when
// path names no entry of a folder.
bool folder_identity(const std::string& path, dev_t& dev, ino_t& ino) {
  const std::string_view part = last_part(path);
  if (part.empty() || part == "." || part == "..") return false;
  struct stat st;
  if (::stat(folder_of(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  dev = st.st_dev;
  ino = st.st_ino;
  return true;
}

// The unit's entry, when it holds a staged file.
Unit* staged_unit(i4 unit) {
  i4 st = kOk;
  Unit* u = find_unit(unit, st);
  return u != nullptr && !u->staged.empty() ? u : nullptr;
}

// The kind of what the name itself holds now (a staged file not counted).
FileKind kind_at(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return FileKind::None;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  return S_ISLNK(st.st_mode) ? FileKind::Link : FileKind::Other;
}

bool still_made_file(const std::string& path, const Unit& u) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == u.dev && st.st_ino == u.ino;
}

// The staged file takes its name; a name that came to hold something else
// than a regular file, a link or nothing is not replaced, and the file stays
// under its hidden name. Either way it is the run's file from now on.
void take_name(Unit& u) {
  const FileKind there = kind_at(u.name);
  const bool replaceable = there == FileKind::None || there == FileKind::Regular || there == FileKind::Link;
  if (still_made_file(u.staged, u) && replaceable) ::rename(u.staged.c_str(), u.name.c_str());
  forget_interrupt_removal(u.dev, u.ino);
  u.staged.clear();
}

}  // namespace

int make_staged(const std::string& path, StagedName& made) {
  if (!folder_identity(path, made.folder_dev, made.folder_ino)) {
    errno = ENOENT;
    return -1;
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string_view part = last_part(path);
  for (int tries = 0; tries < 100; ++tries) {
    std::string hidden = ".kl-" + std::to_string(::getpid()) + "-" + std::to_string(++staging().made) + "-";
    hidden += part.substr(0, NAME_MAX - std::min<std::size_t>(hidden.size(), NAME_MAX));
    made.hidden = folder + hidden;
    // Made and noted with the signals held off, so that none comes between.
    const InterruptsBlocked blocked;
    int fd;
    do {
      fd = ::open(made.hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EEXIST) continue;
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
      at_interrupt_window(made.hidden);
      note_interrupt_removal(made.hidden, st.st_dev, st.st_ino);
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

void note_staged(i4 unit) {
  std::vector<i4>& units = staging().units;
  std::erase(units, unit);
  units.push_back(unit);
}

void drop_staged(Unit& u) {
  if (still_made_file(u.staged, u)) ::unlink(u.staged.c_str());
  forget_interrupt_removal(u.dev, u.ino);
  note_deleted(u.dev, u.ino);
  u.staged.clear();
}

}  // namespace detail

void stage_new_files(bool on) { detail::staging().on = on; }

void reset_staging() { detail::staging() = detail::Staging(); }

bool stages(std::string_view name) {
  if (!detail::staging().on) return false;
  dev_t dev = 0;
  ino_t ino = 0;
  if (!detail::folder_identity(std::string(trimmed(name)), dev, ino)) return false;
  const FileKind kind = file_kind(name);
  return kind == FileKind::None || kind == FileKind::Regular || kind == FileKind::Link;
}

i4 staged_unit_named(std::string_view name) {
  const std::vector<i4>& units = detail::staging().units;
  std::string path(trimmed(name));
  if (units.empty() || path.empty()) return -1;
  // Each step of a chain of symbolic links is a name of the file it ends in.
  for (int hop = 0; hop < detail::kLinkHops; ++hop) {
    dev_t dev = 0;
    ino_t ino = 0;
    if (!detail::folder_identity(path, dev, ino)) return -1;
    for (const i4 n : units) {
      const detail::Unit* u = detail::staged_unit(n);
      if (u != nullptr && u->folder_dev == dev && u->folder_ino == ino &&
          detail::last_part(u->name) == detail::last_part(path))
        return n;
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return -1;
    char target[PATH_MAX];
    const ssize_t got = ::readlink(path.c_str(), target, sizeof target);
    if (got <= 0 || static_cast<std::size_t>(got) >= sizeof target) return -1;
    const std::string to(target, static_cast<std::size_t>(got));
    path = to.front() == '/' ? to : detail::folder_of(path) + "/" + to;
  }
  return -1;
}

bool staged_name_is_input(i4 unit, std::string& by) {
  const detail::Unit* u = detail::staged_unit(unit);
  if (u == nullptr) return false;
  std::string logical;
  if (input_file_status(u->name, logical) != kOk) {
    by = u->name;
    return true;
  }
  return detail::named_input([&](std::string_view name) { return staged_unit_named(name) == unit; }, by);
}

i4 replace_status(std::string_view name) {
  const std::string path(trimmed(name));
  const FileKind kind = file_kind(path);
  if (kind == FileKind::None) return kOk;
  if (kind != FileKind::Regular && kind != FileKind::Link) return kNotRegular;
  // As an open of a regular file for writing would find it, and the
  // removal of a link.
  if (kind == FileKind::Regular && unit_of_file(path) >= 0) return kAlreadyConnected;
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (const i4 input = detail::input_status(path, exists, exists ? st.st_dev : 0, exists ? st.st_ino : 0);
      input != kOk)
    return input;
  if (kind == FileKind::Regular && exists && ::access(path.c_str(), R_OK | W_OK) != 0) return errno;
  if (::access(detail::folder_of(path).c_str(), W_OK | X_OK) != 0) return errno;
  return kOk;
}

void settle_staged_files(const std::function<void(i4 unit, std::string_view by)>& give_way) {
  detail::Staging& s = detail::staging();
  s.on = false;
  const std::vector<i4> units = s.units;
  for (const i4 n : units) {
    detail::Unit* u = detail::staged_unit(n);
    if (u == nullptr) continue;
    std::string by;
    if (!staged_name_is_input(n, by)) {
      detail::take_name(*u);
      continue;
    }
    if (give_way) give_way(n, by);
    if (detail::staged_unit(n) != nullptr) close(n, true);
  }
  s.units.clear();
}

}  // namespace kel::rt
