// What the openers of new files find at the name: a file that is not a
// regular file (a character device, a FIFO, a directory, a socket), which
// the sequential opener may write through as it is and whose refused open
// adds a line to its explanation; or an existing version, which both the
// direct-access and the sequential opener take away alike.
#pragma once

#include <string_view>

#include "platform/files.h"
#include "platform/fixed_text.h"

namespace kel {

// While one exists, OPSEQ2 opens a new file whose name is a character device
// or, with DeviceOrFifo, a FIFO as it is and writes through it: nothing is
// deleted, no trial record is written, the file is opened once. A "wro" open
// may then reopen such a device. Outputs opened once in a run (log, Report,
// SIF and Display files) allow both; text and GAMS data files, which are
// closed and opened again between the passes, allow a device only. Any
// other opener refuses every name that is not a regular file.
class WriteThrough {
 public:
  explicit WriteThrough(rt::Through kinds);
  ~WriteThrough();
  WriteThrough(const WriteThrough&) = delete;
  WriteThrough& operator=(const WriteThrough&) = delete;
  // The kinds written through now.
  static rt::Through kinds();
  // For tests: none, as before the first one.
  static void reset();

 private:
  rt::Through outer_;
};

// A way of opening new files that is on while one of Kind exists (and off
// again, as it was, when it goes).
template <typename Kind>
class OpeningWhile {
 public:
  OpeningWhile() : outer_(now()) { now() = true; }
  ~OpeningWhile() { now() = outer_; }
  OpeningWhile(const OpeningWhile&) = delete;
  OpeningWhile& operator=(const OpeningWhile&) = delete;
  // Whether new files are opened so now.
  static bool on() { return now(); }
  // For tests: off, as before the first one.
  static void reset() { now() = false; }

 private:
  static bool& now() {
    static bool value = false;
    return value;
  }
  bool outer_;
};

// While one exists, OPSEQ2 opens a new file staged (rt::OpenOptions::staged):
// while the platform stages new files, the file is made under a hidden name
// and takes its name once the run's inputs are known (platform/staged_files.h),
// the name's existing version staying where it is until then. The log,
// Report and SIF files, which may be named before the inputs are known.
class StagedOutput : public OpeningWhile<StagedOutput> {};

// While one exists, the openers of new files (OPSEQ2, OPDIR, the record-form
// copier) make each as a work file of the run (rt::OpenOptions::work): noted
// as it is made for removal should a signal end the run. The files that the
// run makes for its own work (work and scratch files, temporary copies),
// never an output the user named.
class WorkFile : public OpeningWhile<WorkFile> {};

// What becomes of the existing version of a new file's name before the new
// file is made: a regular file is deleted, a symbolic link is removed itself
// (never what it names); any other kind of file stays, and the platform
// refuses to create the new file over it. While a WriteThrough allows any
// kind, a link to what is not a regular file stays too, as that file named
// itself would. A name the run has claimed (rt::claim_new_file) holds no old
// version: its file is the new file.
enum class OldVersion { None, Delete, RemoveLink, Stays };
OldVersion old_version(std::string_view name);

// What remove_old_version did: nothing (no old version, or one that
// stays); the old version is gone; it was taken in hand (opened, or the link
// removed) but the name is still there; it could not be taken in hand.
enum class OldVersionRemoval { Nothing, Gone, StillThere, Untouched };
// Takes away the existing version of the name as old_version says: a
// regular file is opened on lunit as an existing file, in form or else in
// the other form, and closed with delete; a symbolic link is removed itself.
OldVersionRemoval remove_old_version(i4 lunit, std::string_view name, rt::Form form);
// For a staged new file, whose name's existing version stays until the file
// takes its name: what remove_old_version would do, with nothing taken
// away (Gone: what the name holds may be replaced; Untouched: it may not).
OldVersionRemoval replaceable_old_version(std::string_view name);
// "(Existing file '<name>' has been deleted.)" after its line feed.
void announce_deleted(std::string_view name, Chars err);

// After an open that failed with status: when the status says the name is
// not a regular file (rt::kNotRegular), the line that names it.
void report_not_regular(std::string_view name, i4 status, Chars err);

}  // namespace kel
