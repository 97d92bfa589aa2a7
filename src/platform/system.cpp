/*
 * Gives the run its view of the process and its surroundings: the program's path and working
 * folder (each at most 512 bytes), the command line kept by set_command_line, the temporary
 * folder, local time, floating-point exception flags, a seedable generator of uniform numbers, and
 * the ways the run ends. The arguments and the generator's state live in function-local statics
 * that the calls here share. set_command_line must run before command_line gives anything, and the
 * generator starts from a fixed state until it is seeded. Ending goes through exit_process, which
 * closes every unit before the process leaves without running exit handlers.
 */
#include "platform/system.h"

#include <unistd.h>

#include <cfenv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/files.h"
#include "platform/status.h"

namespace kel::rt {
namespace {

// The longest path program_path and current_directory hand back; a longer one is reported as a
// failure rather than cut short.
constexpr std::size_t kMaxPath = 512;

// Filled by set_command_line and read by command_line; empty until the first call.
std::vector<std::string>& arguments() {
  static std::vector<std::string> args;
  return args;
}

// A blank or unset variable counts as unset.
std::string variable(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return {};
  std::string s(v);
  if (s.find_first_not_of(" \t") == std::string::npos) return {};
  return s;
}

struct Clock {
  std::tm local;
  long nanoseconds;
};

// The calendar fields and the nanoseconds come from one reading of the clock, so the seconds and
// the fraction of a Clock agree.
Clock now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  Clock c{};
  localtime_r(&ts.tv_sec, &c.local);
  c.nanoseconds = ts.tv_nsec;
  return c;
}

// xorshift64*: small, fast, and good enough for the uniform numbers asked for.
constexpr std::uint64_t kUnseeded = 0x9E3779B97F4A7C15ull;
// Shared by random_uniform, random_seed and reset_random. It starts at kUnseeded, so an unseeded
// run gives the same sequence each time.
std::uint64_t& random_state() {
  static std::uint64_t state = kUnseeded;
  return state;
}

}  // namespace

bool program_path(std::string& path) {
  char buf[PATH_MAX + 1];
  // readlink does not end the target with a null, hence the count n. A failed read or a path over
  // kMaxPath returns false.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0 || static_cast<std::size_t>(n) > kMaxPath) return false;
  path.assign(buf, static_cast<std::size_t>(n));
  return true;
}

bool current_directory(std::string& dir) {
  char buf[PATH_MAX + 1];
  if (::getcwd(buf, sizeof buf) == nullptr) return false;
  std::string d(buf);
  if (d.size() > kMaxPath) return false;
  dir = d;
  return true;
}

void set_command_line(int argc, const char* const* argv) {
  auto& args = arguments();
  args.clear();
  // Index 0, the program's own name, is left out. A null entry is kept as an empty argument, so
  // later arguments keep their positions.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] == nullptr ? "" : argv[i]);
}

std::string command_line() {
  std::string line;
  for (const auto& a : arguments()) {
    if (!line.empty()) line += ' ';
    // An argument holding a blank or tab is wrapped in double quotes so it reads as one word:
    // arguments a and b c give a "b c".
    if (a.find_first_of(" \t") != std::string::npos) {
      line += '"';
      line += a;
      line += '"';
    } else {
      line += a;
    }
  }
  return line;
}

// Takes the first of TEMP and TMPDIR that is set and not blank, else /tmp, then drops trailing
// slashes but keeps a lone root: /var/tmp// gives /var/tmp.
std::string temp_directory() {
  std::string dir = variable("TEMP");
  if (dir.empty()) dir = variable("TMPDIR");
  if (dir.empty()) dir = "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Unlike temp_directory, gives TEMP as it stands, even when blank; empty only when it is unset.
std::string temp_variable() {
  const char* v = std::getenv("TEMP");
  return v == nullptr ? std::string() : std::string(v);
}

DateTime local_date_time() {
  const Clock c = now();
  // tm counts years from 1900 and months from 0, hence the additions. The last field is
  // milliseconds, the nanoseconds divided by a million.
  return DateTime{c.local.tm_year + 1900, c.local.tm_mon + 1, c.local.tm_mday,   c.local.tm_hour,
                  c.local.tm_min,         c.local.tm_sec,     static_cast<i4>(c.nanoseconds / 1000000)};
}

i4 hundredths_since_midnight() {
  const Clock c = now();
  // A leap second 60 is held at 59, so the count stays below a day. Example: 01:02:03.456 gives
  // 3723 seconds, then 372300 + 45 = 372345.
  const i4 seconds = c.local.tm_hour * 3600 + c.local.tm_min * 60 + std::min(c.local.tm_sec, 59);
  return seconds * 100 + static_cast<i4>(c.nanoseconds / 10000000);
}

i4 fp_exceptions(bool clear) {
  const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
  i4 mask = 0;
  if (raised & FE_INVALID) mask |= 1;
  // 2 (denormal operand) has no portable flag and is never reported.
  if (raised & FE_DIVBYZERO) mask |= 4;
  if (raised & FE_OVERFLOW) mask |= 8;
  if (raised & FE_UNDERFLOW) mask |= 16;
  // Clearing resets every flag, inexact too, though inexact is never reported.
  if (clear) fp_clear();
  return mask;
}

void fp_clear() { std::feclearexcept(FE_ALL_EXCEPT); }

// The saved flags are kept as raw bytes in the object, and the build stops if the flag type would
// need more than 32 bytes or an alignment over 8.
static_assert(sizeof(std::fexcept_t) <= 32 && alignof(std::fexcept_t) <= 8);

// Records all exception flags at construction and puts them back at destruction, so flags raised
// or cleared in between do not outlive the object.
FpFlagsKept::FpFlagsKept() { std::fegetexceptflag(reinterpret_cast<std::fexcept_t*>(saved_), FE_ALL_EXCEPT); }

FpFlagsKept::~FpFlagsKept() { std::fesetexceptflag(reinterpret_cast<const std::fexcept_t*>(saved_), FE_ALL_EXCEPT); }

// Each call advances the shared state by three shift-xor steps, then scrambles it with a multiply.
// A zero state would stay zero under these steps.
float random_uniform() {
  std::uint64_t& x = random_state();
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  const std::uint64_t r = x * 0x2545F4914F6CDD1Dull;
  // The top 24 bits: every value is exact in a float and below 1.
  return static_cast<float>(r >> 40) * (1.0f / 16777216.0f);
}

void random_seed(std::uint32_t seed) {
  // Spread the seed over the state; the state must never be zero.
  std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
  // The shifts and multiplies spread the seed's bits over all 64. A zero result is replaced by
  // kUnseeded, since the generator could never leave zero.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  random_state() = z == 0 ? kUnseeded : z;
}

void reset_random() { random_state() = kUnseeded; }

void random_seed_from_clock() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Seconds, nanoseconds and the process id moved up 16 bits are folded into 32 bits, so runs
  // started in the same second usually get different seeds.
  random_seed(static_cast<std::uint32_t>(ts.tv_sec) ^ static_cast<std::uint32_t>(ts.tv_nsec) ^
              static_cast<std::uint32_t>(::getpid()) << 16);
}

// A write to a closed pipe then fails with EPIPE, which comes back as a status, instead of a
// signal ending the process.
void ignore_broken_pipe() { std::signal(SIGPIPE, SIG_IGN); }

void exit_process(i4 status) {
  close_all();
  // No exit handlers or destructors: nothing may write after the units are closed.
  ::_exit(status);
}

}  // namespace kel::rt

namespace kel::rt {

void end_after_failed_write(i4 unit, i4 status) {
  // Reports on descriptor 2 and ends the process with status 1. The text names the unit and the
  // status, plus the status's message when it has one.
  std::string text = "\n ** Run ended by a failed write to unit " + std::to_string(unit) + " (IOSTAT value is " +
                     std::to_string(status) + ").\n";
  const std::string_view why = status_text(status);
  if (!why.empty()) text.append(" ").append(why).append("\n");
  // Straight to the descriptor: the units' buffers may be what failed.
  for (std::size_t done = 0; done < text.size();) {
    // write may take only part of the text. The loop goes on from where it stopped, and gives up
    // on an error or no progress, since the process exits next anyway.
    const ssize_t n = ::write(2, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  exit_process(1);
}

}  // namespace kel::rt
