// The description of one WRITE or DISPLAY statement that the encoder builds
// from the token list and writes as its records.
#pragma once

#include <array>

#include "engine/auxiliary/statement_records.h"
#include "extra/encode/write_encoder.h"
#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kMaxActiveIndices = 7;  // TPINSK

struct WriteDescription {
  bool write = false;                // else a display
  char letter = 's';                 // 's' whole object, 'c' with arguments, 'S' with subset maps
  i4 object = 0;                     // coefficient, or minus a set
  char mapping = 'i';                // 'c': a set mapping written BY_ELEMENTS
  i4 file = 0;                       // logical file; -1 the terminal; 0 a display
  Text<1> form;                      // "h", the file's form, "t" the terminal, blank a display
  Text<4> header;
  Text<kLongNameLength> lname;
  i4 lnlen = 1;
  i4 quantifiers = 0;
  i4 active = 0;                     // active indices: number and set
  std::array<i4, kMaxActiveIndices> index{};
  std::array<i4, kMaxActiveIndices> index_set{};
  i4 n = 0;                          // arguments
  std::array<char, kMaxListArguments> kinds{};
  std::array<i4, kMaxListArguments> values{};
  std::array<i4, kMaxListArguments> elsets{};
  std::array<i4, kMaxArguments> argsets{};   // for 'S': the set each argument runs over,
  std::array<i4, kMaxArguments> counts{};    //   the signed length of its chain,
  std::array<i4, kMaxChain> chain{};         //   all chains end to end
  i4 total = 0;
};

// Writes the statement's "3t" group (steps after the walk and the analysis).
void write_statement_group(const Qbcd3tArgs& a, const WriteDescription& d, Chars err);

// The encoder's own failures: the internal-error notice (unless quiet) and its trace.
void encoder_fault(std::string_view text, Chars err, bool notice = true);

}  // namespace kel
