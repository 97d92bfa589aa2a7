#include "services/install_params.h"

#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

struct IntParam {
  std::string_view key;
  i4 value;
};

// Compared in this order; the first key equal to the argument (blank-extended) wins.
constexpr IntParam kIntParams[] = {
    {"ff", 12},
    {"mmrli", 8000},
    {"mmrlr", 8000},
    {"mmrlch", 30000},
    {"mmrdr", 200},
    {"tab", 9},
    {"page width", 80},
    {"page length", 58},
    {"chprl", 4},
    {"chpi", 4},
    {"machf", 6},
    {"mxrecl", 32000},
    {"max read length", 512},
    {"case-sensitive file names", 0},
    {"ctrlz", 26},
    {"dirsep", 47},  // "/": the directory separator of this system
};

struct TextParam {
  std::string_view key;
  std::string_view value;
};

constexpr TextParam kTextParams[] = {
    {"npch", std::string_view("\x01", 1)},
    {"max real", "3.39E38"},
    {"min real", "-3.39E38"},
    {"max int", "2147483647"},
    {"min int", "-2147483647"},
};

}  // namespace

void KLBNF1(std::string_view key, i4& ival, Chars err) {
  // The keys hold no trailing blanks: a blank-extended comparison is one of
  // the key without its own.
  const std::string_view k = trimmed(key);
  for (const auto& p : kIntParams) {
    if (k == p.key) {
      ival = p.value;
      return;
    }
  }
  err = "E-Unexpected key";
  KLPGER(0, err);
  PERETM("KLBNF1", err);
}

void KLBNFC(std::string_view key, Chars value, i4& nchar, Chars err) {
  for (const auto& p : kTextParams) {
    if (text_eq(key, p.key)) {
      value = p.value;
      nchar = static_cast<i4>(p.value.size());
      return;
    }
  }
  KLTO1("\\n Unexpected KEY '%t'.", key, 0, err);
  if (err.is_error()) {
    PERET("KLBNFC");
    return;
  }
  err = "E-Unexpected key";
  PERETM("KLBNFC", err);
}

}  // namespace kel
