/*
 * Looks up element names for label lines and sends a built line to the terminal, a file or both.
 */
#include "text_files/labelled_lines.h"

#include <array>
#include <cstring>

#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

bool ElementNames::known(bool setsgv, i4 set) const {
  // The set number is checked against NSETS and the real sizes of both tables before its code is
  // read, counting from 1.
  return set >= 1 && setsgv && set <= nsets && static_cast<std::size_t>(set) <= setcod.count() &&
         static_cast<std::size_t>(set) <= setpos.size() && setcod.get(static_cast<std::size_t>(set))[0] == 'k';
}

// Does no checks of its own; known() must hold first.
i4 ElementNames::offset(i4 set) const { return setpos[static_cast<std::size_t>(set - 1)] - 1; }

bool ElementNames::name(i4 at, std::string_view& out, std::string_view routine, Chars err) const {
  if (at < 1 || at > nnames || static_cast<std::size_t>(at) > elnams.count()) {
    err = "E-Unexpected element position";
    KLPGER(0, err);
    PERETM(routine, err);
    return false;
  }
  out = elnams.get(static_cast<std::size_t>(at));
  return true;
}

bool put_line(char dest, i4 unit, std::string_view line, std::string_view routine, Chars err) {
  const bool to_terminal = dest == 't' || dest == 'b' || (dest == 'u' && unit == 0);
  const bool to_file = dest == 'f' || dest == 'b' || (dest == 'u' && unit != 0);
  // The terminal write comes first, and the file write is skipped if it set an error.
  if (to_terminal) KLTOG("t", 0, "%t", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (to_file && !err.is_error()) {
    std::array<char, 80> filed;
    filed[0] = ' ';
    // The file copy is one blank plus up to 79 characters, so a longer line is cut, and an empty
    // line is a single blank.
    const std::size_t n = std::min<std::size_t>(line.size(), 79);
    std::memcpy(filed.data() + 1, line.data(), n);
    KLTOG("f", unit, "%t", R"(\x)", R"(\x)", std::string_view(filed.data(), n + 1), " ", " ", 0, 0, 0.0f, 0.0f, err);
  }
  if (!err.is_error()) return true;
  PERET(routine);
  return false;
}

}  // namespace kel
