// The readable description of the model from which the Auxiliary files are
// written: its files, sets, subsets, coefficients and statements in the
// model's order. The syntax is told at the top of tools/keldrovan.model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

struct ModelFile {
  std::string name;  // logical name
  bool old = true;   // "old" (read) or "new" (written)
  bool text = false; // a text data file, else a Header Array file
  bool gams = false; // a file of GAMS form (new files only)
};

struct ModelSet {
  std::string name;
  std::string label;
  i4 maxsize = 0;
  std::string how;  // "listed", "read", "union", "complement"
  std::vector<std::string> elements;  // listed
  i4 file = 0;                        // read: logical file
  std::string header;                 // read: header of the names
  i4 operand1 = 0, operand2 = 0;      // union, complement
};

struct ModelSubset {
  i4 small = 0, big = 0;
  bool numbers = false;  // the map is read as numbers, else made from the names
  i4 file = 0;
  std::string header;
};

struct ModelCoefficient {
  std::string name;
  std::string label;
  std::vector<i4> sets;  // first index first
};

struct ModelRead {
  i4 coefficient = 0;
  i4 file = 0;
  std::string header;
};

struct ModelFormula {
  std::vector<i4> coefficients;  // the target first, then those it reads
};

// A write of a coefficient, of one set's elements, or of every set with
// known elements (then coefficient and set are 0).
struct ModelWrite {
  i4 coefficient = 0;
  i4 set = 0;
  bool all_sets = false;
  i4 file = 0;
  std::string header;
  std::string long_name;
};

// A display of a whole coefficient with its label line.
struct ModelDisplay {
  i4 coefficient = 0;
  std::string text;
};

// One statement: its two-letter kind and its index (from 1) among the
// statements of its kind; statement numbers run from 1 in model order.
struct ModelStatement {
  std::string kind;
  i4 index = 0;
};

struct ModelDescription {
  std::string stamp;  // creation stamp of the Auxiliary files
  std::string info;   // name of the information file shown in the banner
  std::vector<ModelFile> files;
  std::vector<ModelSet> sets;
  std::vector<ModelSubset> subsets;
  std::vector<ModelCoefficient> coefficients;
  std::vector<ModelRead> reads;
  std::vector<ModelFormula> formulas;
  std::vector<ModelWrite> writes;
  std::vector<ModelDisplay> displays;
  std::vector<ModelStatement> statements;
};

// Reads the description from a text file; on failure false, with the line
// and what is wrong in problem.
bool read_model_description(std::string_view path, ModelDescription& m, std::string& problem);

}  // namespace kel
