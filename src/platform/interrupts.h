// What a run ended by a signal leaves behind.
//
// On SIGINT, SIGTERM, SIGHUP and SIGQUIT the handler removes every file
// noted here (the run's own temporary and scratch files, and the new files
// it still writes under a hidden name), each only while the name is still
// the file the run made (same device and inode, looked at with lstat), then
// restores the signal's default action and raises it again, so that the
// parent sees a run ended by that signal. The notes live in fixed storage
// and are changed only while these signals are blocked, so the handler
// reads them whole; it calls nothing but lstat, unlink, sigaction and raise.
// A signal that was ignored when the process started stays ignored.
#pragma once

#include <limits.h>
#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace kel::rt {

// The room of a note's path, its terminating NUL included: the system's own
// bound on a path (PATH_MAX), so that every file the run makes by name fits
// (the system refuses a path of PATH_MAX bytes or more).
inline constexpr std::size_t kInterruptPathRoom = PATH_MAX;
// How many files can be noted at once. A run has at most 17 such files at a
// time: its log, Report and SIF files while they are staged, the temporary
// log, the work files (RDT, CWK, DWK, IWK, EWK, E2K, SWK and PWK files), a
// BCV file of a made-up name, the element scratch and extra statement files
// (.el2, .exs, .inx), under a temporary name or named after the Command
// file, and a converted copy of an input while it is made. The table holds
// several times that, for any other file the run makes for itself.
inline constexpr std::size_t kInterruptNotes = 64;

// Installs the handler for the four signals (once; later calls do nothing).
void install_interrupt_handlers();

// Notes the file at path, of identity dev and ino, for removal should a
// signal end the run. False when the path does not fit or no note is free:
// the caller then makes no file it cannot note (kNoInterruptNote, status.h).
bool note_interrupt_removal(std::string_view path, dev_t dev, ino_t ino);
// Forgets the note of the file of that identity (deleted, taken to the name
// it was made for, or kept as it is).
void forget_interrupt_removal(dev_t dev, ino_t ino);

// Blocks the four signals while it lives, so that a file made and noted
// under it is never left behind by a signal that comes in between.
class InterruptsBlocked {
 public:
  InterruptsBlocked();
  ~InterruptsBlocked();
  InterruptsBlocked(const InterruptsBlocked&) = delete;
  InterruptsBlocked& operator=(const InterruptsBlocked&) = delete;

 private:
  sigset_t old_;
};

// For tests: what the handler does before it raises the signal again
// (the noted files removed and forgotten), forgetting every note, and
// whether a file of that identity is noted.
void remove_noted_files();
void forget_interrupt_removals();
bool noted_for_interrupt_removal(dev_t dev, ino_t ino);

}  // namespace kel::rt
