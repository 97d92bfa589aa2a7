#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <utility>

#include "platform/fault.h"
#include "platform/fixed_text.h"
#include "platform/input_files.h"
#include "platform/interrupts.h"
#include "platform/new_file_claims.h"
#include "platform/staged_files.h"
#include "platform/status.h"
#include "platform/unit_io.h"

namespace kel::rt {
namespace detail {
namespace {

std::array<Unit, kMaxUnit + 1>& table() {
  static std::array<Unit, kMaxUnit + 1> units;
  return units;
}

bool is_standard_unit(i4 unit) { return unit == kStdErr || unit == kStdIn || unit == kStdOut; }

int standard_fd(i4 unit) { return unit == kStdIn ? 0 : unit == kStdOut ? 1 : 2; }

std::string_view standard_name(i4 unit) {
  return unit == kStdIn ? "stdin" : unit == kStdOut ? "stdout" : "stderr";
}

// The terminal's redirection for tests: descriptors that replace 0 and 1.
struct Redirect {
  int in = -1;
  int out = -1;
  std::string in_name, out_name;
};
Redirect& redirect() {
  static Redirect r;
  return r;
}

void connect_standard(i4 unit) {
  Unit& u = table()[static_cast<std::size_t>(unit)];
  u = Unit();
  u.connected = true;
  u.preconnected = true;
  u.in_order = true;
  u.fd = standard_fd(unit);
  u.name = std::string(standard_name(unit));
  u.options.form = Form::Formatted;
  u.options.action = unit == kStdIn ? Action::Read : Action::ReadWrite;
  const Redirect& r = redirect();
  if (unit == kStdIn && r.in >= 0) {
    u.fd = r.in;
    u.name = r.in_name;
  } else if (unit == kStdOut && r.out >= 0) {
    u.fd = r.out;
    u.name = r.out_name;
  }
  // A user at a terminal sees each line as it comes.
  u.line_out = unit == kStdOut && ::isatty(u.fd) == 1;
}

// Writes out what every unit holds, keeping the units connected.
void flush_all() {
  for (Unit& u : table()) {
    if (u.connected && u.mode == Unit::Mode::Writing) flush_buffer(u);
  }
}

// A standard descriptor that the process was started without would go to the
// first file opened, and the terminal's lines with it. Each such descriptor
// gets the reading end of a pipe whose writing end is closed: a read meets
// the end of the input at once, and a write fails as on a closed descriptor.
void hold_closed_standard_descriptors() {
  bool closed[3] = {};
  bool any = false;
  for (int fd = 0; fd < 3; ++fd) {
    closed[fd] = ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
    any = any || closed[fd];
  }
  int ends[2];
  if (!any || ::pipe(ends) != 0) return;
  // An end that took a closed standard descriptor is replaced below, or is
  // the reading end itself.
  for (int fd = 0; fd < 3; ++fd)
    if (closed[fd] && fd != ends[0]) ::dup2(ends[0], fd);
  if (ends[1] > 2) ::close(ends[1]);
  if (ends[0] > 2) ::close(ends[0]);
}

}  // namespace

void ensure_standard_units() {
  static bool done = false;
  if (done) return;
  done = true;
  hold_closed_standard_descriptors();
  table();
  for (i4 unit : {kStdErr, kStdIn, kStdOut}) connect_standard(unit);
  note_standard_input();
  // Nothing buffered is lost when main() returns, and a child process does
  // not inherit bytes that its parent will write too.
  std::atexit(flush_all);
  ::pthread_atfork(flush_all, nullptr, nullptr);
}

namespace {

// Whole-buffer system calls, repeated over interruptions and short transfers.
i4 sys_read(const Unit& u, std::int64_t off, std::byte* dst, std::size_t n, std::size_t& got, bool once) {
  got = 0;
  if (u.through) return kOk;  // written through: what went out is not there to read
  while (got < n) {
    const ssize_t r = u.in_order ? ::read(u.fd, dst + got, n - got)
                                 : ::pread(u.fd, dst + got, n - got, static_cast<off_t>(off + static_cast<std::int64_t>(got)));
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
    if (once) break;  // a terminal gives one line at a time: take what is there
  }
  return kOk;
}

i4 sys_write(const Unit& u, std::int64_t off, const std::byte* src, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = u.in_order ? ::write(u.fd, src + done, n - done)
                                 : ::pwrite(u.fd, src + done, n - done, static_cast<off_t>(off + static_cast<std::int64_t>(done)));
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (r == 0) return EIO;
    done += static_cast<std::size_t>(r);
  }
  return kOk;
}

// Block buffers given up and not yet taken again.
struct SpareBlocks {
  static constexpr std::size_t kKept = 4;
  std::array<std::byte*, kKept> block{};
  std::size_t count = 0;
};
constinit SpareBlocks g_spare_blocks;

// The unit's block buffer; kNoMemory when it cannot be had.
i4 ensure_buffer(Unit& u) {
  if (u.buf != nullptr) return kOk;
  if (i4 st = kOk; fault_hit(FaultOp::Buffer, static_cast<i4>(&u - table().data()), st)) return st;
  SpareBlocks& s = g_spare_blocks;
  u.buf.reset(s.count > 0 ? s.block[--s.count] : new (std::nothrow) std::byte[kBlock]);
  return u.buf == nullptr ? kNoMemory : kOk;
}

// Fills the buffer from off on, keeping the bytes from off that it already holds.
i4 refill(Unit& u, std::int64_t off, std::size_t want) {
  if (const i4 st = ensure_buffer(u); st != kOk) return st;
  std::size_t keep = 0;
  if (u.mode == Unit::Mode::Reading && off >= u.base && off < u.base + static_cast<std::int64_t>(u.len)) {
    const std::size_t from = static_cast<std::size_t>(off - u.base);
    keep = u.len - from;
    if (from > 0) std::memmove(u.buf.get(), u.buf.get() + from, keep);
  }
  u.mode = Unit::Mode::Reading;
  u.base = off;
  u.len = keep;
  // Records taken by number are seldom neighbours: read less ahead for them.
  std::size_t ahead = u.options.access == Access::Direct ? std::max(want, kBlock / 8) : kBlock;
  if (u.read_ahead > 0) ahead = std::min(ahead, std::max(want, u.read_ahead));
  while (u.len < want) {
    std::size_t got = 0;
    const i4 st = sys_read(u, off + static_cast<std::int64_t>(u.len), u.buf.get() + u.len, ahead - std::min(ahead, u.len), got, u.in_order);
    if (st != kOk) return st;
    if (got == 0) break;
    u.len += got;
  }
  return kOk;
}

}  // namespace

void BlockRelease::operator()(std::byte* block) const noexcept {
  SpareBlocks& s = g_spare_blocks;
  if (s.count < SpareBlocks::kKept) {
    s.block[s.count++] = block;
  } else {
    delete[] block;
  }
}

Unit* find_unit(i4 unit, i4& status) {
  if (unit < 0 || unit > kMaxUnit) {
    status = kBadUnit;
    return nullptr;
  }
  ensure_standard_units();
  Unit& u = table()[static_cast<std::size_t>(unit)];
  if (!u.connected) {
    status = kNotConnected;
    return nullptr;
  }
  status = kOk;
  return &u;
}

namespace {

// Milliseconds of a monotonic clock whose resolution is a few milliseconds,
// read without a system call.
std::int64_t coarse_milliseconds() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return std::int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// Writes out what the unit holds; the status of a failure kept from an
// unasked write-out comes first.
i4 flush_with_kept(Unit& u) {
  const i4 kept = std::exchange(u.unreported, kOk);
  const i4 st = flush_buffer(u);
  return kept != kOk ? kept : st;
}

}  // namespace

i4 flush_buffer(Unit& u) {
  i4 st = kOk;
  if (u.mode == Unit::Mode::Writing && u.len > 0) {
    st = sys_write(u, u.base, u.buf.get(), u.len);
    u.written_out_at = coarse_milliseconds();
  }
  u.mode = Unit::Mode::Idle;
  u.len = 0;
  return st;
}

void write_out_unasked(Unit& u) {
  if (u.mode != Unit::Mode::Writing || u.len == 0) return;
  const i4 st = flush_buffer(u);
  if (st != kOk && u.unreported == kOk) u.unreported = st;
}

i4 readable(Unit& u, std::int64_t off, std::size_t want, std::span<const std::byte>& out) {
  out = {};
  if (u.mode == Unit::Mode::Writing) {
    if (const i4 st = flush_buffer(u); st != kOk) return st;
  }
  if (want == 0) want = 1;
  if (want > kBlock) want = kBlock;
  const std::int64_t end = u.base + static_cast<std::int64_t>(u.len);
  const bool inside = u.mode == Unit::Mode::Reading && off >= u.base && off < end;
  if (!inside || static_cast<std::size_t>(end - off) < want) {
    if (const i4 st = refill(u, off, want); st != kOk) return st;
  }
  const std::size_t from = static_cast<std::size_t>(off - u.base);
  if (u.mode == Unit::Mode::Reading && off >= u.base && from < u.len) out = {u.buf.get() + from, u.len - from};
  return kOk;
}

i4 read_at(Unit& u, std::int64_t off, void* dst, std::size_t n, std::size_t& got) {
  auto* out = static_cast<std::byte*>(dst);
  got = 0;
  while (got < n) {
    const std::size_t left = n - got;
    const std::int64_t at = off + static_cast<std::int64_t>(got);
    const bool buffered = u.mode == Unit::Mode::Reading && at >= u.base && at < u.base + static_cast<std::int64_t>(u.len);
    if (!buffered && left >= kBlock && !u.in_order) {
      // A large piece goes straight to its destination.
      if (const i4 st = flush_buffer(u); st != kOk) return st;
      std::size_t direct = 0;
      if (const i4 st = sys_read(u, at, out + got, left, direct, false); st != kOk) return st;
      got += direct;
      return kOk;
    }
    std::span<const std::byte> have;
    if (const i4 st = readable(u, at, 1, have); st != kOk) return st;
    if (have.empty()) return kOk;
    const std::size_t take = std::min(left, have.size());
    std::memcpy(out + got, have.data(), take);
    got += take;
  }
  return kOk;
}

i4 write_at(Unit& u, std::int64_t off, const void* src, std::size_t n) {
  const auto* in = static_cast<const std::byte*>(src);
  if (u.mode == Unit::Mode::Reading) {
    u.mode = Unit::Mode::Idle;
    u.len = 0;
  }
  const bool follows = u.mode == Unit::Mode::Writing && off == u.base + static_cast<std::int64_t>(u.len);
  if (!follows || u.len + n > kBlock) {
    if (const i4 st = flush_buffer(u); st != kOk) return st;
  }
  if (n >= kBlock) {
    if (const i4 st = sys_write(u, off, in, n); st != kOk) return st;
  } else if (n > 0) {
    if (const i4 st = ensure_buffer(u); st != kOk) return st;
    if (u.mode != Unit::Mode::Writing) {
      u.mode = Unit::Mode::Writing;
      u.base = off;
      u.len = 0;
    }
    std::memcpy(u.buf.get() + u.len, in, n);
    u.len += n;
  }
  u.size = std::max(u.size, off + static_cast<std::int64_t>(n));
  return kOk;
}

i4 truncate_at(Unit& u, std::int64_t off) {
  if (u.in_order) return kOk;
  if (const i4 st = flush_with_kept(u); st != kOk) return st;
  while (::ftruncate(u.fd, static_cast<off_t>(off)) != 0) {
    if (errno != EINTR) return errno;
  }
  u.size = off;
  forget_heads_from(u, off);
  return kOk;
}

i4 prepare_sequential_write(Unit& u) {
  if (u.options.action == Action::Read) return kWrongAccess;
  if (u.open_line && u.pos == u.size) {
    // The last line read had no line feed: end it before the next one.
    u.open_line = false;
    const char lf = '\n';
    if (const i4 st = write_at(u, u.pos, &lf, 1); st != kOk) return st;
    ++u.pos;
  }
  u.open_line = false;
  u.at_eof = false;
  if (!u.in_order && u.pos < u.size) return truncate_at(u, u.pos);
  return kOk;
}

namespace {

// Writes out what standard output holds, other than the unit u; a failure
// waits for standard output's next flush.
void standard_output_out(const Unit& u) {
  i4 st = kOk;
  Unit* out = find_unit(kStdOut, st);
  if (out != nullptr && out != &u) write_out_unasked(*out);
}

}  // namespace

void before_read(const Unit& u) {
  if (u.preconnected) standard_output_out(u);
}

i4 after_write(Unit& u) {
  if (u.line_out) {
    write_out_unasked(u);
    return kOk;
  }
  if (!u.preconnected || u.fd != 2) return kOk;
  // Standard error goes out at once, after what standard output holds, so
  // that both keep their order on a shared terminal or file.
  standard_output_out(u);
  return flush_buffer(u);
}

namespace {

FileKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISLNK(mode)) return FileKind::Link;
  if (S_ISCHR(mode)) return FileKind::Device;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  return FileKind::Other;
}

// Whether the name itself is still the regular file of that identity (of
// the unit), looked at while a descriptor holds the file, so that its
// identity cannot pass to another file: a file or a symbolic link that took
// the name meanwhile, a device or a FIFO is not.
bool names_file(const std::string& path, dev_t dev, ino_t ino) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_dev == dev && st.st_ino == ino;
}

bool names_unit_file(const Unit& u) { return names_file(u.name, u.dev, u.ino); }

bool identity(std::string_view name, dev_t& dev, ino_t& ino) {
  struct stat st;
  if (::stat(std::string(trimmed(name)).c_str(), &st) != 0) return false;
  dev = st.st_dev;
  ino = st.st_ino;
  return true;
}

// The unit (other than skip) connected to the file with that identity, or -1.
i4 unit_with_identity(dev_t dev, ino_t ino, i4 skip) {
  ensure_standard_units();
  for (i4 n = 0; n <= kMaxUnit; ++n) {
    const Unit& u = table()[static_cast<std::size_t>(n)];
    if (n == skip || !u.connected || u.preconnected) continue;
    if (u.dev == dev && u.ino == ino) return n;
  }
  return -1;
}

i4 disconnect(i4 unit, Unit& u, bool remove) {
  i4 st = flush_with_kept(u);
  if (u.preconnected) return st;
  // The name goes before the descriptor, which keeps the file's inode from
  // a file made at that name in between; anything else there is kept. No
  // test can make this order fail: that a file made in between gets the
  // inode just freed cannot be forced from one thread. A staged file that
  // has not taken its name is dropped, whatever remove says.
  if (!u.staged.empty()) {
    drop_staged(u);
  } else if (remove) {
    // The signal handler's note goes first, also when another file took the
    // name: once the file is gone its inode may pass to a file made there.
    // The signals wait until the file is gone.
    const InterruptsBlocked blocked;
    forget_interrupt_removal(u.dev, u.ino);
    at_interrupt_window(u.name);
    if (names_unit_file(u) && ::unlink(u.name.c_str()) != 0 && st == kOk) st = errno;
  }
  if (::close(u.fd) != 0 && st == kOk) st = errno;
  if (is_standard_unit(unit)) {
    connect_standard(unit);
  } else {
    u = Unit();
  }
  return st;
}

// The kind of file a writing open of path would write: the name's own kind,
// or its target's when it is a symbolic link (None when there is none).
FileKind written_kind(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return FileKind::None;
  return kind_of(st.st_mode);
}

int open_flags(const OpenOptions& o, i4& status) {
  status = kOk;
  int flags = O_CLOEXEC;
  flags |= o.action == Action::Read ? O_RDONLY : O_RDWR;
  switch (o.status) {
    case OpenStatus::Old:
      break;
    case OpenStatus::New:
      flags |= O_CREAT | O_EXCL;
      break;
    case OpenStatus::Unknown:
      flags |= O_CREAT;
      break;
    case OpenStatus::Replace:
      flags |= O_CREAT | O_TRUNC;
      break;
  }
  if (o.action == Action::Read && (o.status == OpenStatus::New || o.status == OpenStatus::Replace)) status = kWrongAccess;
  if (o.access == Access::Direct && o.recl <= 0) status = kWrongAccess;
  return flags;
}

}  // namespace
}  // namespace detail

using detail::Unit;

i4 open(i4 unit, std::string_view name, const OpenOptions& options) {
  if (unit < 0 || unit > kMaxUnit) return kBadUnit;
  detail::ensure_standard_units();
  i4 st = kOk;
  const std::string path(trimmed(name));
  if (fault_hit(FaultOp::Open, unit, st, path)) return st;
  const int flags = detail::open_flags(options, st);
  if (st != kOk) return st;
  if (path.empty()) return ENOENT;
  const bool writes = options.action != Action::Read || options.status == OpenStatus::Replace;
  // A name the run claimed for a new file: a writing open takes the file
  // made at the claim (below), which is already there.
  const bool claimed = writes && is_claimed(path);
  if (const i4 refused = writes ? detail::claim_refusal(path) : kOk; refused != kOk) return refused;
  if (!claimed && (flags & O_CREAT) != 0) take_name_if_armed(path);

  dev_t dev = 0;
  ino_t ino = 0;
  const bool exists = detail::identity(path, dev, ino);
  if (exists && detail::unit_with_identity(dev, ino, unit) >= 0) return kAlreadyConnected;
  if (const i4 staged = staged_unit_named(path); staged >= 0 && staged != unit) return kAlreadyConnected;
  if (const i4 input = writes ? detail::input_status(path, exists, dev, ino) : kOk; input != kOk) return input;
  // Made under a hidden name: what the name holds stays as it is.
  const bool staging = options.staged && options.status == OpenStatus::New && writes && stages(path);
  // A writing open never replaces or writes into what is not a regular
  // file, unless the caller writes through that kind of file as it is.
  const FileKind kind = exists && writes && !staging ? detail::written_kind(path) : FileKind::Regular;
  const bool through = kind != FileKind::Regular && kind != FileKind::None;
  if (through && !writes_through(kind, options.through)) return kNotRegular;
  if (options.status == OpenStatus::Old && !exists) return kNoFile;
  if (options.status == OpenStatus::New && exists && !staging && !claimed) return kFileExists;

  Unit& u = detail::table()[static_cast<std::size_t>(unit)];
  // A unit still connected is closed first; a failure of that close belongs to the old file.
  if (u.connected) detail::disconnect(unit, u, false);

  // A work file that this open makes is made and noted for the signal
  // handler with the signals blocked, so that none comes in between.
  const bool noted = options.work && options.status == OpenStatus::New && !staging && !claimed;
  std::optional<InterruptsBlocked> blocked;
  if (noted) blocked.emplace();
  // Written through as a shell would: for writing only, neither made nor cut
  // (a FIFO's open waits for its reader).
  const int open_flags = through ? O_WRONLY | O_NOCTTY | O_CLOEXEC : flags;
  detail::StagedName made;
  int fd = -1;
  if (staging) {
    if (const i4 made_status = detail::make_staged(path, made, fd); made_status != kOk) return made_status;
  } else if (claimed) {
    // A claimed name's file is the one the claim made, whatever the name holds now.
    fd = detail::take_claim(path);
  } else {
    while (fd < 0) {
      fd = ::open(path.c_str(), open_flags, 0644);
      if (fd < 0 && errno != EINTR) return errno == EEXIST ? kFileExists : errno;
    }
  }
  struct stat sb;
  const bool stated = ::fstat(fd, &sb) == 0;
  // What was opened is checked again: the name may have changed meanwhile.
  const bool refused =
      stated && writes && !S_ISREG(sb.st_mode) && !writes_through(detail::kind_of(sb.st_mode), options.through);
  if (!stated || S_ISDIR(sb.st_mode) || refused) {
    const i4 err = !stated ? errno : refused ? kNotRegular : EISDIR;
    if (staging) ::unlink(made.hidden.c_str());
    ::close(fd);
    return err;
  }
  if (noted) {
    at_interrupt_window(path);
    if (!note_interrupt_removal(path, sb.st_dev, sb.st_ino)) {
      // A work file that a signal could leave behind is not made.
      if (detail::names_file(path, sb.st_dev, sb.st_ino)) ::unlink(path.c_str());
      ::close(fd);
      return kNoInterruptNote;
    }
    blocked.reset();
  }
  u = Unit();
  u.connected = true;
  u.fd = fd;
  u.name = path;
  u.options = options;
  u.dev = sb.st_dev;
  u.ino = sb.st_ino;
  if (staging) {
    u.staged = made.hidden;
    u.folder_dev = made.folder_dev;
    u.folder_ino = made.folder_ino;
    detail::note_staged(unit);
  }
  u.size = S_ISREG(sb.st_mode) ? static_cast<std::int64_t>(sb.st_size) : 0;
  u.in_order = !S_ISREG(sb.st_mode);  // pipes and devices are taken in order
  u.through = writes && !S_ISREG(sb.st_mode);
  if (S_ISREG(sb.st_mode)) {
    if (exists && !writes) detail::note_read(sb.st_dev, sb.st_ino);
    else detail::note_written(sb.st_dev, sb.st_ino);
    if (!exists || staging) detail::note_created(sb.st_dev, sb.st_ino);
  }
  return kOk;
}

i4 close(i4 unit, bool remove) {
  i4 st = kOk;
  Unit* u = detail::find_unit(unit, st);
  if (u == nullptr) return st == kNotConnected ? kOk : st;
  i4 injected = kOk;
  if (fault_hit(FaultOp::Close, unit, injected)) {
    // The file is let go but kept, as after any failed close.
    detail::disconnect(unit, *u, false);
    return injected;
  }
  remove = remove && !u->preconnected;
  const dev_t dev = u->dev;
  const ino_t ino = u->ino;
  // A staged file is the run's own, whatever its name names.
  const bool checked = remove && u->staged.empty();
  if (const i4 input = checked ? detail::input_status(u->name, true, dev, ino) : kOk; input != kOk) {
    // An input of the run is let go but never deleted.
    detail::disconnect(unit, *u, false);
    return input;
  }
  st = detail::disconnect(unit, *u, remove);
  if (remove && st == kOk) detail::note_deleted(dev, ino);
  return st;
}

namespace {

// Cuts the file open on fd back to its first end bytes when it is longer
// (never makes it longer: bytes that were never written stay unwritten).
void cut_back(int fd, std::int64_t end) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size <= end) return;
  while (::ftruncate(fd, static_cast<off_t>(end)) != 0 && errno == EINTR) {
  }
}

}  // namespace

i4 close_whole_or_cut(i4 unit, std::int64_t end, bool whole) {
  i4 st = kOk;
  Unit* u = detail::find_unit(unit, st);
  if (u == nullptr) return st == kNotConnected ? kOk : st;
  if (u->in_order || end < 0) return close(unit);
  if (!whole) {
    // What the unit holds from end on is never written.
    if (u->mode == Unit::Mode::Writing)
      u->len = u->base >= end ? 0 : std::min(u->len, static_cast<std::size_t>(end - u->base));
    cut_back(u->fd, end);
  }
  // A second descriptor keeps the file for the cut after a failed close.
  const int held = ::fcntl(u->fd, F_DUPFD_CLOEXEC, 0);
  st = close(unit);
  if (held >= 0) {
    if (st != kOk) cut_back(held, end);
    ::close(held);
  }
  return st;
}

i4 rewind(i4 unit) {
  i4 st = kOk;
  Unit* u = detail::find_unit(unit, st);
  if (u == nullptr) return st;
  if (fault_hit(FaultOp::Rewind, unit, st)) return st;
  if (u->preconnected || u->through) {
    u->at_eof = false;
    return detail::flush_with_kept(*u);
  }
  if (u->in_order) return ESPIPE;
  st = detail::flush_with_kept(*u);
  u->pos = 0;
  u->at_eof = false;
  u->open_line = false;
  return st;
}

i4 endfile(i4 unit) {
  i4 st = kOk;
  Unit* u = detail::find_unit(unit, st);
  if (u == nullptr) return st;
  if (fault_hit(FaultOp::Endfile, unit, st)) return st;
  if (u->options.action == Action::Read || u->options.access == Access::Direct) return kWrongAccess;
  if (u->in_order) return detail::flush_with_kept(*u);
  u->at_eof = false;
  u->open_line = false;
  return detail::truncate_at(*u, u->pos);
}

i4 flush(i4 unit) {
  i4 st = kOk;
  Unit* u = detail::find_unit(unit, st);
  if (u == nullptr) return st;
  if (fault_hit(FaultOp::Flush, unit, st)) return st;
  // A unit that is reading keeps what it has read ahead.
  if (u->mode != Unit::Mode::Writing) return std::exchange(u->unreported, kOk);
  return detail::flush_with_kept(*u);
}

void write_out(i4 unit) {
  i4 st = kOk;
  if (Unit* u = detail::find_unit(unit, st); u != nullptr) detail::write_out_unasked(*u);
}

void write_out_when_due(i4 unit) {
  i4 st = kOk;
  Unit* u = detail::find_unit(unit, st);
  if (u == nullptr || u->mode != Unit::Mode::Writing || u->len == 0) return;
  if (detail::coarse_milliseconds() - u->written_out_at >= 1000) detail::write_out_unasked(*u);
}

void close_all() {
  detail::ensure_standard_units();
  settle_staged_files({});
  for (i4 n = 0; n <= kMaxUnit; ++n) {
    Unit& u = detail::table()[static_cast<std::size_t>(n)];
    if (u.connected) detail::disconnect(n, u, false);
  }
  drop_claims();
}

void keep_on_interrupt(i4 unit) {
  i4 st = kOk;
  const Unit* u = detail::find_unit(unit, st);
  if (u != nullptr && !u->preconnected) forget_interrupt_removal(u->dev, u->ino);
}

bool remove_on_interrupt(i4 unit) {
  i4 st = kOk;
  const Unit* u = detail::find_unit(unit, st);
  return u != nullptr && !u->preconnected && u->staged.empty() && detail::names_unit_file(*u) &&
         note_interrupt_removal(u->name, u->dev, u->ino);
}

bool is_connected(i4 unit) {
  i4 st = kOk;
  return detail::find_unit(unit, st) != nullptr;
}

bool unit_name(i4 unit, std::string& name) {
  i4 st = kOk;
  const Unit* u = detail::find_unit(unit, st);
  if (u == nullptr) return false;
  name = u->name;
  return true;
}

bool file_exists(std::string_view name) {
  struct stat st;
  const std::string path(trimmed(name));
  if (staged_unit_named(path) >= 0) return true;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

i4 unit_of_file(std::string_view name) {
  if (const i4 staged = staged_unit_named(name); staged >= 0) return staged;
  dev_t dev = 0;
  ino_t ino = 0;
  if (!detail::identity(name, dev, ino)) return -1;
  return detail::unit_with_identity(dev, ino, -1);
}

bool same_file(std::string_view a, std::string_view b) {
  const i4 staged_a = staged_unit_named(a);
  const i4 staged_b = staged_unit_named(b);
  if (staged_a >= 0 || staged_b >= 0) return staged_a == staged_b;
  dev_t da = 0, db = 0;
  ino_t ia = 0, ib = 0;
  return detail::identity(a, da, ia) && detail::identity(b, db, ib) && da == db && ia == ib;
}

FileKind file_kind(std::string_view name) {
  struct stat st;
  const std::string path(trimmed(name));
  if (staged_unit_named(path) >= 0) return FileKind::Regular;
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return FileKind::None;
  return detail::kind_of(st.st_mode);
}

FileKind reached_kind(std::string_view name) {
  const std::string path(trimmed(name));
  if (staged_unit_named(path) >= 0) return FileKind::Regular;
  return path.empty() ? FileKind::None : detail::written_kind(path);
}

bool writes_through(FileKind kind, Through through) {
  if (kind == FileKind::Device) return through != Through::None;
  if (kind == FileKind::Fifo) return through == Through::DeviceOrFifo;
  return false;
}

i4 remove_file(std::string_view name) {
  const std::string path(trimmed(name));
  if (path.empty()) return ENOENT;
  if (const i4 staged = staged_unit_named(path); staged >= 0) {
    detail::drop_staged(detail::table()[static_cast<std::size_t>(staged)]);
    return kOk;
  }
  struct stat own;
  const bool named = ::lstat(path.c_str(), &own) == 0;
  const FileKind kind = named ? detail::kind_of(own.st_mode) : FileKind::None;
  if (kind != FileKind::None && kind != FileKind::Regular && kind != FileKind::Link) return kNotRegular;
  dev_t dev = 0;
  ino_t ino = 0;
  const bool exists = detail::identity(path, dev, ino);
  if (const i4 input = detail::input_status(path, exists, dev, ino); input != kOk) return input;
  // A regular file goes only when the name holds one the run made or
  // wrote, not one that took the name since; a symbolic link itself may.
  if (kind == FileKind::Regular && !detail::made_by_run(own.st_dev, own.st_ino)) return kNotMade;
  const InterruptsBlocked blocked;
  forget_interrupt_removal(own.st_dev, own.st_ino);
  at_interrupt_window(path);
  if (::unlink(path.c_str()) != 0) return errno;
  if (exists) detail::note_deleted(dev, ino);
  return kOk;
}

std::int64_t unit_file_size(i4 unit) {
  i4 st = kOk;
  const Unit* u = detail::find_unit(unit, st);
  if (u == nullptr || u->in_order) return -1;
  return u->size;
}

bool at_first_record(i4 unit) {
  i4 st = kOk;
  const Unit* u = detail::find_unit(unit, st);
  return u != nullptr && !u->in_order && u->pos == 0;
}

void redirect_terminal(std::string_view input_path, std::string_view output_path) {
  detail::ensure_standard_units();
  auto& r = detail::redirect();
  auto& units = detail::table();
  detail::flush_buffer(units[kStdOut]);
  if (r.in >= 0) ::close(r.in);
  if (r.out >= 0) ::close(r.out);
  r = detail::Redirect();
  if (!input_path.empty()) {
    r.in = ::open(std::string(input_path).c_str(), O_RDONLY | O_CLOEXEC);
    if (r.in >= 0) r.in_name = std::string(input_path);
  }
  if (!output_path.empty()) {
    r.out = ::open(std::string(output_path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (r.out >= 0) r.out_name = std::string(output_path);
  }
  for (i4 unit : {kStdIn, kStdOut}) {
    Unit& u = units[static_cast<std::size_t>(unit)];
    if (u.preconnected || !u.connected) detail::connect_standard(unit);
  }
}

void reset_units() {
  detail::ensure_standard_units();
  for (i4 n = 0; n <= kMaxUnit; ++n) {
    Unit& u = detail::table()[static_cast<std::size_t>(n)];
    if (u.connected && !u.preconnected) detail::disconnect(n, u, false);
  }
  // What the standard units hold is written out first: only their state
  // (a failure not yet reported, a line half read) is forgotten.
  for (i4 unit : {kStdErr, kStdIn, kStdOut}) {
    Unit& u = detail::table()[static_cast<std::size_t>(unit)];
    detail::flush_buffer(u);
    detail::connect_standard(unit);
  }
}

}  // namespace kel::rt
