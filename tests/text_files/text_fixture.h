// Fixture of the text-file tests: a temporary directory, the terminal
// captured, the process's state at its start before and after (an empty unit
// table) and the run state in its start-up values (recovery mode on, the
// Header Array echo on, no log file).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fault.h"
#include "platform/files.h"
#include "services/run_state.h"
#include "services/unit_table.h"
#include "support/test_support.h"
#include "text_files/how_much_data.h"

namespace kel::test {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    KLRUN.start();
    KLSLOG(false, 0, "n", err);
    KLSREC(true);
    KLSEHA("on", err);
    KLSSTI("n", 0, err);
    KLSSIF(false, 0, err);
    KLSCMF(false);
  }
  void TearDown() override { reset_all(); }
  // A unit of the unit table on a new file of that name, as wide as the
  // engine makes the unit of a text data file.
  i4 new_file(const std::string& name, i4 width = kTextFileWidth) {
    i4 unit = 0;
    KLUNIT("new", unit, err);
    i4 w = unit;
    KLUNIT("w" + std::to_string(width), w, err);
    rt::OpenOptions options;
    options.status = rt::OpenStatus::New;
    EXPECT_EQ(rt::open(unit, name, options), 0);
    return unit;
  }
  // The same for an old file, written first with content.
  i4 old_file(const std::string& name, std::string_view content) {
    write_file(name, content);
    i4 unit = 0;
    KLUNIT("new", unit, err);
    rt::OpenOptions options;
    options.status = rt::OpenStatus::Old;
    options.action = rt::Action::Read;
    EXPECT_EQ(rt::open(unit, name, options), 0);
    return unit;
  }
  // The file's content once its unit is closed.
  std::string closed(i4 unit, const std::string& name) {
    rt::close(unit);
    return read_file(name);
  }
  // Lines as the terminal shows them: each behind the terminal's one blank
  // column (an empty line of one blank shows as two).
  static std::string screen(std::string_view lines) {
    std::string s;
    bool start = true;
    for (char c : lines) {
      if (start) s.push_back(' ');
      s.push_back(c);
      start = c == '\n';
    }
    return s;
  }
  // Terminal output since the last call.
  std::string out() { return term.take(); }
  std::string error() const { return std::string(trimmed(err.view())); }

  TempDir dir;
  Terminal term;
  Text<70> err;
};

}  // namespace kel::test
