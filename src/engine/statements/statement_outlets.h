// The writers and readers that read, write and display statements hand their
// values to outside Header Array files: text data files and the terminal,
// their comment lines, set mappings on text files, GAMS files, set elements
// and the Display file. Each is held here so that it can be connected once
// its own routine exists (or replaced by a test); one that is not connected
// makes the statement fail with the internal error "E-<routine> not available".
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The set tables a text transfer labels its values with (MMNST, STNM,
// STELST, ELAD, MMEL, STEL).
struct TextSetTables {
  i4 nsets = 0;
  CharArrayRef setnam;
  CharArrayRef setcod;
  std::span<const i4> setpos;
  i4 nnames = 0;
  CharArrayRef elnams;
};

// What a read or write of a real array on a text data file or the terminal
// (unit 0) passes to RWR7TX.
struct RealTextTransfer {
  std::string_view action;        // "r" or "w"
  i4 unit = 0;
  std::string_view shape;         // "a": the values with extents and starts; "v": in work as a vector
  i4 n = 0;                       // number of arguments
  std::array<i4, 7> extents{};
  std::span<float> values;
  std::array<i4, 7> starts{};
  std::span<float> work;          // "DWA", first usable position 1
  std::array<i4, 7> counts{};
  Chars order;                    // "row", "col", "sso"; a read leaves the order found
  std::string_view separator;
  i4 recl = 0;
  i4 txtwid = 0;
  std::string_view name;          // coefficient name
  std::array<i4, 7> sets{};       // sets for labels
  std::array<i4, 7> elpos{};      // element positions, 0 whole set
  TextSetTables tables;
  bool report = false;
};

// The same for an integer array of at most 2 arguments (RWI2TX).
struct IntegerTextTransfer {
  std::string_view action;
  i4 unit = 0;
  Chars order;
  i4 n = 0;
  std::span<i4> values;
  std::string_view separator;
  i4 recl = 0;
  std::array<i4, 2> extents{};
  std::array<i4, 2> starts{};
  std::array<i4, 2> counts{};
  i4 txtwid = 0;
  std::string_view name;
  std::array<i4, 2> sets{};
  std::array<i4, 2> elpos{};
  TextSetTables tables;
  bool report = false;
};

// RWR7TX and RWI2TX with the arguments of a read or write statement.
bool real_text_outlet(const RealTextTransfer& t, Chars err);
bool integer_text_outlet(const IntegerTextTransfer& t, Chars err);

struct StatementOutlets {
  // Return the success flag; false without an error text means the values
  // were not read or written.
  bool (*real_text)(const RealTextTransfer& t, Chars err) = real_text_outlet;
  bool (*integer_text)(const IntegerTextTransfer& t, Chars err) = integer_text_outlet;
};

StatementOutlets& statement_outlets();
// Back to the connected routines.
void reset_statement_outlets();

// Reports an outlet that is not connected: the internal-error notice, then
// the trace of CALLER with "E-<routine> not available".
void outlet_not_available(std::string_view routine, std::string_view caller, Chars err);

}  // namespace kel
