// Steps shared by the stages of QGONDF that open the main files: their trace
// lines (named "QGONDF"), the suffix table and the names made from the
// Solution file's stem.
#pragma once

#include <string>
#include <string_view>

#include "platform/fixed_text.h"
#include "run/files/run_control_stages.h"

namespace kel::main_files {

// A callee failed: QGONDF's trace line, true.
bool passed_up(Chars err);
// err := text with QGONDF's trace; false.
bool fail(std::string_view text, Chars err);
// As fail, after the internal-error notice.
bool fail_internal(std::string_view text, Chars err);

// The suffix of a main file's code word.
std::string_view suffix(const QgondfState& s, MainFileSuffixes::Code code);
// The Solution stem followed by a suffix.
std::string sln_name(const QgondfState& s, std::string_view suf);
// A free temporary name with the suffix.
std::string temporary_name(std::string_view suf, Chars err);

}  // namespace kel::main_files
