// Whole runs of the built keldrovan: a temporary directory holding a copy of
// the program with its Auxiliary files beside it, sample input data from the
// sample-data tool, and a Command file written by the test; the program runs
// there with an empty standard input.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/auxiliary/model_description.h"
#include "support/header_array_files.h"
#include "support/test_support.h"

namespace kel::test {

// The sets whose names are read from data and that lie in no other set read
// from data (by number, from 1), and the sizes the whole runs give them: 5, 7, 9 ... in
// set order.
std::vector<std::pair<i4, int>> free_sets(const ModelDescription& m);
// The sample-data tool's arguments for those sizes ("NAME=SIZE").
std::vector<std::string> size_arguments(const ModelDescription& m);

// The file names of the runs: an input file as the sample-data tool writes
// it, <name>.har, an output file out_<name>.har (name in lower case).
std::string input_name(const ModelFile& f);
std::string output_name(const ModelFile& f);

// "file ... = ... ;" for every logical file of the model (input files as the
// sample-data tool names them, outputs out_<name>.har) and a log file.
std::string main_job_statements(const ModelDescription& m);

class MainJob : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes the Command file (run.cmf unless named) and runs
  // "keldrovan -cmf <name>"; the terminal goes to terminal. Returns the exit
  // status.
  int run(std::string_view cmf, const std::string& name = "run.cmf");

  // Puts a copy of this test program in place of the program (the Auxiliary
  // files stay beside it), so that a hidden test of it can run the main
  // program with faults armed inside the process.
  void use_test_program();
  // Runs the hidden test suite.DISABLED_name of that copy in the run's
  // directory, handing it setting (hidden_test_setting); the terminal goes
  // to terminal, standard error too unless errors names a file for it.
  // Returns the exit status.
  int run_hidden_test(const std::string& test, const std::string& setting = "", const std::string& errors = "");

  // The path in the run's directory.
  std::string file(std::string_view name) const { return dir_.file(name); }
  // Names of the files in the run's directory, sorted.
  std::vector<std::string> files() const;

  // The size of set number n in the sample data, when it is a free set.
  int set_size(i4 n) const;

  // Writes the input data of a model description (its path, absolute or from the run's
  // directory) with the sample-data tool, given its size arguments.
  ::testing::AssertionResult write_sample_data(const std::string& description, const std::vector<std::string>& sizes);

  // Puts the Auxiliary files of a variant of the model description (its
  // text) beside the program in place of the built ones, and reads the
  // variant into variant; false when the tool refuses it.
  ::testing::AssertionResult use_variant(const std::string& description);
  ModelDescription variant;

  TempDir dir_;
  ModelDescription model;
  std::string terminal;
};

// In a hidden test run by run_hidden_test: the setting handed to it.
std::string hidden_test_setting();

// In a hidden test: runs the main program with the words left in setting as
// its arguments (defaults when none are left). Ends the process.
void run_main_program(std::istream& setting, std::initializer_list<std::string> defaults = {});

// Replaces the one line of text that is exactly line.
::testing::AssertionResult replace_line(std::string& text, const std::string& line, const std::string& by);

// Whether the lines appear in text in this order (each after the end of the
// previous one); on failure, which one is missing.
::testing::AssertionResult in_order(const std::string& text, std::initializer_list<std::string_view> lines);
::testing::AssertionResult in_order(const std::string& text, std::span<const std::string_view> lines);

}  // namespace kel::test
