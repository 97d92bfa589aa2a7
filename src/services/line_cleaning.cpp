#include "services/line_cleaning.h"

#include <cstring>

#include "services/error_trace.h"

namespace kel {

// One pass, left to right: a "!!" pair leaves one "!" and the scan goes on
// after the pair; a single "!" starts the comment. Everything kept is moved
// down over the characters removed, and the tail is blanked.
void KLISEX(Chars text, i4& noncom, Chars /*err*/) {
  const std::size_t n = text.size();
  char* t = text.data();
  std::size_t w = 0;
  std::size_t r = 0;
  while (r < n) {
    if (t[r] != '!') {
      t[w++] = t[r++];
      continue;
    }
    if (r + 1 < n && t[r + 1] == '!') {
      t[w++] = '!';
      r += 2;
      continue;
    }
    break;  // the comment begins here
  }
  if (w < n) std::memset(t + w, ' ', n - w);
  noncom = static_cast<i4>(w);
}

void KLRMCC(std::string_view intext, std::string_view blankset, std::string_view allowed, Chars outtext, i4& found,
            i4& firstpos, Chars err) {
  if (outtext.size() < intext.size()) {
    err = "E-OUTSTR not long enough";
    KLPGER(0, err);
    PERETM("KLRMCC", err);
    return;
  }
  outtext.fill(' ');
  found = 0;
  firstpos = 0;
  for (std::size_t i = 0; i < intext.size(); ++i) {
    const char c = intext[i];
    if (blankset.find(c) != std::string_view::npos) continue;  // already blank in outtext
    const auto code = static_cast<unsigned char>(c);
    if ((code < 32 || code == 127) && allowed.find(c) == std::string_view::npos) {
      if (found == 0) {
        found = 1;
        firstpos = static_cast<i4>(i + 1);
      }
      continue;
    }
    outtext[i] = c;
  }
}

}  // namespace kel
