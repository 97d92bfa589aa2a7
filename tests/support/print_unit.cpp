/*
 * Sets up one print unit for a test: reset state, run switches, a new unit of the chosen width,
 * and out.dis open on it. text and lines flush the unit and read the file back.
 */
#include "support/print_unit.h"

#include "platform/fault.h"
#include "platform/files.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace kel::test {

// dir_ is built before this body, so the relative out.dis lands in its directory. A width of 80
// sends "w80" to KLUNIT.
PrintUnit::PrintUnit(i4 width) {
  reset_all();
  KLRUN.start();
  Text<70> err;
  KLSLOG(false, 0, "n", err);
  KLSREC(true);
  KLSCMF(false);
  KLSSTI("n", 0, err);
  KLSSIF(false, 0, err);
  KLUNIT("new", unit_, err);
  KLUNIT("w" + std::to_string(width), unit_, err);
  EXPECT_FALSE(err.is_error()) << err.view();
  rt::OpenOptions o;
  o.status = rt::OpenStatus::New;
  EXPECT_EQ(rt::open(unit_, "out.dis", o), 0);
}

PrintUnit::~PrintUnit() {
  rt::close(unit_);
  rt::disarm_faults();
}

std::string PrintUnit::text() {
  rt::flush(unit_);
  return read_file(dir_.file("out.dis"));
}

std::vector<std::string> PrintUnit::lines() { return split_lines(text()); }

// "a\n\nb\n" gives "a", "", "b". A final line feed adds no empty entry, and empty text gives no
// lines.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace kel::test
