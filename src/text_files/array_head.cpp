/*
 * TXPHMD prepares for reading or writing an array on a text file or the terminal. It checks the
 * action, the data type and whether the sizes are known, and works out the dimensions in use. For
 * a terminal read, or a write with showsz, it prints the size. For a file read it parses the "how
 * much data" information with TXHMDF and checks it against known sizes with KLCHMD. For a write it
 * sends layout comments and then the "how much data" line, with an optional header and long name.
 * Results go back through the fields of TxphmdArgs, and errors are traced under TXPHMD.
 */
#include "text_files/array_head.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "header_array/size_reports.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "text_files/how_much_data.h"

namespace kel {

namespace {

constexpr std::string_view kName = "TXPHMD";

void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
}

bool failed(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

// The size text of the first n sizes ("2x3").
bool size_text(const std::array<i4, 7>& s, i4 n, std::string& text, Chars err) {
  Text<80> t;
  i4 len = 0;
  i4 last = n;
  // KLCXSZ builds the size text from the first last sizes and gives its used length in len.
  KLCXSZ(last, s[0], s[1], s[2], s[3], s[4], s[5], s[6], t, len, err);
  if (failed(err)) return false;
  text.assign(t.view().substr(0, static_cast<std::size_t>(len)));
  return true;
}

// One line to the unit (the terminal for unit 0) with the template.
bool send(i4 unit, std::string_view tmpl, std::string_view text, Chars err) {
  KLTOG("u", unit, tmpl, R"(\x)", R"(\x)", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
  return !failed(err);
}

// 24 characters are enough for any 64-bit value with its sign.
void append_digits(std::string& s, std::int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

// The layout comment of an array of two or more dimensions.
std::string layout_comment(std::string_view order, bool solns, char n) {
  std::string c;
  if (!solns) {
    if (order == "row" || order == "col") {
      c = R"( ! (Entries are written one ")";
      c += order == "row" ? "row" : "column";
      c += R"(" at a time - maximum of )";
      c += n;
      c += " per line.)";
    } else if (order == "sso") {
      c = R"( ! (Entries are written one "row" at a time - to the maximum record length.))";
    }
  } else if (order == "col") {
    c = " ! Solutions in rows, each column is a different component (max of ";
    c += n;
    c += "/line),";
  } else if (order == "row") {
    c = " ! Solutions in columns (max of ";
    c += n;
    c += "/line) - each row is a different component";
  } else if (order == "sso") {
    c = " ! Solutions in columns - each row is a different component";
  }
  return c;
}

}  // namespace

void TXPHMD(const TxphmdArgs& a, Chars err) {
  // found starts true, and only the file-read path below clears it.
  a.found = true;
  const char act = a.acttp.empty() ? ' ' : a.acttp[0];
  if (act != 'r' && act != 'w') return internal_error("E-Unexpected ACTTP", err);
  a.reading = act == 'r';
  a.writing = act == 'w';
  a.term = a.unit == 0;
  const char type = a.rqdtp.empty() ? ' ' : a.rqdtp[0];
  // Arrays of strings are written with their own line.
  if (type != 'r' && type != 'i' && (type != 'c' || a.writing)) return internal_error("E-Unexpected RQDTP", err);
  // Writing and terminal input both need the sizes in advance.
  if (!a.knowsz && (a.writing || a.term)) return internal_error("E-Unexpected KNOWSZ", err);

  // used starts as all 1s, so unknown sizes and unfilled positions count as 1.
  a.used.fill(1);
  a.dimno.fill(0);
  a.ndim = 1;
  if (a.knowsz) {
    // keepin keeps all seven positions, and ndim becomes the last one that is not 1: sizes
    // 3,1,4,1,1,1,1 give ndim 3.
    if (a.keepin) {
      a.ndim = 1;
      for (i4 k = 1; k <= 7; ++k) {
        a.used[static_cast<std::size_t>(k - 1)] = a.sizes[static_cast<std::size_t>(k - 1)];
        a.dimno[static_cast<std::size_t>(k - 1)] = k;
        if (a.sizes[static_cast<std::size_t>(k - 1)] != 1) a.ndim = k;
      }
    } else {
      // Sizes of 1 are dropped: sizes 3,1,4,1,1,1,1 give used 3,4, dimno 1,3 and ndim 2; all 1s
      // give ndim 1.
      i4 n = 0;
      for (i4 k = 1; k <= 7; ++k) {
        if (a.sizes[static_cast<std::size_t>(k - 1)] == 1) continue;
        a.used[static_cast<std::size_t>(n)] = a.sizes[static_cast<std::size_t>(k - 1)];
        a.dimno[static_cast<std::size_t>(n)] = k;
        ++n;
      }
      a.ndim = std::max(n, 1);
    }
  }

  const std::string_view order = trimmed(a.dftopt.view());
  std::string line;
  if ((a.reading && a.term) || (a.writing && a.showsz)) {
    std::string sizes;
    if (!size_text(a.used, a.ndim, sizes, err)) return;
    line = a.reading ? " Expecting input of an array of size " : " ! Showing this as an array of size ";
    line += sizes;
    KLTOG(a.reading ? "t" : "u", a.unit, R"(\n%s)", R"(\x)", R"(\x)", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (failed(err)) return;
  }

  // A file read ends here. found is cleared when there is no information, when it is not well
  // formed, or when it does not fit the known sizes.
  if (a.reading && !a.term) {
    Text<1> expected(a.rqdtp.substr(0, 1));
    bool nothing = false, wellfm = true, hdfnd = false, lnfnd = false, cffnd = false;
    Text<4> header;
    Text<70> lname;
    Text<12> coefnm;
    CharArray setnam(12, 1), argnam(12, 7);
    std::array<i4, 7> argknd{};
    TXHMDF(a.unit, a.used, a.ndim, true, expected, a.dftopt, nothing, wellfm, hdfnd, header, lnfnd, lname, false,
           cffnd, 1, 0, setnam.ref(), coefnm, argknd, argnam.ref(), err);
    if (failed(err)) return;
    if (nothing) {
      KLTO(R"(\n There is no "how much data" information on the file.)", err);
      if (failed(err)) return;
    }
    if (nothing || !wellfm) {
      a.found = false;
      return;
    }
    a.ndim = std::max(a.ndim, 1);
    if (a.knowsz) {
      bool fits = false;
      KLCHMD(a.sizes, a.ndim, a.used, fits, a.exact, err);
      if (failed(err)) return;
      if (!fits) a.found = false;
    }
    return;
  }

  const bool spreadsheet = order == "sso" || order == "sse";
  if (a.writing && a.ndim >= 2) {
    // At most 4 per line for labelled real arrays, and 5 otherwise.
    const std::string comment = layout_comment(order, a.solns, type == 'r' && a.labels ? '4' : '5');
    if (!comment.empty() && !send(a.unit, R"(\n%t)", comment, err)) return;
  }
  if (a.writing && spreadsheet && a.ndim >= 3 && !a.solns) {
    // The dimensions from the third on are multiplied: used 2,3,4,5 give 20 matrices, each of size
    // 2x3.
    std::int64_t m = 1;
    for (i4 k = 3; k <= a.ndim; ++k) m *= a.used[static_cast<std::size_t>(k - 1)];
    std::string sizes;
    if (!size_text(a.used, 2, sizes, err)) return;
    line = " ! (The next array is shown as ";
    append_digits(line, m);
    line += " matrices - each of size " + sizes + ".)";
    if (!send(a.unit, R"(\n%t)", line, err)) return;
  }
  // "sse" writes only the comments, and terminal reads stop here too.
  if (order == "sse" || !a.writing) return;

  // The "how much data" line, built in 128 characters.
  line = " ";
  for (i4 k = 1; k <= a.ndim; ++k) {
    append_digits(line, a.used[static_cast<std::size_t>(k - 1)]);
    // "sso" puts the separator's first character after each size: sizes 2,3 with ',' build " 2,3,
    // real spreadsheet".
    line += order == "sso" && !a.sep.empty() ? a.sep[0] : ' ';
  }
  line += ' ';
  line += type == 'r' ? "real " : "integer ";
  if (order == "col") {
    // A one-dimensional array gets no order word: size 5 gives " 5  real ".
    if (a.ndim >= 2) line += "col_order";
  } else if (order == "row") {
    if (a.ndim >= 2) line += "row_order";
  } else if (order == "sso") {
    line += "spreadsheet";
  } else {
    // An unknown order is refused only here, after any comments have been written.
    return internal_error("E-Unexpected DFTOPT", err);
  }
  // Without a header, a blank line comes first and the line ends with ';'.
  if (!a.hdwant) {
    if (!send(a.unit, R"(\n)", " ", err)) return;
    line += ';';
    send(a.unit, R"(%t\n)", line, err);
    return;
  }
  line += R"( header ")";
  line += Text<4>(a.header).view();
  line += R"(" longname)";
  if (!send(a.unit, R"(\n%t)", line, err)) return;
  std::size_t n = len_trim(a.lname);
  // At least one character always stands between the quotes, so a blank or empty long name gives "
  // " followed by ;.
  if (n == 0) n = 1;
  line = R"( ")";
  line += a.lname.substr(0, std::min(n, a.lname.size()));
  if (a.lname.empty()) line += ' ';
  line += R"(" ;)";
  send(a.unit, R"(%t\n)", line, err);
}

}  // namespace kel
