// The reset of the process's state: every item given a value other than its
// start value is back at its start after reset_all.
#include "run/main/process_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/blocks/dxinc5.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/statements/statement_outlets.h"
#include "extra/lexer/parser_blocks.h"
#include "header_array/ha_support.h"
#include "model/block_callees.h"
#include "model/quotients.h"
#include "model/variable_stubs.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/input_files.h"
#include "platform/interrupts.h"
#include "platform/new_file_claims.h"
#include "platform/records.h"
#include "platform/staged_files.h"
#include "platform/status.h"
#include "platform/system.h"
#include "run/blocks/qgdebg.h"
#include "run/main/main_state.h"
#include "services/answers.h"
#include "services/basic_options.h"
#include "services/command_file.h"
#include "services/end_of_run.h"
#include "services/file_names.h"
#include "services/line_output.h"
#include "services/log_files.h"
#include "services/run_file_clash.h"
#include "services/run_state.h"
#include "services/special_files.h"
#include "services/startup_block.h"
#include "services/unit_table.h"
#include "support/run_state_start.h"
#include "support/test_support.h"

namespace kel {
namespace {

// One item of the process's state: how the test moves it from its start
// value, and whether it has its start value.
struct StateItem {
  const char* name;
  std::function<void()> change;
  std::function<bool()> at_start;
};

// The descriptor the terminal's output is written to now (a Terminal's
// file), found by the file's identity; -1 when none is open.
int terminal_output_descriptor() {
  std::string name;
  struct stat file;
  if (!rt::unit_name(rt::kStdOut, name) || ::stat(name.c_str(), &file) != 0) return -1;
  for (int fd = 3; fd < 1024; ++fd) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino &&
        (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY)
      return fd;
  }
  return -1;
}

// Standard output fails where no caller takes the status (written out
// before standard input is read): the unit keeps the failure for its next
// flush. The terminal's file takes writes again afterwards.
void fail_standard_output_unasked() {
  const int out = terminal_output_descriptor();
  ASSERT_GE(out, 0);
  const int saved = ::dup(out);
  const int read_only = ::open("read-only.txt", O_RDONLY | O_CREAT, 0644);
  ::dup2(read_only, out);
  ::close(read_only);
  rt::write_line(rt::kStdOut, "lost");
  std::string line;
  rt::read_line(rt::kStdIn, line);
  ::dup2(saved, out);
  ::close(saved);
}

VectorWidth widest_width() {
  for (VectorWidth w : {VectorWidth::Avx512, VectorWidth::Avx2})
    if (machine_runs(w)) return w;
  return VectorWidth::Plain;
}

// The items of every kind that the process keeps: the platform's tables,
// the holders of the services, and shared blocks of each part of the
// program. The terminal stays captured throughout, so that its units are
// the reset's to start afresh, not the capture's.
TEST(ProcessState, EveryItemIsBackAtItsStartAfterTheReset) {
  test::TempDir dir;
  test::Terminal term;
  test::reset_all();
  const float first_random = rt::random_uniform();  // the generator's first from its start
  test::reset_all();

  constexpr i4 kUnit = 30, kLogUnit = 31, kFailingUnit = 32;
  struct stat noted {};
  std::optional<ClashNaming> clash;
  std::optional<WriteThrough> through;
  std::optional<StagedOutput> staged;
  std::optional<WorkFile> work;
  i4 choice_log_unit = 0;
  const std::vector<StateItem> items = {
      // First, before the terminal's output is made to fail (the run state
      // as start-up leaves it, then a delete-file request).
      {"the unit of the basic options' log file",
       [&] {
         // Named on the command line: opened with no question.
         test::start_run_state();
         KLBAS1.log_given = 1;
         KLBAS1.log_name = "choice.log";
         i4 batch = 0, brief = 0, sif = 0, log = 0, pending = 0, report = 0, keep = 0;
         Text<1> stikind("n");
         Text<70> message, e;
         KLPBOP("+", "log", batch, brief, stikind, sif, log, message, "test", pending, report, keep, e);
         ASSERT_EQ(log, 1) << e.view();
         Text<1> mode;
         KLLOG(mode, choice_log_unit, e);
       },
       [&] {
         // "log" turned off closes, deleting it, no file on that unit now.
         test::write_file("choice.probe", "");
         rt::open(choice_log_unit, "choice.probe", rt::OpenOptions());
         i4 batch = 0, brief = 0, sif = 0, log = 1, pending = 0, report = 0, keep = 0;
         Text<1> stikind("n");
         Text<70> message, e;
         KLPBOP("-", "log", batch, brief, stikind, sif, log, message, "test", pending, report, keep, e);
         rt::close(choice_log_unit);
         return test::file_exists("choice.probe");
       }},
      {"a delete-file request's name",
       [&] {
         bool on = true;
         i4 unit = kUnit;
         KLDFRO("so", on, unit, Text<512>("delete-me.txt"), Text<70>());
       },
       [&] {
         // Its switch on again alone: it names no file.
         KLRUN.rcon(20) = 'y';
         bool on = false;
         i4 unit = 0;
         Text<512> name("?");
         KLDFRO("?o", on, unit, name, Text<70>());
         return on && name.blank();
       }},
      {"a fault armed", [&] { rt::arm_lasting_file_fault(rt::FaultOp::Open, "probe.txt", EACCES); },
       [&] { return rt::open(kUnit, "probe.txt", rt::OpenOptions()) == rt::kOk && rt::close(kUnit, true) == rt::kOk; }},
      {"a unit connected", [&] { ASSERT_EQ(rt::open(kUnit, "kept.txt", rt::OpenOptions()), rt::kOk); },
       [&] { return !rt::is_connected(kUnit) && test::file_exists("kept.txt"); }},
      {"standard output's failure kept for its flush", fail_standard_output_unasked,
       [&] { return rt::flush(rt::kStdOut) == rt::kOk; }},
      {"new files staged", [&] { rt::stage_new_files(true); }, [&] { return !rt::stages("new.rpt"); }},
      {"a temporary name claimed", [&] { ASSERT_EQ(rt::claim_new_file("klxx9.tmp"), rt::kOk); },
       [&] { return !rt::is_claimed("klxx9.tmp") && !test::file_exists("klxx9.tmp"); }},
      {"a file noted for the signal handler",
       [&] {
         test::write_file("noted.tmp", "scratch");
         ::stat("noted.tmp", &noted);
         ASSERT_TRUE(rt::note_interrupt_removal(dir.file("noted.tmp"), noted.st_dev, noted.st_ino));
       },
       [&] { return !rt::noted_for_interrupt_removal(noted.st_dev, noted.st_ino); }},
      {"an input file", [&] { rt::note_input_file("data.har"); }, [&] { return !rt::is_input_file("data.har"); }},
      {"the command line",
       [&] {
         const char* argv[] = {"keldrovan", "-cmf", "run.cmf"};
         rt::set_command_line(3, argv);
       },
       [&] { return rt::command_line().empty(); }},
      {"the random generator", [&] { rt::random_seed(7); },
       [&] { return rt::random_uniform() == first_random; }},
      {"a floating-point flag", [&] { std::feraiseexcept(FE_DIVBYZERO); },
       [&] { return rt::fp_exceptions(false) == 0; }},
      {"the log file not opened", [&] { log_file_not_opened() = true; }, [&] { return !log_file_not_opened(); }},
      {"a failed write not passed up, standard output failed",
       [&] {
         ASSERT_EQ(rt::open(kFailingUnit, "failing.txt", rt::OpenOptions()), rt::kOk);
         rt::arm_fault(rt::FaultOp::Write, kFailingUnit, 1, 28);
         KLTOWE("f", kFailingUnit, "x", "line");
         // With a log file that takes the terminal's lines, nothing goes to
         // standard error.
         ASSERT_EQ(rt::open(kLogUnit, "run.log", rt::OpenOptions()), rt::kOk);
         KLRUN.rcon(19) = 'b';
         KLRUN.runi(3) = kLogUnit;
         rt::arm_fault(rt::FaultOp::Flush, rt::kStdOut, 1, 28);
         Text<70> e;
         terminal_lines_out(e);
         EXPECT_TRUE(standard_output_failed());
       },
       [&] {
         // KLTOW passes a waiting failure up before it looks at its arguments.
         Text<70> e;
         KLTOW("t", 0, "?", " ", e);
         return !standard_output_failed() && trimmed(e.view()) == "E-Unexpected SPACE";
       }},
      {"a run file being opened, written through, staged, a work file",
       [&] {
         clash.emplace("Report file");
         through.emplace(rt::Through::DeviceOrFifo);
         staged.emplace();
         work.emplace();
       },
       [&] {
         return ClashNaming::kind().empty() && WriteThrough::kinds() == rt::Through::None && !StagedOutput::on() &&
                !WorkFile::on();
       }},
      {"an answer line counted",
       [&] {
         Text<1> ch;
         Text<70> e;
         i4 line = 0, pos = 0, count = 0;
         KLSTIL("i", "n", ch, line, pos, count, e);
       },
       [&] {
         Text<1> ch;
         Text<70> e;
         i4 line = 0, pos = 0, count = -1;
         KLSTIL("L", "n", ch, line, pos, count, e);
         return count == 0;
       }},
      {"NLFNAM's last length", [&] { EXPECT_EQ(NLFNAM("abc", 3, Text<70>()), 3); },
       [&] { return NLFNAM("x", 1, Text<70>("E-given")) == 0; }},
      {"a header found", [&] { ha::note_header_found(kUnit, "ABCD"); },
       [&] { return ha::header_found(kUnit) == "    "; }},
      {"the vector width", [&] { choose_vector_width(VectorWidth::Plain); },
       [&] { return vector_width() == widest_width(); }},
      {"routines a test replaced",
       [&] {
         model_block_callees().SSST = nullptr;
         coefficient_store().size = nullptr;
         statement_outlets().real_text = nullptr;
       },
       [&] {
         return model_block_callees().SSST != nullptr && coefficient_store().size != nullptr &&
                statement_outlets().real_text == real_text_outlet;
       }},
      {"KLRUN", [&] { KLRUN.start(); }, [&] { return KLRUN.rcon(1) == '\0' && KLRUN.runi(1) == 0; }},
      {"KLBAS1", [&] { KLBAS1.log_name = "run.log"; }, [&] { return KLBAS1.log_name.blank(); }},
      {"the unit table",
       [&] {
         i4 unit = 0;
         Text<70> e;
         KLUNIT("new", unit, e);
       },
       [&] { return UNIT_TABLE.in_use[0] == 0; }},
      {"KLCM", [&] { KLCM.NUMCM = 2; }, [&] { return KLCM.NUMCM == 0; }},
      {"MAINST", [&] { MAINST.USECMF = true; }, [&] { return !MAINST.USECMF; }},
      {"QGDEBG", [&] { QGDEBG.at(5) = true; }, [&] { return !QGDEBG.at(5); }},
      {"DXINC5", [&] { DXINC5.NUMST = 4; }, [&] { return DXINC5.NUMST == 0; }},
      {"PFLGL", [&] { PFLGL.NOERRS = true; }, [&] { return !PFLGL.NOERRS; }},
      {"keldrovan_v1", [&] { keldrovan_v1.NSIMRS = 3; }, [&] { return keldrovan_v1.NSIMRS == 0; }},
  };
  for (const StateItem& item : items) {
    SCOPED_TRACE(item.name);
    item.change();
  }
  test::reset_all();
  for (const StateItem& item : items) EXPECT_TRUE(item.at_start()) << item.name;
}

}  // namespace
}  // namespace kel
