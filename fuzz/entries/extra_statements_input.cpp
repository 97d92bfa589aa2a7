// A Command file of extra statements: read as the main program reads it,
// its extra statements counted, the sample model's tables loaded from its
// Auxiliary files, and the extra statements translated against them.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/auxiliary/auxiliary_writer.h"
#include "engine/auxiliary/model_description.h"
#include "entries.h"
#include "entries/session.h"
#include "extra/extra_statements.h"
#include "platform/files.h"
#include "run/blocks/qgdebg.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgun1.h"
#include "run/main/main_program.h"
#include "run/main/process_state.h"
#include "services/command_file.h"
#include "services/file_closing.h"
#include "services/run_state.h"
#include "services/startup_block.h"

namespace kel::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr i4 kCommandUnit = 31;
constexpr i4 kWriteUnit = 32;

// The folder of this process's inputs, made once in the current directory
// under a name of its own: the sample model's Auxiliary files beside the
// program's name in it, an empty terminal input; each input's Command file,
// terminal output and the files its translation makes go there too.
class Folder {
 public:
  Folder() {
    std::string name = "keldrovan-extra-XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    path_ = fs::absolute(name);
    ModelDescription m;
    std::string problem;
    if (!read_model_description(KEL_MODEL_DESCRIPTION, m, problem)) std::abort();
    KLRUN.start();
    if (!write_auxiliary_files(m, file("keldrovan"), kWriteUnit).empty()) std::abort();
    write_input(file("terminal.in"), nullptr, 0);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { remove(); }

  std::string file(std::string_view name) const { return (path_ / name).string(); }
  // Deletes every file but those made once.
  void clear() const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path_, ec)) {
      const std::string name = e.path().filename().string();
      if (name != "keldrovan.ziz" && name != "keldrovan.vuv" && name != "terminal.in") fs::remove_all(e.path(), ec);
    }
  }
  void remove() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
    path_.clear();
  }

 private:
  fs::path path_;
};

Folder* folder_made = nullptr;

Folder& folder() {
  static Folder f;
  folder_made = &f;
  return f;
}

}  // namespace

void extra_statements(const std::uint8_t* data, std::size_t size) {
  const NoNotice watch;
  const Folder& f = folder();
  rt::redirect_terminal(f.file("terminal.in"), f.file("terminal.out"));
  begin_run_state();
  MainState& s = MAINST;
  set_defaults_a(s);
  set_defaults_b(s);
  // The Command file and the program as the command line and start-up give
  // them; the option statements are not acted on (USECMF stays off for the
  // model's tables): they name files, a log file among them, that an input
  // must not make.
  const std::string cmf = f.file("input.cmf");
  KLBAS1.cmf_name = cmf;
  KLBAS1.cmf_given = 1;
  KLBAS1.exe_path = f.file("keldrovan");
  KLBAS1.exe_path_found = 1;
  if (open_input(kCommandUnit, cmf, data, size)) {
    Chars err = s.ERRMES;
    read_command_file(kCommandUnit, err);
    if (!err.is_error())
      QGCEXS(true, KLCM.MMCMCH, KLCM.CMCH, KLCM.MMCM, KLCM.CMST, KLCM.CMEN, KLCM.NUMCM, s.NEXFL, s.NEXST, s.NEXSS,
             s.NEXWR, s.NEXDS, s.NEXIG, s.NEXTR, kDebugLimit, QGDEBG.all(), err);
    if (!err.is_error()) {
      preliminary_pass_switches();
      if (model_tables(s) == ExitEntry::none) translate_extra_statements(s);
    }
  }
  // As the run's end would: the scratch files deleted, every unit closed.
  Text<70> closing;
  if (s.EL2UN != 0) CLFILE(s.EL2UN, "delete", closing);
  if (QGLG1(26)) CLFILE(QGUN1(26), "delete", closing);
  reset_process_state();
  f.clear();
}

void end_process() {
  if (folder_made != nullptr) folder_made->remove();
}

}  // namespace kel::fuzz
