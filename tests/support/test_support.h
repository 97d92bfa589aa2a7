// Helpers shared by the tests: temporary directories, child processes and
// capture of the terminal.
#pragma once

#include <functional>
#include <vector>
#include <string>
#include <string_view>

namespace kel::test {

// The line of the internal-error notice that tests look for.
inline constexpr std::string_view kNotice = "A fatal error has occurred while running this program.";

// A fresh directory under the system's temporary directory, made the current
// directory for the test's lifetime and removed with its files afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(std::string_view name) const;

 private:
  std::string path_;
  std::string old_cwd_;
};

// Runs fn in a child process and returns its exit status (128 + signal when
// it was killed, 255 when fn returns without ending the process).
int run_in_child(const std::function<void()>& fn);

// Runs a program with arguments in dir, stdin from input_path (or /dev/null
// when empty), stdout and stderr to out_path; returns its exit status. The
// program is ended after timeout seconds when not 0 (status 128 + SIGALRM).
int run_program(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                const std::string& input_path, const std::string& out_path, unsigned timeout = 0);

// run_program with standard output closed (the child starts without it);
// standard error goes to err_path.
int run_program_output_closed(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                              const std::string& input_path, const std::string& err_path);
// run_program with standard output a pipe whose reader has closed it, the
// broken-pipe signal at its default; standard error goes to err_path.
int run_program_output_broken(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                              const std::string& input_path, const std::string& err_path);
// run_program with standard error apart from standard output, in err_path.
int run_program_apart(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                      const std::string& input_path, const std::string& out_path, const std::string& err_path);

// Limits the address space of the calling process (a test's child) to
// bytes; not in a sanitized build, whose shadow memory needs far more.
// Whether the limit was set.
bool limit_address_space(std::size_t bytes);

// run_program with the child's address space limited to limit bytes, as
// limit_address_space does; also gives the child's peak resident memory.
struct BoundedRun {
  int status = -1;
  long peak_kb = 0;
};
BoundedRun run_program_bounded(const std::string& dir, const std::string& program,
                               const std::vector<std::string>& args, const std::string& input_path,
                               const std::string& out_path, std::size_t limit);

// Makes a character device node at path (major 1, minor 3: it takes what is
// written and gives nothing back) and makes sure it can be opened for
// writing there; false, and nothing left behind, when the test may not make
// one (no right to, or a file system that refuses devices).
bool make_device(const std::string& path);

// A child that opens the FIFO at fifo for reading and copies what comes
// through it to the regular file copy until every writer has closed it. It
// ends itself after seconds, so that a test never waits on it for ever.
class FifoDrain {
 public:
  FifoDrain(const std::string& fifo, const std::string& copy, unsigned seconds = 300);
  ~FifoDrain();
  FifoDrain(const FifoDrain&) = delete;
  FifoDrain& operator=(const FifoDrain&) = delete;
  // Ends the drain (a writer that never came is stood in for by an empty
  // one) and gives what came through.
  std::string finish();

 private:
  std::string fifo_;
  std::string copy_;
  int pid_ = -1;
};

// A program run in a child as a user at the terminal runs it: its standard
// input a pipe (a FIFO) that the test types answers into, its standard and
// error output in out_path; it leaves no core dump. SIGINT, SIGTERM, SIGHUP
// and SIGQUIT are at their default action when it starts, but those in
// ignored, which are ignored (as a shell's background job or nohup starts a
// program). The child is ended after timeout seconds.
class TypedRun {
 public:
  TypedRun(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
           const std::string& out_path, const std::vector<int>& ignored = {}, unsigned timeout = 300);
  ~TypedRun();
  TypedRun(const TypedRun&) = delete;
  TypedRun& operator=(const TypedRun&) = delete;
  // Types one answer and its line end.
  void type(std::string_view answer);
  // Ends the answers: the program's next read meets the end of its input.
  void end_answers();
  // Waits until the output holds text after what earlier waits found (the
  // program then waits for its next answer when text is its prompt); false
  // when the program ends first or after seconds.
  bool wait_for(std::string_view text, unsigned seconds = 120);
  // Waits until the program has the FIFO at fifo open to read it, then holds
  // the FIFO's writing end open without writing, so that the program waits
  // in its read (as at a prompt) for the rest of the run; false when the
  // program ends first or after seconds.
  bool hold_input(const std::string& fifo, unsigned seconds = 120);
  // Sends the signal to the program.
  void send(int signal);
  // Waits for the program's end: its raw wait status.
  int wait();

 private:
  int pid_ = -1;
  int status_ = -1;
  int answers_ = -1;
  int held_ = -1;
  std::string out_path_;
  std::size_t seen_ = 0;
};

// Whether the file at path is noted for removal should a signal end the run
// (platform/interrupts.h): one of the run's own work files.
bool noted_for_interrupt(const std::string& path);

// A program run in a child as a user runs it at a terminal: a
// pseudo-terminal is its standard input, output and error, and the test
// reads what the terminal shows. The child is ended after timeout seconds.
class PtyRun {
 public:
  PtyRun(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
         unsigned timeout = 300);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;
  // False when the system gave no pseudo-terminal (the program never ran).
  bool started() const { return pid_ > 0; }
  // Waits until the terminal shows text after what earlier waits found;
  // false when the program ends first or after seconds.
  bool wait_for(std::string_view text, unsigned seconds = 120);
  // Waits for the program's end, taking what the terminal shows meanwhile:
  // its raw wait status.
  int wait();
  // What the terminal has shown so far (its line ends are "\r\n").
  const std::string& shown() const { return shown_; }

 private:
  // Takes what the terminal shows within ms milliseconds; false once the
  // program's side of it is closed.
  bool take(int ms);
  int pid_ = -1;
  int status_ = -1;
  int terminal_ = -1;
  std::string shown_;
  std::size_t seen_ = 0;
};

// Whole file as bytes ("" when it cannot be read).
std::string read_file(const std::string& path);
void write_file(const std::string& path, std::string_view content);
bool file_exists(const std::string& path);

// Sends the terminal's output to a file in the current directory and gives
// it back as text on take(); input comes from the given text.
class Terminal {
 public:
  explicit Terminal(std::string_view input = "");
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  // Everything written to the terminal so far; clears it.
  std::string take();

 private:
  std::string in_path_;
  std::string out_path_;
  std::size_t taken_ = 0;
};

// Every item of the run's process-wide state back to its start value
// (reset_process_state, src/run/main/process_state.h), and the terminal the
// process's own again unless a Terminal holds it.
void reset_all();

}  // namespace kel::test
