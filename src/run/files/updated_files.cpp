// The final updated versions (slot 2) of the logical data files, of data read
// initially from the terminal and of data set via FORMULA(INITIAL)s: named
// and created once to prove that they can be.
#include <string>

#include "engine/statements/version_name_check.h"
#include "platform/files.h"
#include "run/files/asked_file_opening.h"
#include "run/files/data_file_naming.h"
#include "run/files/file_name_clash.h"
#include "services/answers.h"
#include "services/checks.h"
#include "services/command_statements.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_name_dialogue.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"

namespace kel::data_files {

namespace {

// The "updated file" statements, each taken once.
bool read_updated_statements(DataFileNaming& d, Chars err) {
  const QgoadfArgs& a = d.a;
  for (;;) {
    i4 stno = 0;
    CMGNCK("updated file", stno, a.mmcmch, a.cmch, a.mmcm, a.cmst, a.cmen, a.numcm, err);
    if (passed_up(err)) return false;
    if (stno == 0) return true;
    i4 row = 0, pos = 0;
    if (!statement_file(d, stno, 2, row, pos, err)) return false;
    const std::string_view lname = d.lname(row);
    if (text_eq(d.type(row), "new")) {
      if (!semantic_error(d, stno, pos, err)) return false;
      KLTO2(R"(\n \%\% Logical file '%t' is a NEW file so must not)", R"(\n  produce updated version of it.)", lname,
            " ", 0, 0, err);
      if (passed_up(err)) return false;
      return fail("E-Do not update NEW file", err);
    }
    if (len_trim(d.afn(row, 2).view()) > 0) {
      if (!semantic_error(d, stno, pos, err)) return false;
      KLTO2(R"(\n \%\% Name of updated version of file '%t')", R"(\n  has been specified twice on the Command file.)",
            lname, " ", 0, 0, err);
      if (passed_up(err)) return false;
      return fail("E-Updated file name specified twice", err);
    }
    i4 next = 0, namepos = 0;
    CMEXWD("=", 1, next, 3, a.mmcm, stno, a.cmst, a.cmen, a.mmcmch, a.cmch, err);
    if (passed_up(err)) return false;
    if (!statement_word(d, stno, 4, d.afn(row, 2), namepos, err)) return false;
    CMEXWD(";", 1, next, 5, a.mmcm, stno, a.cmst, a.cmen, a.mmcmch, a.cmch, err);
    if (passed_up(err)) return false;
    if (!replace_cmf(d, d.afn(row, 2), err)) return false;
    if (!d.updated(row) && !text_eq(d.type(row), "wuv")) {
      KLTO2(R"(\n \%\% For information only. Nothing read from logical file)",
            R"( '%t' is\n  updated so an updated version of %s.)", lname, "this file will not be produced", 0, 0, err);
      if (!err.is_error())
        KLTO2(" [Thus a statement of the form", R"(\n  "updated file %t = ... ;"\n is not needed %s.])", lname,
              "in your Command file", 0, 0, err);
      if (passed_up(err)) return false;
      d.afn(row, 2) = " ";
    }
  }
}

// The advice that ends a missing name: "(Put a statement of the form ...".
bool put_a_statement(std::string_view form_line, std::string_view lname, Chars err) {
  KLTOG("t", 0, " (Put a statement of the form", form_line, R"(\n in your Command file.))", lname, " ", " ", 0, 0,
        0.0f, 0.0f, err);
  return !passed_up(err);
}

enum class RowKind { Logical, Terminal, Formula };

// Row i's updated version: check the name, create the file on WRUN, report
// it and close it again: a logical file's version is kept (empty), the test
// file of the terminal and formula rows deleted, unless a file of that name
// was there before, which is only opened for writing and kept as it was.
bool test_updated_file(DataFileNaming& d, i4 i, RowKind kind, Chars err) {
  const QgoadfArgs& a = d.a;
  const bool logical = kind == RowKind::Logical;
  const char form = logical ? d.form(i) : 't';
  Chars name = kind == RowKind::Formula ? a.finame : d.afn(i, 2);
  if (d.usecmf && kind != RowKind::Formula) {
    QGCFN(a.mmnfl, a.afn, i, 2, err);
    if (passed_up(err)) return false;
  }
  // A GAMS file gets no updated version here: only the name is kept.
  if (logical && form == 'g') return true;
  const std::string_view type = logical && form == 'h' ? "header" : "formatted";
  // An original's name is refused; the test file of the terminal and formula
  // rows opens a file that is there already for writing, keeping it.
  bool opened = false, existed = false;
  const auto check = [&](std::string_view typed, std::string& status, Chars e) {
    if (!refuse_original_name(d, i, typed, e)) return false;
    existed = !logical && rt::file_exists(typed);
    if (existed) status = "wro";
    return true;
  };
  if (d.usecmf) {
    std::string status = "new";
    if (!check(trimmed(name.view()), status, err)) return false;
    OPFLPN(a.wrun, trimmed(name.view()), status, type, opened, err);
    if (passed_up(err)) return false;
  } else {
    i4 acrec = 0;
    const AskedFile f{.unit = a.wrun, .status = "new", .type = type, .opener = "OPFILE"};
    switch (ask_and_open(f, check, name, acrec, opened, err)) {
      case AskedOpening::Refused: return false;
      case AskedOpening::Failed: return !passed_up(err);
      case AskedOpening::Done: break;
    }
  }
  if (!opened) return fail("E-Unable to open updated data file", err);
  if (!report_file(d, form, "updated", d.lname(i), a.wrun, err)) return false;
  if (kind != RowKind::Formula) d.afs(i, 2) = "w";
  CLSEQ(a.wrun, logical || existed ? "keep" : "delete", err);
  if (passed_up(err)) return false;
  if (kind != RowKind::Formula) d.afs(i, 2) = "n";
  return true;
}

// Slot 2 of row i against slot 2 of every earlier row. again: the
// row is to be asked again (recovery mode at the terminal).
bool updated_name_conflict(DataFileNaming& d, i4 i, bool& again, Chars err) {
  again = false;
  const std::string_view name = d.afn(i, 2).view();
  for (i4 j = 1; j < i; ++j)
    if (same_file_name(d.afn(j, 2).view(), name, d.case_sw))
      return names_must_differ(d, R"(\n \%\% Names for %s)", " But you have used the same name ",
                               R"('%t'\n  for logical files '%t')", trimmed(name), j, i, "E-Update file name problem",
                               again, err);
  return true;
}

// A logical file: whether the row has an updated version, its
// heading and, with a Command file, its name.
bool logical_row(DataFileNaming& d, i4 i, bool& handled, Chars err) {
  const std::string_view t = d.type(i);
  const bool wuv = text_eq(t, "wuv");
  handled = d.used(i) && (text_eq(t, "old") || wuv) && (d.updated(i) || wuv);
  if (!handled) return true;
  const std::string_view lname = trimmed(d.lname(i));
  KLTO1(R"(\n UPDATED VERSION OF DATA FILE WITH LOGICAL NAME '%t')", lname, 0, err);
  if (!err.is_error()) KLTO1("%t", d.dash.view().substr(0, std::min<std::size_t>(50 + lname.size(), 75)), 0, err);
  if (passed_up(err)) return false;
  if (!d.usecmf || len_trim(d.afn(i, 2).view()) > 0) return true;
  KLTO2(R"(\n \%\% No name has been given to )", "updated data file with logical name '%t'.", lname, " ", 0, 0, err);
  if (passed_up(err)) return false;
  if (!put_a_statement(R"(\n  "updated file %t = <file_name> ;")", lname, err)) return false;
  return fail("E-One updated data file not named", err);
}

// The row of data read initially from the terminal.
bool terminal_row(DataFileNaming& d, i4 i, bool& handled, Chars err) {
  const QgoadfArgs& a = d.a;
  TSTLEI(i, a.mmnfl, "E 1 110", err);
  if (passed_up(err)) return false;
  handled = d.updated(i);
  if (handled) {
    KLTO1(R"(\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\n%s)", "  READ INITIALLY FROM THE TERMINAL", 0, err);
    if (passed_up(err)) return false;
  }
  if (!d.usecmf) return true;
  bool found = false;
  i4 ians = 0;
  float rans = 0.0f;
  CMPSC("updated terminal data =", "c", 5, found, d.afn(i, 2), ians, rans, a.mmcmch, a.cmch, a.mmcm, a.cmst, a.cmen,
        a.numcm, err);
  if (passed_up(err)) return false;
  if (found && !replace_cmf(d, d.afn(i, 2), err)) return false;
  if (handled && !found) {
    KLTO2(R"(\n \%\% No name has been given to the )", R"(file to hold updated versions of\n%s.)",
          "   data read initially from the terminal.", " ", 0, 0, err);
    if (passed_up(err)) return false;
    if (!put_a_statement(R"(\n  "updated terminal data = <file_name> ;")", " ", err)) return false;
    return fail("E-Updated terminal data file not named", err);
  }
  if (!handled && found) {
    KLTO2(R"(\n \%\% For information only. Nothing read from the terminal)", R"( is updated\n  so an updated version of %s.)",
          "terminal data will not be produced", " ", 0, 0, err);
    if (!err.is_error())
      KLTO2(" [Thus a statement of the form", R"(\n  "updated terminal data = <file_name> ;"\n %s.])",
            "is not needed in your Command file", " ", 0, 0, err);
    if (passed_up(err)) return false;
    d.afn(i, 2) = " ";
  }
  return true;
}

// The row of data set via FORMULA(INITIAL)s.
bool formula_row(DataFileNaming& d, Chars err) {
  const QgoadfArgs& a = d.a;
  KLTO1(R"(\n FILE TO CONTAIN UPDATED VERSIONS OF DATA\n%s)", "  SET INITIALLY VIA FORMULA(INITIAL)s", 0, err);
  if (passed_up(err)) return false;
  if (!d.usecmf) return true;
  bool found = false;
  i4 ians = 0;
  float rans = 0.0f;
  CMPSC("updated formula initial data =", "c", 6, found, a.finame, ians, rans, a.mmcmch, a.cmch, a.mmcm, a.cmst,
        a.cmen, a.numcm, err);
  if (passed_up(err)) return false;
  if (found) return replace_cmf(d, a.finame, err);
  KLTO2(R"(\n \%\% No name has been given to the )", R"(file to hold updated versions of\n%s.)",
        "   data set initially via FORMULA(INITIAL)s.", " ", 0, 0, err);
  if (passed_up(err)) return false;
  if (!put_a_statement(R"(\n  "updated formula initial data = <file_name> ;")", " ", err)) return false;
  return fail("E-Updated formula initial data file not named", err);
}

}  // namespace

bool name_updated_versions(DataFileNaming& d, Chars err) {
  const QgoadfArgs& a = d.a;
  if (d.usecmf && !read_updated_statements(d, err)) return false;
  const i4 rows = a.numfl + (a.termsw ? 1 : 0) + (a.sui ? 1 : 0);
  for (i4 i = 1; i <= rows; ++i) {
    const RowKind kind = i <= a.numfl                       ? RowKind::Logical
                         : (i == a.numfl + 1 && a.termsw) ? RowKind::Terminal
                                                            : RowKind::Formula;
    for (;;) {
      bool handled = true;
      if (kind == RowKind::Logical && !logical_row(d, i, handled, err)) return false;
      if (kind == RowKind::Terminal && !terminal_row(d, i, handled, err)) return false;
      if (kind == RowKind::Formula && !formula_row(d, err)) return false;
      if (!handled) break;
      if (!test_updated_file(d, i, kind, err)) return false;
      if (kind == RowKind::Formula) break;
      bool again = false;
      if (!updated_name_conflict(d, i, again, err)) return false;
      if (!again) break;
    }
  }
  return true;
}

}  // namespace kel::data_files
