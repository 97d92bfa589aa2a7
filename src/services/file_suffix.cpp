/*
 * Maps a code word to a four-character file suffix by a linear search of a fixed table, compared
 * with text_eq. An unknown word sets an error and a trace line, and leaves suffix as it was.
 */
#include "services/file_suffix.h"

#include <array>
#include <utility>

#include "services/error_trace.h"

namespace kel {

namespace {

// Code words in the order in which they are tested, with their suffixes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kSuffixes = {{
    {"sln", ".sl4"}, {"eq", ".eq4"},  {"env", ".en4"}, {"lu", ".lu4"},  {"rhs", ".rh4"}, {"lhs", ".lh4"},
    {"sbt", ".sbt"}, {"stp", ".st4"}, {"smd", ".d4t"}, {"prynel_print", ".pr5"},         {"for", ".for"},
    {"cdc", ".qbc"}, {"cds", ".qb7"}, {"csw", ".qb8"}, {"cmw", ".qbm"}, {"ziz", ".ziz"}, {"vuv", ".vuv"},
    {"dxs", ".dxs"}, {"dxt", ".dxt"}, {"exs", ".exs"}, {"log", ".log"}, {"qbi", ".qbi"}, {"inf", ".inf"},
    {"rec", ".qbr"}, {"inr", ".qb0"}, {"qbl", ".qbt"}, {"elt", ".qbe"}, {"cve", ".qb5"}, {"cnw", ".qb3"},
    {"bcv", ".bcv"}, {"cwk", ".cwk"}, {"swk", ".swk"}, {"pwk", ".pwk"}, {"ewk", ".ewk"}, {"uwk", ".uwk"},
    {"dwk", ".dwk"}, {"iwk", ".iwk"}, {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud4", ".ud4"}, {"ud5", ".ud5"},
    {"ud6", ".ud6"}, {"ud7", ".ud7"}, {"ud8", ".ud8"}, {"ud9", ".ud9"}, {"inx", ".inx"},
}};

}  // namespace

void KLSUF(std::string_view code, Chars suffix, i4& length, Chars err) {
  // length is set to 4 before the search, so even an unknown word returns 4.
  length = 4;
  for (const auto& [word, suf] : kSuffixes) {
    // The first matching entry wins, so table order decides between words that compare equal.
    if (text_eq(code, word)) {
      suffix = suf;
      return;
    }
  }
  err = "E-Unknown codeword";
  PERETM("KLSUF ", err);
}

}  // namespace kel
