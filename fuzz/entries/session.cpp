#include "entries/session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/tables/allocation.h"
#include "platform/files.h"
#include "platform/status.h"
#include "run/main/main_program.h"
#include "run/main/process_state.h"
#include "services/end_of_run.h"
#include "services/error_trace.h"
#include "services/run_state.h"
#include "services/startup.h"
#include "services/unit_table.h"

namespace kel::fuzz {

NoNotice::NoNotice() : given_(internal_notices_given()) {}

NoNotice::~NoNotice() {
  if (internal_notices_given() != given_) std::abort();
}

void write_input(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

bool open_input(std::int32_t unit, const std::string& name, const std::uint8_t* data, std::size_t size,
                bool unformatted) {
  write_input(name, data, size);
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Old;
  o.action = rt::Action::Read;
  if (unformatted) o.form = rt::Form::Unformatted;
  return rt::open(unit, name, o) == rt::kOk;
}

void begin_input(std::string_view terminal_input) {
  // The terminal is made again only for an input of its own, or now and then
  // to start terminal.out afresh: its buffers cost more than most inputs.
  static bool quiet = false;
  static unsigned inputs = 0;
  if (!terminal_input.empty() || !quiet || ++inputs % 256 == 0) {
    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(terminal_input.data());
    write_input("terminal.in", bytes, terminal_input.size());
    // What the terminal shows goes to terminal.out, made anew for each input
    // that brings terminal input of its own; KEL_FUZZ_TERMINAL names another
    // file for it, to see why an input failed.
    const char* shown = std::getenv("KEL_FUZZ_TERMINAL");
    rt::redirect_terminal("terminal.in", shown != nullptr ? shown : "terminal.out");
  }
  quiet = terminal_input.empty();
  begin_run_state();
}

void begin_run_state() {
  reset_process_state();
  KLRUN.start();
  Text<70> err;
  i4 none = 0;
  KLUNIT("begin", none, err);
  run_control_defaults(err);
  KLSREC(true);
  KLSSTI("n", 0, err);
  KLSSIF(false, 0, err);
  KLSEHA("on", err);
  KLSLOG(false, 0, "n", err);
  Text<1> d("d"), n("n");
  KLDPHS("s", d, n, 0, err);
  i4 zero = 0;
  KLWRN("st", zero);
}

void read_command_file(i4 unit, Chars err) {
  KLALCM("p", 1, 1, err);
  if (!err.is_error()) read_command_store(unit, err);
}

}  // namespace kel::fuzz
