// Writing the Auxiliary Statement file and the Auxiliary Table file of a
// model from its description, in the layouts that the engine's readers take.
#pragma once

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "engine/auxiliary/model_description.h"
#include "engine/auxiliary/statement_records.h"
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

// The head of the Auxiliary Statement file: the version in "XSVN" and the
// records of "BENF", "DXEN" and "BPNF".
struct StatementFileHead {
  i4 version = kAuxiliaryVersion;
  BenfSection benf;
  std::array<i4, 8> dxen{};
  BpnfSection bpnf;
};
StatementFileHead statement_file_head(const ModelDescription& m);

// Writes the head's sections in their order; returns the platform status of
// the first write that failed, else 0.
i4 write_statement_head(const StatementFileHead& h, i4 unit);

// A long-name record: the long name at its length.
struct LongNameRecord {
  std::string text;
};
// One record of a statement group, and a statement's group: its kind record,
// then its set record ("st"), its subset record ("ss"), or its description
// record ("rd", "ds") and for a write ("wr") the long-name record after it.
using StatementRecord = std::variant<KindRecord, SetRecord, SubsetRecord, DescriptionRecord, LongNameRecord>;
struct StatementGroup {
  std::vector<StatementRecord> records;
};
// The groups of the model's statements that have records, in their order.
std::vector<StatementGroup> statement_groups(const ModelDescription& m);
// Writes a group's records in their order; the status as below.
i4 write_statement_group(const StatementGroup& g, i4 unit);

// Writes the Auxiliary Statement file on an open unformatted unit: the head,
// the listed element names under "BFE " and the statement groups after
// "BCBC"; returns the platform status of the first write that failed, else 0.
i4 write_statement_file(const StatementFileHead& head, const ModelDescription& m,
                        const std::vector<StatementGroup>& groups, i4 unit);
// The model's own: its head and groups.
i4 write_statement_file(const ModelDescription& m, i4 unit);

// One array of the Auxiliary Table file: strings of one length ("1C"), or an
// integer matrix ("2I", first index fastest).
struct TableArray {
  std::string header;
  std::string long_name;
  bool strings = true;
  i4 length = 1;                      // strings: their length
  std::vector<std::string> texts;     // strings
  i4 rows = 0, cols = 1;              // integers: the matrix's extents
  std::vector<i4> ints;               // integers
};

// The arrays of the model's Auxiliary Table file, in the order written.
std::vector<TableArray> table_arrays(const ModelDescription& m);

// Writes arrays on an open unformatted unit through the Header Array writers,
// after switching the Header Array echo off.
void write_table_arrays(const std::vector<TableArray>& arrays, i4 unit, Chars err);

// Writes the model's Auxiliary Table file: write_table_arrays(table_arrays(m)).
void write_table_file(const ModelDescription& m, i4 unit, Chars err);

// Writes both Auxiliary files of the model, root + ".ziz" and root + ".vuv"
// (replacing older ones), through unit; "" or what failed.
std::string write_auxiliary_files(const ModelDescription& m, const std::string& root, i4 unit);

}  // namespace kel
