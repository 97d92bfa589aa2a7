// Inside of the connection table, shared by files.cpp and records.cpp only.
//
// Each connected unit has one block buffer. It holds either bytes read from
// the file (the range [base, base + len)) or bytes waiting to be written at
// base. Files are read and written with whole-block system calls at explicit
// offsets; the standard units, which may be terminals or pipes, are read and
// written in order and never positioned.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/records.h"

namespace kel::rt::detail {

inline constexpr std::size_t kBlock = std::size_t{1} << 19;

// A block buffer given up by a unit is kept for the next unit that needs one
// (a few at most), so that closing and opening files does not make the
// system map and clear the block again.
struct BlockRelease {
  void operator()(std::byte* block) const noexcept;
};

struct Unit {
  bool connected = false;
  bool preconnected = false;  // a standard stream (or its test redirection): the descriptor is not ours
  bool in_order = false;      // a stream, pipe or device: read and written in order, never positioned
  bool through = false;       // a device or FIFO written through: nothing to read back, nothing to rewind
  bool line_out = false;      // standard output on a terminal: each line is written out as it is written
  int fd = -1;
  std::string name;
  OpenOptions options;
  dev_t dev = 0;
  ino_t ino = 0;
  // A staged file (staged_files.h): the hidden name it is made under until
  // it takes its name, and the identity of the folder of its name.
  std::string staged;
  dev_t folder_dev = 0;
  ino_t folder_ino = 0;

  std::int64_t pos = 0;   // where the next record starts
  std::int64_t size = 0;  // size of the file, buffered bytes included
  bool at_eof = false;    // the last read met the end of the file
  bool open_line = false;  // the last line read had no line feed and ended the file

  enum class Mode { Idle, Reading, Writing };
  Mode mode = Mode::Idle;
  // kBlock bytes once first used, left uninitialised: a unit opened for a
  // few lines costs no clearing of the whole block.
  std::unique_ptr<std::byte[], BlockRelease> buf;
  std::int64_t base = 0;
  std::size_t len = 0;
  // The status of a write-out that failed where no caller takes a status
  // (standard output written out before a read, after standard error or
  // line by line to a terminal; a file written out to show the run's
  // progress); the unit's next flush, rewind or close returns it.
  i4 unreported = 0;
  // When the buffer was last written out (coarse_milliseconds).
  std::int64_t written_out_at = 0;

  std::vector<std::byte> record;  // the record being built or read
  std::size_t read_ahead = 0;     // bytes a refill reads ahead; 0: the usual amount

  // The heads of the records from the file's start to heads_end, as far as
  // the unit has read or written them in order (records.h: known_record_heads).
  std::int64_t heads_end = 0;
  std::vector<RecordHead> heads;
};

// Makes the unit read ahead only bytes far (0: the usual amount) while it lives.
struct ReadAhead {
  Unit& u;
  ReadAhead(Unit& unit, std::size_t bytes) : u(unit) { u.read_ahead = bytes; }
  ~ReadAhead() { u.read_ahead = 0; }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
};

// After the unit read or wrote (written: the file now ends after it) a
// record of size bytes at offset at: keeps its head.
void note_record(Unit& u, std::int64_t at, const std::byte* data, std::size_t size, bool written);
// Forgets the heads of records from offset off on (the file was cut there).
void forget_heads_from(Unit& u, std::int64_t off);

// Connects the standard units, once; a standard descriptor the process was
// started without gets a stand-in first, so that no file takes its number.
void ensure_standard_units();
// The unit, or nullptr with status set (kBadUnit, kNotConnected).
Unit* find_unit(i4 unit, i4& status);

// Writes out waiting bytes and forgets read-ahead.
i4 flush_buffer(Unit& u);
// Writes out waiting bytes where no caller takes a status: a failure is
// kept for the unit's next flush, rewind or close (unreported).
void write_out_unasked(Unit& u);
// Copies up to n bytes at off; got < n only at the end of the file.
i4 read_at(Unit& u, std::int64_t off, void* dst, std::size_t n, std::size_t& got);
// The buffered bytes from off on, at least want of them when the file has
// them and want fits the buffer (empty at the end of the file).
i4 readable(Unit& u, std::int64_t off, std::size_t want, std::span<const std::byte>& out);
i4 write_at(Unit& u, std::int64_t off, const void* src, std::size_t n);
// Cuts the file at off.
i4 truncate_at(Unit& u, std::int64_t off);
// Before a sequential write: a write after a read, rewind or backspace makes
// its record the last one.
i4 prepare_sequential_write(Unit& u);
// Standard output is flushed before standard input is read; standard error
// is written at once, and so is each line to standard output on a terminal.
// A failure of standard output there waits for its next flush.
void before_read(const Unit& u);
i4 after_write(Unit& u);

}  // namespace kel::rt::detail
