// A fixture for the tests of the statement routines: the engine fixture (the
// statement words among the state it resets), a small model of sets with
// their element names, and Header Array arrays written with their set
// labelling.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/fixed_text.h"

namespace kel::test {

// The model's set tables with room for a few sets and names.
struct ModelSets {
  static constexpr i4 kRoom = 20;
  i4 numst = 0;
  CharArray stnm{12, kRoom}, stelst{1, kRoom}, stlb{80, kRoom}, stelhd{4, kRoom};
  std::vector<i4> ssz = std::vector<i4>(kRoom, -1), szub = std::vector<i4>(kRoom, 0),
                  elad = std::vector<i4>(kRoom, 0), stist = std::vector<i4>(kRoom, 0);
  CharArray stel{12, 0};
  // A set with element names (status "k"); its number.
  i4 add(const std::string& name, const std::vector<std::string>& names);
  // A set of a size without names (status "u").
  i4 add_unnamed(const std::string& name, i4 size);
  i4 mmel() const { return static_cast<i4>(stel.count()); }
};

// One argument of an array on a file: its set and that set's names (code
// "k"), or one element of a set (code "e", elpos its position).
struct FileArg {
  std::string set;
  std::vector<std::string> names;
  char code = 'k';
  i4 elpos = 0;
};

// Writes an "RE" array of the given sizes with its labelling (coefficient
// name coef) on unit; ASSERTs it was written.
void write_labelled(i4 unit, std::string_view header, std::string_view coef, const std::vector<float>& values,
                    const std::vector<i4>& sizes, const std::vector<FileArg>& args, std::string_view lname = "");
// Writes an "RL" array (no labelling).
void write_unlabelled(i4 unit, std::string_view header, const std::vector<float>& values,
                      const std::vector<i4>& sizes, std::string_view lname = "");

// Opens the file name of the current directory on unit: new, or old to read.
void open_header_file(i4 unit, const std::string& name, bool create);

class StatementTest : public EngineTest {
 protected:
  static i4 warnings();
  // Whether the terminal shows every one of the texts (and clears what it showed).
  bool shown_all(std::initializer_list<std::string_view> texts);
};

}  // namespace kel::test
