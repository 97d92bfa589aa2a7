#include "platform/interrupts.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kel::rt {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// One file to remove; the handler reads used, dev, ino and path only.
struct Note {
  volatile sig_atomic_t used;
  dev_t dev;
  ino_t ino;
  char path[kInterruptPathRoom];
};

Note notes[kInterruptNotes];
bool installed = false;

// The notes are changed with the signals blocked, so that the handler never
// sees a note half changed.
using SignalsBlocked = InterruptsBlocked;

// Only async-signal-safe calls: the handler runs this too.
void remove_all_noted() {
  for (Note& n : notes) {
    if (!n.used) continue;
    struct stat st;
    if (::lstat(n.path, &st) == 0 && st.st_dev == n.dev && st.st_ino == n.ino) ::unlink(n.path);
    n.used = 0;
  }
}

extern "C" void on_interrupt(int sig) {
  const int saved = errno;
  remove_all_noted();
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  // The signal is blocked while its handler runs: it ends the process with
  // its default action as soon as the handler returns.
  ::raise(sig);
  errno = saved;
}

Note* find(dev_t dev, ino_t ino) {
  for (Note& n : notes)
    if (n.used && n.dev == dev && n.ino == ino) return &n;
  return nullptr;
}

void set_path(Note& n, std::string_view path) {
  std::memcpy(n.path, path.data(), path.size());
  n.path[path.size()] = '\0';
}

}  // namespace

InterruptsBlocked::InterruptsBlocked() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  sigprocmask(SIG_BLOCK, &set, &old_);
}

InterruptsBlocked::~InterruptsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

void install_interrupt_handlers() {
  if (installed) return;
  installed = true;
  struct sigaction act;
  std::memset(&act, 0, sizeof act);
  act.sa_handler = on_interrupt;
  sigemptyset(&act.sa_mask);
  for (int s : kSignals) sigaddset(&act.sa_mask, s);
  for (int s : kSignals) {
    struct sigaction old;
    if (::sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &act, nullptr);
  }
}

bool note_interrupt_removal(std::string_view path, dev_t dev, ino_t ino) {
  if (path.empty() || path.size() >= kInterruptPathRoom || path.find('\0') != std::string_view::npos) return false;
  SignalsBlocked blocked;
  Note* n = find(dev, ino);
  if (n == nullptr)
    for (Note& free : notes)
      if (!free.used) {
        n = &free;
        break;
      }
  if (n == nullptr) return false;
  n->used = 0;
  n->dev = dev;
  n->ino = ino;
  set_path(*n, path);
  n->used = 1;
  return true;
}

void forget_interrupt_removal(dev_t dev, ino_t ino) {
  SignalsBlocked blocked;
  if (Note* n = find(dev, ino)) n->used = 0;
}

bool noted_for_interrupt_removal(dev_t dev, ino_t ino) {
  SignalsBlocked blocked;
  return find(dev, ino) != nullptr;
}

void remove_noted_files() {
  SignalsBlocked blocked;
  remove_all_noted();
}

void forget_interrupt_removals() {
  SignalsBlocked blocked;
  for (Note& n : notes) n.used = 0;
}

}  // namespace kel::rt
