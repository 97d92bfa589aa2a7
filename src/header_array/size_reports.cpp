/*
 * Turns up to seven array sizes into a text such as "3x4" and uses it in two reports. KLCXSZ
 * builds the text. KLCHMD compares expected with found sizes and, when they differ beyond sizes of
 * 1, writes both texts in one message. RPRWHS writes the one-line note of an array read or written
 * when the echo is on.
 */
#include "header_array/size_reports.h"

#include <array>

#include "header_array/ha_support.h"

namespace kel {

using namespace ha;

void KLCXSZ(i4& lastd, i4 d1, i4 d2, i4 d3, i4 d4, i4 d5, i4 d6, i4 d7, Chars text, i4& ltext, Chars err) {
  const std::array<i4, 7> d{d1, d2, d3, d4, d5, d6, d7};
  i4 n = 0;
  if (lastd >= 0) {
    // A count given by the caller is used as it stands, capped at 7, even if it ends on sizes of
    // 1.
    n = std::min(lastd, 7);
  } else {
    // Keeps the position of the last size that is 0 or above 1: sizes 3,1,4,1,1,1,1 give n = 3 and
    // the text "3x1x4" with ltext 5.
    for (i4 i = 1; i <= 7; ++i)
      if (d[i - 1] == 0 || d[i - 1] > 1) n = i;
    lastd = n;
  }
  text.fill(' ');
  // All sizes 1, or a given lastd of 0, gives the text "1", and lastd then reports 1.
  if (n == 0) {
    text = "1";
    ltext = 1;
    lastd = 1;
    return;
  }
  std::size_t next = 1;  // column for the next character
  for (i4 i = 1; i <= n; ++i) {
    if (i > 1 && next <= text.size()) text.at(next++) = 'x';
    i4 digits = 0;
    KLPITC(d[i - 1], text.sub(next, text.size()), digits, err);
    if (traced("KLCXSZ", err)) return;
    next += static_cast<std::size_t>(digits);
  }
  ltext = static_cast<i4>(next - 1);
}

void KLCHMD(std::span<const i4> expdim, i4 ndim, std::span<const i4> fnddim, bool& agree, bool& exact, Chars err) {
  constexpr std::string_view kName = "KLCHMD";
  const std::size_t nfound = std::min<std::size_t>(std::clamp(ndim, 0, 7), fnddim.size());
  auto expected = [&](std::size_t i) { return i < expdim.size() ? expdim[i] : 1; };
  exact = true;
  for (std::size_t i = 0; i < 7; ++i)
    if (i < nfound ? fnddim[i] != expected(i) : expected(i) != 1) exact = false;
  if (exact) {
    agree = true;
    return;
  }
  std::array<i4, 7> big_exp{1, 1, 1, 1, 1, 1, 1};
  std::array<i4, 7> big_fnd{1, 1, 1, 1, 1, 1, 1};
  i4 nexp = 0;
  i4 nfnd = 0;
  for (std::size_t i = 0; i < 7; ++i)
    if (expected(i) > 1) big_exp[static_cast<std::size_t>(nexp++)] = expected(i);
  for (std::size_t i = 0; i < nfound; ++i)
    if (fnddim[i] > 1) big_fnd[static_cast<std::size_t>(nfnd++)] = fnddim[i];
  // Sizes of 1 are dropped from both lists before comparing: expected 3,1,4 and found 3,4 agree
  // but are not exact.
  agree = nexp == nfnd && big_exp == big_fnd;
  if (agree) return;

  std::array<i4, 7> found{1, 1, 1, 1, 1, 1, 1};
  for (std::size_t i = 0; i < nfound; ++i) found[i] = fnddim[i];
  Text<100> text_exp;
  Text<100> text_fnd;
  i4 len_exp = 0;
  i4 len_fnd = 0;
  // The expected text shows only its sizes above 1, while the found text below shows all nfound
  // sizes, 1s included.
  i4 last = nexp;
  KLCXSZ(last, big_exp[0], big_exp[1], big_exp[2], big_exp[3], big_exp[4], big_exp[5], big_exp[6], text_exp, len_exp,
         err);
  if (traced(kName, err)) return;
  last = static_cast<i4>(nfound);
  KLCXSZ(last, found[0], found[1], found[2], found[3], found[4], found[5], found[6], text_fnd, len_fnd, err);
  if (traced(kName, err)) return;
  say2("\\n Expecting data of size %s but found data of size %s", " on the file.",
       text_exp.view().substr(0, static_cast<std::size_t>(len_exp)),
       text_fnd.view().substr(0, static_cast<std::size_t>(len_fnd)), 0, 0, err);
  traced(kName, err);
}

void RPRWHS(std::string_view act, std::string_view type, i4 ndim, std::span<const i4> dims, bool withhd,
            std::string_view header, i4 maxlen, Chars err) {
  constexpr std::string_view kName = "RPRWHS";
  const bool on = echo_on(err);
  if (traced(kName, err) || !on) return;
  if (act.size() != 1 || type.size() != 1 || (withhd && header.size() != 4)) {
    KLPGER(0, err);
    return fail(kName, "E-length error", err);
  }
  Text<200> line;
  std::size_t next = 1;
  auto append = [&](std::string_view s) {
    line.sub(next, 200) = s;
    next = std::min<std::size_t>(next + s.size(), 201);
  };
  if ((act != "r" && act != "w") || (type != "r" && type != "i")) {
    KLPGER(0, err);
    return fail(kName, "E-ACT or TYPE incorrect", err);
  }
  append(act == "r" ? "(Read " : "(Written ");
  append(type == "r" ? "real array, size " : "integer array, size ");
  check_le(ndim, 7, "E 1 110", err);
  if (traced_m(kName, err)) return;
  std::array<i4, 7> d{1, 1, 1, 1, 1, 1, 1};
  for (std::size_t i = 0; i < std::min<std::size_t>(static_cast<std::size_t>(std::max(ndim, 0)), dims.size()); ++i)
    d[i] = dims[i];
  i4 last = -1;
  i4 len = 0;
  KLCXSZ(last, d[0], d[1], d[2], d[3], d[4], d[5], d[6], line.sub(next, 200), len, err);
  if (traced(kName, err)) return;
  next += static_cast<std::size_t>(len);
  if (withhd) {
    // The header part adds 17 columns (", header '", four letters, "'" and ".)"), so next+16 is
    // the last column the line will use and must not pass maxlen.
    check_le(static_cast<i8>(next) + 16, maxlen, "E 3 120", err);
    if (traced_m(kName, err)) return;
    append(", header '");
    append(header);
    append("'");
  }
  append(".)");
  say1("%t", line, 0, err);
  traced(kName, err);
}

}  // namespace kel
