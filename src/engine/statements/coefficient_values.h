// The file of all coefficient values (SLC or CVL file), with their sets,
// subsets, read statements and descriptions, written after pass 1 when the
// Command file asks for it.
//
// This program writes no such file: the call changes nothing.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

struct QgwacvArgs {
  std::string_view caller{};   // "qg"
  std::string_view action{};   // "w"
  i4 cwkun = 0;              // unit of the work file
  std::string_view kind{};     // "slc"
  i4 ksol = 0;               // QGPF1 word 6
  i4 ksint = 0;
  i4 axtun = 0;
  bool cvlfil = false;       // the Command file asks for a CVL file
};
void QGWACV(const QgwacvArgs& a, Chars err);

}  // namespace kel
