// A print unit for the tests of the labelled printing and the Display file:
// a file in the test's own directory open on a unit of the unit table with a
// chosen line width, and the lines written to it read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fixed_text.h"
#include "support/test_support.h"

namespace kel::test {

class PrintUnit {
 public:
  // Resets the process's state (reset_all), starts the run state (terminal
  // on, no log) and opens out.dis on a new unit of the given width.
  explicit PrintUnit(i4 width = 80);
  ~PrintUnit();
  PrintUnit(const PrintUnit&) = delete;
  PrintUnit& operator=(const PrintUnit&) = delete;

  i4 unit() const { return unit_; }
  // The lines written so far (line ends removed); the file stays open.
  std::vector<std::string> lines();
  // The whole file as bytes.
  std::string text();

 private:
  TempDir dir_;
  i4 unit_ = 0;
};

// Lines of text split at line feeds (the last line end removed).
std::vector<std::string> split_lines(const std::string& text);

// A line of n copies of c.
inline std::string repeat(char c, std::size_t n) { return std::string(n, c); }

}  // namespace kel::test
