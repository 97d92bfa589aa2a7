// The per-coefficient integer tables of the model, loaded from the Auxiliary
// Table file, in their word order (914 four-byte words).
#pragma once

#include <array>
#include <span>

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kMmncs = 46;   // coefficient slots
inline constexpr i4 kMmcstn = 114; // argument-set entries of all coefficients
inline constexpr i4 kMmnrd = 20;   // read-statement slots

struct QgextBlock {
  std::array<i4, kMmncs> CSNIND{};        // words 1-46 "CNIN": arguments of each coefficient
  std::array<i4, kMmncs> CSSTRT{};        // 47-92: start of each coefficient's arguments in CSSTN
  std::array<i4, kMmncs> CSDI{};          // 93-138 "CSDI"
  std::array<i4, kMmncs> DWKP{};          // 139-184 "DWKP"
  std::array<i4, kMmncs> CSPOS{};         // 185-230 "CSPS": positions in RCMEM or ICMEM
  std::array<i4, kMmcstn> CSSTN{};        // 231-344 "CSTN": argument sets of all coefficients
  std::array<i4, kMmncs> CSRP{};          // 345-390 "CSRP"
  std::array<i4, kMmncs> CSMPDM{};        // 391-436 "CSMD"
  std::array<i4, kMmncs> CSMPCD{};        // 437-482 "CSMC"
  std::array<i4, 2> words483{};           // 483-484: two single words
  std::array<i4, kMmncs * 7> CSSZAS{};    // 485-806 "CSDM": set sizes per coefficient and argument
  std::array<i4, 9> words807{};           // 807-815: not used
  std::array<i4, kMmncs + 1> CSUPOS{};    // 816-862 "UCWS"
  std::array<bool, kMmncs> CSOW{};        // 863-908: "CSOW" letters as flags
  std::array<i4, 6> words909{};           // 909-914
  void reset() { *this = QgextBlock(); }
};
extern QgextBlock QGEXT;

}  // namespace kel
