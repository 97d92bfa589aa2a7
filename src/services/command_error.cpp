/*
 * Prints where an error lies in one stored Command-file statement. It first checks that statement
 * n is in the store and that its start and end lie inside the characters. A position up to three
 * places past the end is pulled back to the end, and any other position outside the statement is
 * an internal error. A statement longer than 76 characters is shown as a 76-character window that
 * keeps the marked place in view, with a '?' beneath it, then the error kind and numbers.
 */
#include "services/command_error.h"

#include <cstdlib>
#include <string>

#include "services/checks.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

void CMSEP(std::string_view kind, i4 mmcm, i4 n, std::span<const i4> cmst, std::span<const i4> cmen, i4 mmcmch,
           i4 pos, std::span<const char> cmch, Chars err) {
  // The statement must be one of the store's, lying inside its characters.
  const i4 nmax = std::min<i4>(mmcm, static_cast<i4>(std::min(cmst.size(), cmen.size())));
  TSTLEI(1, n, "E 1 110", err);
  if (!err.is_error()) TSTLEI(n, nmax, "E 1 120", err);
  if (err.is_error()) {
    PERETM("CMSEP ", err);
    return;
  }
  // The start is taken as an absolute value, so a negative CMST entry gives the same start.
  const i4 s = std::abs(cmst[static_cast<std::size_t>(n - 1)]);
  const i4 e = cmen[static_cast<std::size_t>(n - 1)];
  const i4 cmax = std::min<i4>(mmcmch, static_cast<i4>(cmch.size()));
  TSTLEI(1, s, "E 1 130", err);
  if (!err.is_error()) TSTLEI(s, e, "E 1 140", err);
  if (!err.is_error()) TSTLEI(e, cmax, "E 1 150", err);
  if (err.is_error()) {
    PERETM("CMSEP ", err);
    return;
  }

  // For example, with e=40 a pos of 41 to 43 is shown at 40.
  if (pos > e && pos <= e + 3) pos = e;
  if (pos < s || pos > e) {
    KLTO2(R"(\n \%\% START=%i, END=%i)", R"(\x)", " ", " ", s, e, err);
    if (!err.is_error()) KLTO1(" but CMCHPS=%i", " ", pos, err);
    if (err.is_error()) {
      PERET("CMSEP ");
      return;
    }
    err = "E-CMCHPS is out of range";
    KLPGER(0, err);
    PERETM("CMSEP ", err);
    return;
  }

  const i4 len = e - s + 1;
  i4 first = s;
  i4 marker = pos - s + 1;
  // The window follows the place of the error. With s=1, e=200 and pos=180, e-pos=20 gives
  // first=125 and marker=56, and 125+55=180. With pos=100, first=63 and marker=38.
  if (len > 76) {
    if (e - pos <= 38) {
      first = e - 75;
      marker = 76 - (e - pos);
    } else if (pos - s <= 38) {
      first = s;
    } else {
      first = pos - 37;
      marker = 38;
    }
  }
  if (marker < 1 || marker > 76) {
    err = "E-Unexpected LNPOS";
    KLPGER(0, err);
    PERETM("CMSEP ", err);
    return;
  }
  const i4 shown = std::min<i4>(76, e - first + 1);
  Text<76> window(std::string_view(cmch.data() + first - 1, static_cast<std::size_t>(shown)));
  Text<76> marks;
  marks[static_cast<std::size_t>(marker - 1)] = '?';
  KLTO2(R"(\n %t\n %t)", R"(\x)", window.view(), marks.view(), 0, 0, err);
  if (err.is_error()) {
    PERET("CMSEP ");
    return;
  }

  std::string_view shown_kind;
  if (text_eq(kind, "sy")) {
    shown_kind = "Syntax";
  } else if (text_eq(kind, "sm")) {
    shown_kind = "Semantic";
  } else {
    err = "E-Unexpected TYPE";
    KLPGER(0, err);
    PERETM("CMSEP ", err);
    return;
  }
  // The character number counts from the start of the statement, not of the store.
  KLTO2(R"( \%\% %t error in Command file statement number %i near)", R"(\n      character number %i.)", shown_kind,
        " ", n, pos - s + 1, err);
  if (err.is_error()) PERET("CMSEP ");
}

}  // namespace kel
