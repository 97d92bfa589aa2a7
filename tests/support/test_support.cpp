#include "support/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/input_files.h"
#include "platform/interrupts.h"
#include "platform/sanitizer.h"
#include "run/main/process_state.h"

namespace kel::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string base = fs::temp_directory_path().string() + "/kel-test-XXXXXX";
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) std::abort();
  path_ = buf.data();
  old_cwd_ = fs::current_path().string();
  fs::current_path(path_);
}

TempDir::~TempDir() {
  // The files go: their inodes may serve files of a later test.
  rt::forget_input_files();
  std::error_code ec;
  fs::current_path(old_cwd_, ec);
  fs::remove_all(path_, ec);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

int run_in_child(const std::function<void()>& fn) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    fn();
    _exit(255);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool limit_address_space(std::size_t bytes) {
#if !KEL_ADDRESS_CHECKED
  const rlimit r{bytes, bytes};
  return setrlimit(RLIMIT_AS, &r) == 0;
#else
  (void)bytes;  // the sanitizer's shadow memory needs far more address space
  return false;
#endif
}

namespace {

// What the child's standard output is: out_path with standard error, no
// descriptor at all, a pipe whose reader has closed it, or out_path with
// standard error apart (in err_path).
enum class Output { Shared, Closed, BrokenPipe, Apart };

// Runs the program in a child (its address space limited when limit is not
// 0); the exit status and the child's peak resident memory. Standard error
// goes to out_path, and standard output too unless output says otherwise.
int run_child_program(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                      const std::string& input_path, const std::string& out_path, std::size_t limit, long* peak_kb,
                      unsigned timeout = 0, Output output = Output::Shared, const std::string& err_path = "") {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(254);
    const int in = open(input_path.empty() ? "/dev/null" : input_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(254);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (output == Output::Apart) {
      const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err < 0) _exit(254);
      dup2(err, 2);
    }
    if (output == Output::Closed) close(1);
    if (output == Output::BrokenPipe) {
      int ends[2];
      if (pipe(ends) != 0) _exit(254);
      close(ends[0]);
      dup2(ends[1], 1);
      close(ends[1]);
      // The program starts with the signal's default: ignoring it is its own doing.
      std::signal(SIGPIPE, SIG_DFL);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (limit != 0) limit_address_space(limit);
    if (timeout != 0) alarm(timeout);  // kept across execv
    execv(program.c_str(), argv.data());
    _exit(253);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0) return -1;
  if (peak_kb != nullptr) *peak_kb = usage.ru_maxrss;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

int run_program(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                const std::string& input_path, const std::string& out_path, unsigned timeout) {
  return run_child_program(dir, program, args, input_path, out_path, 0, nullptr, timeout);
}

int run_program_output_closed(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                              const std::string& input_path, const std::string& err_path) {
  return run_child_program(dir, program, args, input_path, err_path, 0, nullptr, 0, Output::Closed);
}

int run_program_output_broken(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                              const std::string& input_path, const std::string& err_path) {
  return run_child_program(dir, program, args, input_path, err_path, 0, nullptr, 0, Output::BrokenPipe);
}

int run_program_apart(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                      const std::string& input_path, const std::string& out_path, const std::string& err_path) {
  return run_child_program(dir, program, args, input_path, out_path, 0, nullptr, 0, Output::Apart, err_path);
}

BoundedRun run_program_bounded(const std::string& dir, const std::string& program,
                               const std::vector<std::string>& args, const std::string& input_path,
                               const std::string& out_path, std::size_t limit) {
  BoundedRun r;
  r.status = run_child_program(dir, program, args, input_path, out_path, limit, &r.peak_kb);
  return r;
}

namespace {

// In a child set up as a user's run: starts the program with no core dump,
// the signals a terminal sends at their default action (whatever the test
// process was started with: a background job of a shell ignores SIGINT and
// SIGQUIT, nohup SIGHUP) but for those in ignored, which are ignored, and an
// end after timeout seconds.
[[noreturn]] void exec_as_at_a_terminal(const std::string& program, const std::vector<std::string>& args,
                                        unsigned timeout, const std::vector<int>& ignored = {}) {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    std::signal(sig, std::find(ignored.begin(), ignored.end(), sig) != ignored.end() ? SIG_IGN : SIG_DFL);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  alarm(timeout);
  execv(program.c_str(), argv.data());
  _exit(253);
}

}  // namespace

TypedRun::TypedRun(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                   const std::string& out_path, const std::vector<int>& ignored, unsigned timeout)
    : out_path_(out_path) {
  // Emptied before the child starts, so that wait_for never reads what an
  // earlier run left in the file.
  write_file(out_path, "");
  int ends[2];
  if (::pipe(ends) != 0) return;
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(dir.c_str()) != 0 || out < 0) _exit(254);
    dup2(ends[0], 0);
    dup2(out, 1);
    dup2(out, 2);
    ::close(ends[0]);
    ::close(ends[1]);
    exec_as_at_a_terminal(program, args, timeout, ignored);
  }
  ::close(ends[0]);
  answers_ = ends[1];
  if (pid_ < 0) {
    ::close(answers_);
    answers_ = -1;
  }
}

TypedRun::~TypedRun() {
  if (answers_ >= 0) ::close(answers_);
  if (held_ >= 0) ::close(held_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void TypedRun::type(std::string_view answer) {
  const std::string line = std::string(answer) + "\n";
  if (answers_ >= 0 && ::write(answers_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    ::close(answers_);
    answers_ = -1;
  }
}

void TypedRun::end_answers() {
  if (answers_ >= 0) ::close(answers_);
  answers_ = -1;
}

bool TypedRun::wait_for(std::string_view text, unsigned seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (pid_ > 0) {
    const std::string out = read_file(out_path_);
    if (const std::size_t at = out.find(text, seen_); at != std::string::npos) {
      seen_ = at + text.size();
      return true;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // Ended: what it wrote last is all there is.
      pid_ = -1;
      status_ = status;
      const std::size_t at = read_file(out_path_).find(text, seen_);
      if (at != std::string::npos) seen_ = at + text.size();
      return at != std::string::npos;
    }
    if (std::chrono::steady_clock::now() > until) return false;
    ::usleep(2000);
  }
  return false;
}

bool TypedRun::hold_input(const std::string& fifo, unsigned seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (pid_ > 0 && held_ < 0) {
    // A writer that does not wait is refused (ENXIO) until a reader has the
    // FIFO open, also one that still waits in its open for a writer.
    held_ = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (held_ >= 0) return true;
    if (errno != ENXIO || std::chrono::steady_clock::now() > until) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      status_ = status;
      return false;
    }
    ::usleep(2000);
  }
  return held_ >= 0;
}

void TypedRun::send(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

int TypedRun::wait() {
  if (pid_ > 0 && ::waitpid(pid_, &status_, 0) == pid_) pid_ = -1;
  return status_;
}

PtyRun::PtyRun(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
               unsigned timeout) {
  std::fflush(nullptr);
  pid_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
  if (pid_ == 0) {
    if (chdir(dir.c_str()) != 0) _exit(254);
    exec_as_at_a_terminal(program, args, timeout);
  }
  if (pid_ < 0) terminal_ = -1;
}

PtyRun::~PtyRun() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) ::close(terminal_);
}

bool PtyRun::take(int ms) {
  if (terminal_ < 0) return false;
  pollfd p{terminal_, POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return true;
  char buf[4096];
  const ssize_t n = ::read(terminal_, buf, sizeof buf);
  if (n > 0) {
    shown_.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  // The program's side is closed: its last line has been shown.
  ::close(terminal_);
  terminal_ = -1;
  return false;
}

bool PtyRun::wait_for(std::string_view text, unsigned seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    if (const std::size_t at = shown_.find(text, seen_); at != std::string::npos) {
      seen_ = at + text.size();
      return true;
    }
    if (std::chrono::steady_clock::now() > until || !take(50)) return false;
  }
}

int PtyRun::wait() {
  while (take(1000)) {
  }
  if (pid_ > 0 && ::waitpid(pid_, &status_, 0) == pid_) pid_ = -1;
  return status_;
}

bool make_device(const std::string& path) {
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  ::unlink(path.c_str());
  return false;
}

FifoDrain::FifoDrain(const std::string& fifo, const std::string& copy, unsigned seconds) : fifo_(fifo), copy_(copy) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) {
    pid_ = pid;
    return;
  }
  alarm(seconds);
  const int in = ::open(fifo.c_str(), O_RDONLY);
  const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) _exit(1);
  char buf[4096];
  for (ssize_t n; (n = ::read(in, buf, sizeof buf)) > 0;)
    if (::write(out, buf, static_cast<std::size_t>(n)) != n) _exit(1);
  _exit(0);
}

FifoDrain::~FifoDrain() { finish(); }

std::string FifoDrain::finish() {
  int status = 0;
  while (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0) {
    // A drain still waiting for a writer gets an empty one; one draining
    // already meets the end once the writers are gone.
    const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      ::waitpid(pid_, &status, 0);
      break;
    }
    ::usleep(10000);
  }
  pid_ = -1;
  return read_file(copy_);
}

bool noted_for_interrupt(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && rt::noted_for_interrupt_removal(st.st_dev, st.st_ino);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  std::error_code ec;
  if (const auto size = fs::file_size(path, ec); !ec) bytes.reserve(size);
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  return bytes;
}

void write_file(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

namespace {
int terminal_counter = 0;
int terminals_alive = 0;
}

Terminal::Terminal(std::string_view input) {
  // The process number keeps apart the terminals of tests that run at the same
  // time in one directory (a test may capture before it has a TempDir).
  const std::string stem = fs::current_path().string() + "/.terminal" + std::to_string(getpid()) + "_" +
                           std::to_string(++terminal_counter);
  in_path_ = stem + ".in";
  out_path_ = stem + ".out";
  write_file(in_path_, input);
  write_file(out_path_, "");
  rt::redirect_terminal(in_path_, out_path_);
  ++terminals_alive;
}

Terminal::~Terminal() {
  --terminals_alive;
  rt::redirect_terminal("", "");
  std::error_code ec;
  fs::remove(in_path_, ec);
  fs::remove(out_path_, ec);
}

std::string Terminal::take() {
  rt::flush(rt::kStdOut);
  const std::string all = read_file(out_path_);
  std::string out = all.substr(std::min(taken_, all.size()));
  taken_ = all.size();
  return out;
}

void reset_all() {
  if (terminals_alive == 0) rt::redirect_terminal("", "");
  reset_process_state();
}

}  // namespace kel::test
