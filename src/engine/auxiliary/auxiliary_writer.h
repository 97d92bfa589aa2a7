// Writing the Auxiliary Statement file and the Auxiliary Table file of a
// model from its description, in the layouts that the engine's readers take.
#pragma once

#include <vector>

#include "engine/auxiliary/model_description.h"
#include "platform/fixed_text.h"

namespace kel {

// The statement table of the model: per statement its kind, its number of
// coefficient entries and the entries end to end (reads and writes their
// coefficient; formulas their target and then the coefficients they read).
struct StatementTable {
  std::vector<std::string> igtp;
  std::vector<i4> ncsr;
  std::vector<i4> csri;
};
StatementTable statement_table(const ModelDescription& m);

// Writes the Auxiliary Statement file on an open unformatted unit; returns
// the platform status of the first write that failed, else 0.
i4 write_statement_file(const ModelDescription& m, i4 unit);

// Writes the Auxiliary Table file on an open unformatted unit through the
// Header Array writers (echo off), with the statement file's stamp in "DTXT".
void write_table_file(const ModelDescription& m, i4 unit, Chars err);

}  // namespace kel
