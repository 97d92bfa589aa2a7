// The encoder of a parsed WRITE or DISPLAY extra statement: it walks the
// statement's token list, builds the statement's description (object,
// destination, arguments and the indices over them, the chains of subset
// maps an argument over a subset needs), checks it against the model's
// tables and writes it to the extra statement file as a "3t" group in the
// layout of the Auxiliary Statement file's write and display groups.
#pragma once

#include <span>
#include <string_view>

#include "extra/encode/token_reader.h"
#include "extra/parse/coefficient_table.h"
#include "platform/fixed_text.h"

namespace kel {

struct Qbcd3tArgs {
  i4 entry;                    // the statement's own entry in the statement table
  i4 exsun;                    // the extra statement file
  std::string_view kind;       // "wr" or "ds"
  i4 first;                    // the statement's first record on the token list
  const TokenSpan& tokens;     // the token list, up to the statement's last record
  std::string_view wrinfo;     // the information texts of a write and of a display
  std::string_view dsinfo;
  const CoefficientTable& cs;
  i4 mmnfl;                    // the logical-file table
  i4 numfl;
  CharArrayRef flfm;
  CharArrayRef fltoo;
  CharArrayRef flspsp;
  std::span<i4> flrls;         //   raised for a spreadsheet write
  i4 mmnss;                    // the subset table
  i4 numss;
  std::span<const i4> ssltsn;
  std::span<const i4> ssbgsn;
  const SetColumns& sets;
};

// Encodes the statement. Sets NSSBFI to numss first, so that the subset
// relations the statement's own parse added are walked too.
void QBCD3T(const Qbcd3tArgs& a, Chars err);

}  // namespace kel
