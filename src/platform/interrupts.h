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

#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace kel::rt {

// The longest path a note holds (a longer one is not noted).
inline constexpr std::size_t kInterruptPathRoom = 4096;
// How many files can be noted at once.
inline constexpr std::size_t kInterruptNotes = 64;

// Installs the handler for the four signals (once; later calls do nothing).
void install_interrupt_handlers();

// Notes the file at path, of identity dev and ino, for removal should a
// signal end the run. False when the path does not fit or no note is free.
bool note_interrupt_removal(std::string_view path, dev_t dev, ino_t ino);
// Forgets the note of the file of that identity (deleted, or taken to the
// name it was made for).
void forget_interrupt_removal(dev_t dev, ino_t ino);
// Changes the path of the note of that identity (the file was renamed).
void move_interrupt_removal(dev_t dev, ino_t ino, std::string_view path);
// Whether a file of that identity is noted.
bool noted_for_interrupt_removal(dev_t dev, ino_t ino);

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
// (the noted files removed and forgotten), and forgetting every note.
void remove_noted_files();
void forget_interrupt_removals();

}  // namespace kel::rt
