#include "platform/staged_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Whether a new file that takes the name replaces what it holds as the open
// of a new file would: nothing, a regular file, or a symbolic link to a
// regular file or to nothing (the link itself replaced). A name that no file
// can have, or one that leads to a folder, a device, a FIFO or a socket, is
// not.
bool replaceable(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISREG(st.st_mode)) return true;
  if (!S_ISLNK(st.st_mode)) return false;
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

bool still_made_file(const std::string& path, const Unit& u) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == u.dev && st.st_ino == u.ino;
}

// The hidden name of the number-th staged file of path, in the folder of path.
std::string hidden_name(const std::string& path, unsigned long number) {
  const std::size_t slash = path.rfind('/');
  std::string hidden = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  hidden += ".kl-" + std::to_string(::getpid()) + "-" + std::to_string(number) + "-";
  hidden += last_part(path);
  return hidden;
}

// Whether a file can have the hidden name: the path and its last part within
// the system's limits, where the given name's own are.
bool name_fits(const std::string& hidden) {
  if (hidden.size() >= PATH_MAX) return false;
  const long most = ::pathconf(folder_of(hidden).c_str(), _PC_NAME_MAX);
  return last_part(hidden).size() <= static_cast<std::size_t>(most > 0 ? most : NAME_MAX);
}

// The staged file takes its name: true when it did. A name that came to
// hold what a new file does not replace (a folder, a device, a FIFO, a
// socket, a link to one of them), or a rename that fails, leaves the file
// under its hidden name, which the unit then bears, kept should a signal end
// the run. Either way it is the run's file from now on.
bool take_name(Unit& u) {
  const bool taken = still_made_file(u.staged, u) && replaceable(u.name) &&
                     ::rename(u.staged.c_str(), u.name.c_str()) == 0;
  forget_interrupt_removal(u.dev, u.ino);
  if (!taken) u.name = u.staged;
  u.staged.clear();
  return taken;
}

}  // namespace

i4 make_staged(const std::string& path, StagedName& made, int& fd) {
  fd = -1;
  if (!folder_identity(path, made.folder_dev, made.folder_ino)) return ENOENT;
  for (int tries = 0; tries < 100; ++tries) {
    made.hidden = hidden_name(path, ++staging().made);
    if (!name_fits(made.hidden)) return ENAMETOOLONG;
    // Made and noted with the signals held off, so that none comes between.
    const InterruptsBlocked blocked;
    do {
      fd = ::open(made.hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errno;
    struct stat st;
    i4 status = kOk;
    if (::fstat(fd, &st) != 0) {
      status = errno;
    } else {
      at_interrupt_window(made.hidden);
      // A file that a signal would leave behind is not made.
      if (!note_interrupt_removal(made.hidden, st.st_dev, st.st_ino)) status = kNoInterruptNote;
    }
    if (status != kOk) {
      ::unlink(made.hidden.c_str());
      ::close(fd);
      fd = -1;
    }
    return status;
  }
  return kFileExists;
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
  detail::Staging& s = detail::staging();
  if (!s.on) return false;
  const std::string path(trimmed(name));
  dev_t dev = 0;
  ino_t ino = 0;
  if (!detail::folder_identity(path, dev, ino)) return false;
  if (staged_unit_named(path) >= 0) return true;
  return detail::replaceable(path) && detail::name_fits(detail::hidden_name(path, s.made + 1));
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
  // A link is followed as the open would follow it.
  if (const FileKind reached = reached_kind(path);
      kind == FileKind::Link && reached != FileKind::Regular && reached != FileKind::None)
    return kNotRegular;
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

void settle_staged_files(const std::function<void(i4 unit, std::string_view by)>& give_way,
                         const std::function<void(i4 unit, std::string_view name)>& not_named) {
  detail::Staging& s = detail::staging();
  s.on = false;
  const std::vector<i4> units = s.units;
  for (const i4 n : units) {
    detail::Unit* u = detail::staged_unit(n);
    if (u == nullptr) continue;
    std::string by;
    if (!staged_name_is_input(n, by)) {
      const std::string name = u->name;
      if (!detail::take_name(*u) && not_named) not_named(n, name);
      continue;
    }
    if (give_way) give_way(n, by);
    if (detail::staged_unit(n) != nullptr) close(n, true);
  }
  s.units.clear();
}

}  // namespace kel::rt
