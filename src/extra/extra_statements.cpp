#include "extra/extra_statements.h"

#include <array>

#include "services/command_statements.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

constexpr std::array<std::string_view, 6> kKeywords = {"xfile", "xset", "xsubset", "xwrite", "xdisplay",
                                                        "xtransfer"};

// Whether word begins with the lower-case key, case ignored.
bool begins_with(std::string_view word, std::string_view key) {
  if (word.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (to_lower(word[i]) != key[i]) return false;
  return true;
}

// The subsets an "xset" statement implies: the first word after the keyword
// that decides (a "-" anywhere: a difference; "union" or "intersect": both
// operands), none when ";" comes first.
bool implied_subsets(i4 n, i4 from, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmbeg,
                     std::span<const i4> cmend, i4& count, Chars err) {
  count = 0;
  Text<512> word;
  for (i4 p = from;;) {
    i4 next = 0;
    CMGNWC(word, n, p, next, 0, mmcmch, cmch, mmcm, cmbeg, cmend, err);
    if (err.is_error()) return false;
    const std::string_view w = trimmed(word.view());
    if (w.find('-') != std::string_view::npos) {
      count = 1;
      return true;
    }
    if (begins_with(w, "union") || begins_with(w, "intersect")) {
      count = 2;
      return true;
    }
    if (w == ";") return true;
    p = next;
  }
}

}  // namespace

void QGCEXS(bool usecmf, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmbeg,
            std::span<const i4> cmend, i4 numcm, i4& nexfl, i4& nexst, i4& nexss, i4& nexwr, i4& nexds, i4& nexig,
            i4& nextr, i4 limit, std::span<const bool> debug, Chars err) {
  nexfl = nexst = nexss = nexwr = nexds = nexig = nextr = 0;
  if (!usecmf) return;
  const i4 last = std::min<i4>(numcm, static_cast<i4>(std::min(cmbeg.size(), cmend.size())));
  for (i4 n = 1; n <= last; ++n) {
    if (cmbeg[static_cast<std::size_t>(n - 1)] < 0) continue;
    Text<128> first;
    i4 next = 0;
    CMGNWC(first, n, 1, next, 0, mmcmch, cmch, mmcm, cmbeg, cmend, err);
    if (err.is_error()) return PERET("QGCEXS");
    const std::string_view w = first.view();
    if (text_eq(w, "xfile")) {
      ++nexfl;
    } else if (text_eq(w, "xsubset")) {
      ++nexss;
    } else if (text_eq(w, "xwrite")) {
      ++nexwr;
    } else if (text_eq(w, "xdisplay")) {
      ++nexds;
    } else if (text_eq(w, "xtransfer")) {
      ++nextr;
    } else if (text_eq(w, "xset")) {
      ++nexst;
      i4 implied = 0;
      if (!implied_subsets(n, next, mmcmch, cmch, mmcm, cmbeg, cmend, implied, err)) return PERET("QGCEXS");
      nexss += implied;
    }
  }
  nexig = nexfl + nexst + nexss + nexwr + nexds + nextr;
  if (limit < 81 || debug.size() < 81 || !debug[80]) return;
  KLTO2(" NEXFL=%i, NEXIG=%i", "\\x", " ", " ", nexfl, nexig, err);
  if (!err.is_error()) KLTO2(" NEXST=%i, NEXSS=%i", "\\x", " ", " ", nexst, nexss, err);
  if (!err.is_error()) KLTO2(" NEXWR=%i, NEXDS=%i", "\\x", " ", " ", nexwr, nexds, err);
  if (!err.is_error()) KLTO1(" NEXTR=%i", " ", nextr, err);
  if (err.is_error()) PERET("QGCEXS");
}

void QGPEAC(const QgpeacArgs& a, Chars err) {
  a.extrst = false;
  const i4 last = std::min<i4>(a.numcm, static_cast<i4>(std::min(a.cmbeg.size(), a.cmend.size())));
  for (i4 n = 1; n <= last; ++n) {
    if (a.cmbeg[static_cast<std::size_t>(n - 1)] < 0) continue;
    Text<512> first;
    i4 next = 0;
    CMGNWC(first, n, 1, next, 0, a.mmcmch, a.cmch, a.mmcm, a.cmbeg, a.cmend, err);
    if (err.is_error()) return PERET("QGPEAC");
    bool extra = false;
    for (std::string_view k : kKeywords) extra = extra || text_eq(first.view(), k);
    if (!extra) continue;
    KLTO(R"(\n Cannot have "extra" statements here.)", err);
    if (!err.is_error())
      KLTO1("\\n (These can only be allowed if you rerun QUELT\\n%s",
            "  without selecting option NXS at the Code stage.)", 0, err);
    if (err.is_error()) return PERET("QGPEAC");
    err = "E-Extra statements not allowed";
    PERETM("QGPEAC", err);
    return;
  }
}

void QGDEAC(const QgdeacArgs& a, Chars err) {
  Chars kind = a.kind_done;
  kind = a.actp;
  a.number_done = 0;
  KLNCAL("QGDEAC", err);
  PERET("QGDEAC");
}

}  // namespace kel
