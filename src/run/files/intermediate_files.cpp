// The intermediate versions (slots 3 to 9) of the logical Header Array files
// whose data are updated and of the extra data file: one stem per row, the
// seven names derived with the suffixes of "ud3" to "ud9", and a test of
// each version the run will need.
#include <algorithm>
#include <string>

#include "engine/statements/version_name_check.h"
#include "platform/files.h"
#include "run/files/data_file_naming.h"
#include "run/files/file_name_clash.h"
#include "services/answers.h"
#include "services/checks.h"
#include "services/command_statements.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_name_dialogue.h"
#include "services/file_names.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel::data_files {

namespace {

constexpr std::string_view kDefaultStem = "KLXXX";

struct Plan {
  i4 textrow = 0;        // the first text file read, 0 when none
  bool extra = false;    // the extra data file has intermediate versions
  i4 rows = 0;           // rows handled
};

i4 text_data_row(const DataFileNaming& d) {
  for (i4 i = 1; i <= d.a.numfl; ++i) {
    const std::string_view t = d.type(i);
    if (d.used(i) && d.form(i) == 't' && (text_eq(t, "old") || text_eq(t, "wuv"))) return i;
  }
  return 0;
}

// The "intermediate file" statements, each taken once.
bool read_intermediate_statements(DataFileNaming& d, Chars err) {
  const QgoadfArgs& a = d.a;
  for (;;) {
    i4 stno = 0;
    CMGNCK("intermediate file", stno, a.mmcmch, a.cmch, a.mmcm, a.cmst, a.cmen, a.numcm, err);
    if (passed_up(err)) return false;
    if (stno == 0) return true;
    i4 row = 0, pos = 0;
    if (!statement_file(d, stno, 2, row, pos, err)) return false;
    if (len_trim(d.afn(row, 3).view()) > 0) {
      if (!semantic_error(d, stno, pos, err)) return false;
      KLTO2(R"(\n \%\% Name of intermediate version of file '%t')",
            R"(\n  has been specified twice on the Command file.)", d.lname(row), " ", 0, 0, err);
      if (passed_up(err)) return false;
      return fail("E-Intermediate file name specified twice", err);
    }
    i4 namepos = 0;
    if (!statement_word(d, stno, 4, d.afn(row, 3), namepos, err)) return false;
    if (!replace_cmf(d, d.afn(row, 3), err)) return false;
  }
}

// The default stem: the updated version's name less as many characters as a suffix
// has; blank when there is none.
Text<512> default_stem(const DataFileNaming& d, const Plan& p, i4 i) {
  const QgoadfArgs& a = d.a;
  const bool extra_row = i == a.numfl + 1;
  Text<512> stem;
  if (!a.doud || (extra_row && a.extif && !a.termsw && !a.sui && p.textrow == 0)) return stem;
  const i4 source = extra_row && !a.termsw && !a.sui ? p.textrow : i;
  const std::string_view name = d.afn(source, 2).view();
  const i4 n = static_cast<i4>(len_trim(name));
  const i4 s = std::min(d.udlen[0], d.udlen[1]);
  if (n > s) stem = name.substr(0, static_cast<std::size_t>(n - s));
  return stem;
}

// The stem of row i, asked or given, into slot 3.
bool row_stem(DataFileNaming& d, i4 i, std::string_view deflt, Chars err) {
  const QgoadfArgs& a = d.a;
  const bool extra_row = i == a.numfl + 1;
  const bool has_default = len_trim(deflt) > 0;
  Chars slot3 = d.afn(i, 3);
  if (!d.usecmf) {
    for (;;) {
      KLTO(R"(\n Name of file to use for intermediate updated versions)", err);
      if (!err.is_error()) {
        if (extra_row)
          KLTO("   of extra data. (No suffix is necessary.)", err);
        else
          KLTO1("   of data file with logical name '%t'.", d.lname(i), 0, err);
      }
      if (!err.is_error() && has_default) {
        KLTO(" Enter carriage-return to use the name:", err);
        if (!err.is_error()) KLTO1("   '%t'", deflt, 0, err);
      }
      if (passed_up(err)) return false;
      KLINCS(slot3, err);
      if (passed_up(err)) return false;
      if (len_trim(slot3.view()) > 0) break;
      if (has_default) {
        slot3 = deflt;
        break;
      }
      KLTO1(R"(\n The first character of your answer cannot %s)", "be part of a file name.", 0, err);
      if (passed_up(err)) return false;
      if (!d.recovery) return fail("E-Unexpected input in non-recovery mode", err);
      KLTO(" Please enter your answer again.", err);
      if (passed_up(err)) return false;
    }
    // Stem and suffix fit the 512 characters of a name.
    slot3 = trimmed(slot3.view()).substr(0, 512 - static_cast<std::size_t>(d.udlen[0]));
    return true;
  }
  if (extra_row) {
    bool found = false;
    i4 ians = 0;
    float rans = 0.0f;
    CMPSC("intermediate extra data =", "c", 5, found, slot3, ians, rans, a.mmcmch, a.cmch, a.mmcm, a.cmst, a.cmen,
          a.numcm, err);
    if (passed_up(err)) return false;
    if (found) {
      if (!replace_cmf(d, slot3, err)) return false;
    } else {
      slot3 = has_default ? deflt : kDefaultStem;
    }
  } else if (len_trim(slot3.view()) == 0) {
    if (has_default) {
      slot3 = deflt;
    } else {
      const std::string digits = std::to_string(i);
      if (digits.size() > 4) return fail_internal("E-LCHINT too large", err);
      slot3 = std::string(kDefaultStem.substr(0, 5 - digits.size())) + digits;
    }
  }
  if (len_trim(slot3.view()) == 0) return fail("E-first character cannot be part of file name", err);
  return true;
}

// Slot 5 of row i against slot 5 of every earlier row. again: ask
// for the stem again.
bool stem_conflict(DataFileNaming& d, i4 i, bool& again, Chars err) {
  again = false;
  const std::string_view name = d.afn(i, 5).view();
  for (i4 j = 1; j < i; ++j) {
    if (!same_file_name(d.afn(j, 5).view(), name, d.case_sw)) continue;
    // The name less the suffix, at least one character.
    const std::size_t n = len_trim(name);
    const std::size_t suf = static_cast<std::size_t>(d.udlen[2]);
    const std::size_t stem = std::max<std::size_t>(n > suf ? n - suf : 0, 1);
    return names_must_differ(d, R"(\n \%\% Names excluding suffix for %s)", " But you have used the same name excluding ",
                             R"(suffix '%t'\n  for logical files '%t')", name.substr(0, stem), j, i,
                             "E-Intermediate file name problem", again, err);
  }
  return true;
}

// Whether slot j of row i is tested.
bool tested(const DataFileNaming& d, i4 i, i4 j) {
  const QgoadfArgs& a = d.a;
  if ((j == 3 || j == 4) && !a.memopt) return false;
  if ((j == 6 || j == 7) && a.nsol == 1) return false;
  if (j == 5 && i <= a.numfl && a.nsol == 1) return false;
  if (j == 7 && a.nsol == 2) return false;
  if (!a.autoacc && (((j == 8 || j == 9) && a.nsubint == 1) || (j == 9 && a.nsubint == 2))) return false;
  return true;
}

// Creates each version the run needs on WRUN and deletes it again;
// a file of that name that was there before is only opened for writing and
// kept as it was. again: the user chose to give another stem.
bool test_versions(DataFileNaming& d, i4 i, bool& again, Chars err) {
  const QgoadfArgs& a = d.a;
  again = false;
  for (i4 j = 3; j <= 9; ++j) {
    if (!tested(d, i, j)) continue;
    QGCFN(a.mmnfl, a.afn, i, j, err);
    if (passed_up(err)) return false;
    const std::string_view name = trimmed(d.afn(i, j).view());
    if (!refuse_original_name(d, i, name, err)) return false;
    const bool existed = rt::file_exists(name);
    bool opened = false;
    OPFLPN(a.wrun, name, existed ? "wro" : "new", "unformatted", opened, err);
    if (passed_up(err)) return false;
    if (!opened) {
      KLTO1(R"(\n Unable to open one of the intermediate %s)", "update files.", 0, err);
      if (passed_up(err)) return false;
      i4 yes = 0;
      KLDFNM(yes, err);
      if (passed_up(err)) return false;
      if (yes == 0) return fail("E-File not opened", err);
      again = true;
      return true;
    }
    d.afs(i, j) = "w";
    CLSEQ(a.wrun, existed ? "keep" : "delete", err);
    if (passed_up(err)) return false;
    d.afs(i, j) = "n";
  }
  return true;
}

// The intermediate versions of row i.
bool name_row(DataFileNaming& d, const Plan& p, i4 i, Chars err) {
  const QgoadfArgs& a = d.a;
  if (i <= a.numfl) {
    const std::string_view t = d.type(i);
    const bool wuv = text_eq(t, "wuv");
    const bool one_step = a.nsol == 1 && (a.steps.empty() || a.steps[0] == 1);
    if (!d.used(i) || !(text_eq(t, "old") || wuv) || d.form(i) != 'h' || one_step) return true;
    if (!d.updated(i) && !wuv) {
      if (a.usoebc && (a.autoacc || a.nsubint >= 2)) {
        KLTO2(R"(\n \%\% Nothing on data file with logical name '%t' is %s.)",
              R"(\n Consequently, at present you cannot carry out this)", d.lname(i), "updated", 0, 0, err);
        if (!err.is_error())
          KLTO2("  simulation starting from existing Equations and BCV files.",
                R"(\n Please re-run this starting from the original data\n%s)",
                "  files (rather than from the Equations/BCV files).", " ", 0, 0, err);
        if (passed_up(err)) return false;
        return fail("E-Must start from original data", err);
      }
      d.afn(i, 8) = d.afn(i, 1).view();
      d.afn(i, 9) = d.afn(i, 1).view();
      return true;
    }
  }
  const Text<512> deflt = default_stem(d, p, i);
  for (;;) {
    if (!row_stem(d, i, deflt.view(), err)) return false;
    const std::string stem(trimmed(d.afn(i, 3).view()));
    for (i4 j = 3; j <= 9; ++j)
      d.afn(i, j) = stem + std::string(d.udsuf[static_cast<std::size_t>(j - 3)].view().substr(
                               0, static_cast<std::size_t>(d.udlen[static_cast<std::size_t>(j - 3)])));
    bool again = false;
    if (!stem_conflict(d, i, again, err)) return false;
    if (!again && !test_versions(d, i, again, err)) return false;
    if (!again) return true;
  }
}

}  // namespace

bool name_intermediate_versions(DataFileNaming& d, Chars err) {
  const QgoadfArgs& a = d.a;
  KLSEFO(false);
  Plan p;
  p.textrow = text_data_row(d);
  const bool gragg = text_eq(a.method.substr(0, std::min<std::size_t>(a.method.size(), 6)), "gragg ");
  p.extra = (a.extif || p.textrow != 0) &&
            (a.nsol > 1 || a.termsw || a.sui || p.textrow != 0 || (!a.steps.empty() && a.steps[0] > 1) ||
             (a.memopt && gragg));
  p.rows = a.numfl;
  if (p.extra) {
    p.rows = a.numfl + 1;
    TSTLEI(a.numfl + 1, a.mmnfl, "E 1 430", err);
    if (passed_up(err)) return false;
  }
  if (d.usecmf && !read_intermediate_statements(d, err)) return false;
  for (i4 i = 1; i <= p.rows; ++i)
    if (!name_row(d, p, i, err)) return false;
  KLSEFO(true);
  return true;
}

}  // namespace kel::data_files
