/*
 * Helpers shared by the QGONDF stages. The error returns label the trace with "QGONDF", so a
 * failing stage reports as QGONDF itself. The name builders cut a fixed-width suffix or stem down
 * to its recorded length.
 */
#include "run/files/main_file_steps.h"

#include <algorithm>

#include "services/error_trace.h"
#include "services/temporary_names.h"

namespace kel::main_files {

constexpr std::string_view kName = "QGONDF";

bool passed_up(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

bool fail(std::string_view text, Chars err) {
  err = text;
  PERETM(kName, err);
  return false;
}

bool fail_internal(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
  return false;
}

std::string_view suffix(const QgondfState& s, MainFileSuffixes::Code code) {
  // For example, a recorded length of 3 keeps the first three characters. A length of zero or
  // below gives an empty suffix.
  return s.suffixes.suffix[code].view().substr(0, static_cast<std::size_t>(std::max<i4>(0, s.suffixes.length[code])));
}

std::string sln_name(const QgondfState& s, std::string_view suf) {
  return std::string(s.sln_stem.view().substr(0, static_cast<std::size_t>(std::max<i4>(0, s.sln_stem_length)))) +
         std::string(suf);
}

std::string temporary_name(std::string_view suf, Chars err) {
  Text<512> name;
  KLTMPN(suf, name, err);
  return std::string(trimmed(name.view()));
}

}  // namespace kel::main_files
