// The per-read integer tables of the model, loaded from the Auxiliary Table
// file, in their word order (200 four-byte words).
#pragma once

#include <array>

#include "platform/fixed_text.h"
#include "run/blocks/qgext.h"

namespace kel {

struct QgextiBlock {
  std::array<i4, kMmnrd> RDFLN{};      // words 1-20 "RDFN": logical file of each read
  std::array<i4, kMmnrd> RDDR{};       // 21-40 "RDDR"
  std::array<i4, kMmnrd> RDCSNO{};     // 41-60: coefficient of each read
  std::array<i4, kMmnrd * 7> RDAG{};   // 61-200 "RDAG": 20 x 7, read first
  void reset() { *this = QgextiBlock(); }
};
extern QgextiBlock QGEXTI;

}  // namespace kel
