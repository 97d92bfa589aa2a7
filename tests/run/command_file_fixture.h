// Fixture of the tests of the Command-file statements: the run state as the
// options step leaves it with a Command file (batch, no recovery), the
// terminal captured, and a Command file read into the statement store as the
// main program reads it: counting first, then storing into a store sized
// from the count.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/tables/allocation.h"
#include "platform/fixed_text.h"
#include "run/blocks/cplog7.h"
#include "run/blocks/niouf.h"
#include "run/blocks/qgas1.h"
#include "run/blocks/qgchel.h"
#include "run/blocks/qgdebg.h"
#include "run/blocks/qgincf.h"
#include "run/blocks/qglg1.h"
#include "run/command_file/command_file_root.h"
#include "run/command_file/command_table.h"
#include "run/command_file/statement_store.h"
#include "services/command_file.h"
#include "services/file_name_dialogue.h"
#include "services/run_state.h"
#include "services/start_of_run.h"
#include "services/startup_block.h"
#include "services/unit_table.h"
#include "support/test_support.h"

namespace kel::test {

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

class CommandFileTest : public start_of_run::Fixture {
 protected:
  void SetUp() override {
    start_of_run::Fixture::SetUp();
    QGCHEL.levels = "wynn";
  }

  // Writes the Command file, opens it as the options step does and reads it
  // through QGRCMF, counting only. Its error text.
  std::string count_cmf(std::string_view content, std::string_view name = "run.cmf") {
    write_file(std::string(name), content);
    KLBAS1.cmf_name = name;
    KLSCMF(true);
    KLSREC(false);
    Text<70> err;
    KLUNIT("new", cmf_unit, err);
    bool opened = false;
    OPFLPN(cmf_unit, name, "old", "formatted", opened, err);
    EXPECT_TRUE(opened) << err.str();
    KLALCM("p", 1, 1, err);
    QGRCMF(cmf_unit, KLCM.MMCMCH, "MMCMCH", KLCM.CMCH, KLCM.MMCM, "MMCM", KLCM.CMST, KLCM.CMEN, KLCM.NUMCM, true,
           kDebugOptions, QGDEBG.all(), err);
    counted_chars = KLCM.CMST[0];
    return err.str();
  }
  // The storing reading into a store of the counted sizes. Its error text.
  std::string store_cmf() {
    Text<70> err;
    KLALCM("d", KLCM.NUMCM, counted_chars, err);
    QGRCMF(cmf_unit, KLCM.MMCMCH, "MMCMCH", KLCM.CMCH, KLCM.MMCM, "MMCM", KLCM.CMST, KLCM.CMEN, KLCM.NUMCM, false,
           kDebugOptions, QGDEBG.all(), err);
    return err.str();
  }
  // Both readings, as the main program makes them: the error text of the failing one, else blank.
  std::string read_cmf(std::string_view content, std::string_view name = "run.cmf") {
    const std::string err = count_cmf(content, name);
    return err[0] == 'E' ? err : store_cmf();
  }
  // The statements as stored, end to end.
  static std::string stored() { return std::string(KLCM.CMCH.begin(), KLCM.CMCH.end()); }
  // Whether statement n (from 1) is marked taken.
  static bool taken(i4 n) { return KLCM.CMST[static_cast<std::size_t>(n - 1)] < 0; }

  i4 counted_chars = -1;
  i4 cmf_unit = 0;
};

}  // namespace kel::test
