#include "run/files/data_files.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/statements/version_name_check.h"
#include "header_array/header_list.h"
#include "platform/files.h"
#include "run/blocks/niouf.h"
#include "run/files/asked_file_opening.h"
#include "run/files/data_file_naming.h"
#include "run/files/file_name_clash.h"
#include "services/answers.h"
#include "services/array_utils.h"
#include "services/command_error.h"
#include "services/conversions.h"
#include "services/checks.h"
#include "services/command_statements.h"
#include "services/creation_info.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_name_dialogue.h"
#include "services/file_names.h"
#include "services/file_suffix.h"
#include "services/integer_answers.h"
#include "services/line_output.h"
#include "services/log_files.h"
#include "services/run_file_clash.h"
#include "services/message_formatter.h"
#include "services/named_file_open.h"
#include "services/run_state.h"
#include "services/special_files.h"
#include "services/startup_block.h"
#include "services/unit_table.h"
#include "text_files/gams_file_top.h"

namespace kel {

namespace data_files {

// ---------------------------------------------------------------------------
// Steps shared by the stages.

Chars DataFileNaming::afn(i4 i, i4 slot) const {
  return a.afn(static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(a.mmnfl) + static_cast<std::size_t>(i));
}

Chars DataFileNaming::afs(i4 i, i4 slot) const {
  return a.afs(static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(a.mmnfl) + static_cast<std::size_t>(i));
}

std::string_view DataFileNaming::lname(i4 i) const {
  if (i < 1 || i > a.numfl) return " ";
  return a.fllnam.get(static_cast<std::size_t>(i));
}

bool passed_up(Chars err) {
  if (!err.is_error()) return false;
  PERET(kQgoadf);
  return true;
}

bool fail(std::string_view text, Chars err) {
  err = text;
  PERETM(kQgoadf, err);
  return false;
}

bool fail_internal(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kQgoadf, err);
  return false;
}

bool statement_word(const DataFileNaming& d, i4 stno, i4 k, Chars word, i4& pos, Chars err) {
  i4 next = 0;
  CMGNWC(word, stno, 1, next, k, d.a.mmcmch, d.a.cmch, d.a.mmcm, d.a.cmst, d.a.cmen, err);
  if (passed_up(err)) return false;
  const i4 start = std::abs(d.a.cmst[static_cast<std::size_t>(stno - 1)]);
  pos = start + next - 1 - static_cast<i4>(std::max<std::size_t>(len_trim(word.view()), 1));
  return true;
}

bool semantic_error(const DataFileNaming& d, i4 stno, i4 pos, Chars err) {
  CMSEP("sm", d.a.mmcm, stno, d.a.cmst, d.a.cmen, d.a.mmcmch, pos, d.a.cmch, err);
  return !passed_up(err);
}

bool statement_file(const DataFileNaming& d, i4 stno, i4 k, i4& row, i4& pos, Chars err) {
  Text<512> word;
  if (!statement_word(d, stno, k, word, pos, err)) return false;
  bool found = false;
  row = 0;
  GICFD(word.view(), d.a.mmnfl, d.a.fllnam, 1, d.a.numfl, found, row, err);
  if (passed_up(err)) return false;
  if (found) return true;
  if (!semantic_error(d, stno, pos, err)) return false;
  KLTO1(R"(\n \%\% Unknown logical file name '%t'.)", word.view(), 0, err);
  if (passed_up(err)) return false;
  return fail("E-Unknown logical file name", err);
}

bool replace_cmf(const DataFileNaming& d, Chars name, Chars err) {
  KLREPS("cmf", d.rooted ? 1 : 0, d.cmroot.view(), name, err);
  return !passed_up(err);
}

bool report_file(const DataFileNaming& d, char form, std::string_view kind, std::string_view lname, i4 unit,
                 Chars err) {
  if (!d.report) return true;
  NIOUF.count += 1;
  const std::string number = std::to_string(NIOUF.count);
  // Columns 1-6 "Lfile ", from 7 the count and " =", 15-18 the form, 20 on
  // the kind, 28-47 the logical name; written through column 47.
  Text<47> line("Lfile " + number + " =");
  line.sub(15, 18) = form == 'h' ? "HA  " : "text";
  line.sub(20, 19 + kind.size()) = kind;
  line.sub(28, 47) = lname;
  KLTOWE("f", d.runit, "a", line.view());
  KLFNRP("File " + number + " ", unit, err);
  return !passed_up(err);
}

bool refuse_original_name(const DataFileNaming& d, i4 i, std::string_view name, Chars err) {
  for (i4 j = 1; j <= d.a.numfl; ++j) {
    if (!text_eq(d.type(j), "old") || !same_file_name(d.afn(j, 1).view(), name, d.case_sw)) continue;
    if (!report_name_conflict(d.lname(i), d.lname(j), err)) return !passed_up(err);
    PERETM(kQgoadf, err);
    return false;
  }
  return true;
}

bool names_must_differ(const DataFileNaming& d, std::string_view what, std::string_view piece1,
                       std::string_view piece2, std::string_view name, i4 j, i4 i, std::string_view failure,
                       bool& again, Chars err) {
  again = false;
  KLTO2(what, R"(\n  be different for different logical files.)", "updated data files must", " ", 0, 0, err);
  if (!err.is_error())
    KLTOG("t", 0, piece1, piece2, " and '%t'.", name, d.lname(j), d.lname(i), 0, 0, 0.0f, 0.0f, err);
  if (passed_up(err)) return false;
  if (d.recovery && !d.usecmf) {
    KLTO(" Please enter your answer again.", err);
    again = !err.is_error();
    return !passed_up(err);
  }
  KLTO1(" Please re-run the program and choose %s", "different names for one of these.", 0, err);
  if (passed_up(err)) return false;
  return fail(failure, err);
}

namespace {

// ---------------------------------------------------------------------------
// Set-up.

bool set_up(DataFileNaming& d, Chars err) {
  const QgoadfArgs& a = d.a;
  d.case_sw = case_switch(err);
  if (passed_up(err)) return false;
  if (a.sui && !a.finsw) a.sui = false;
  KLCMDF(d.usecmf, err);
  if (passed_up(err)) return false;
  KLREC(d.recovery, err);
  if (passed_up(err)) return false;
  Text<6> rdesc("RDUN  "), wdesc("WRUN  ");
  KLUNI2("new", a.rdun, rdesc, err);
  if (passed_up(err)) return false;
  KLUNI2("new", a.wrun, wdesc, err);
  if (passed_up(err)) return false;
  static constexpr std::string_view kCodes[7] = {"ud3", "ud4", "ud5", "ud6", "ud7", "ud8", "ud9"};
  for (std::size_t k = 0; k < 7; ++k) {
    KLSUF(kCodes[k], d.udsuf[k], d.udlen[k], err);
    if (passed_up(err)) return false;
  }
  if (d.usecmf) {
    const i4 len = NLFNAM(KLBAS1.cmf_name.view(), 512, err);
    if (passed_up(err)) return false;
    const std::string_view name = KLBAS1.cmf_name.view().substr(0, static_cast<std::size_t>(len));
    bool cmf = false;
    if (len > 4) {
      ICCHEQ(name.substr(name.size() - 4), ".cmf", cmf, err);
      if (passed_up(err)) return false;
    }
    d.rooted = cmf;
    d.cmroot = cmf ? name.substr(0, name.size() - 4) : std::string_view(" ");
  }
  a.lfnord = 0;
  a.lfnowr = 0;
  a.lffowr.assign(" ");
  if (a.extif) {
    TSTLEI(a.numfl + 1, a.mmnfl, "E 1 110", err);
    if (passed_up(err)) return false;
  }
  d.dash = " " + std::string(74, '-');
  for (std::size_t k = 1; k <= a.afn.count(); ++k) a.afn(k).fill(' ');
  for (i4& n : a.flntru) n = 0;
  KLRPT(d.report, d.runit, err);
  return !passed_up(err);
}

// ---------------------------------------------------------------------------
// Slot 1: the originals and the new files.

// The "file" statements of the Command file, each taken once.
bool read_file_statements(DataFileNaming& d, Chars err) {
  const QgoadfArgs& a = d.a;
  for (;;) {
    i4 stno = 0;
    CMGNCK("file", stno, a.mmcmch, a.cmch, a.mmcm, a.cmst, a.cmen, a.numcm, err);
    if (passed_up(err)) return false;
    if (stno == 0) return true;
    i4 row = 0, pos = 0;
    if (!statement_file(d, stno, 1, row, pos, err)) return false;
    const std::string_view lname = d.lname(row);
    if (len_trim(d.afn(row, 1).view()) > 0) {
      if (!semantic_error(d, stno, pos, err)) return false;
      KLTO2(R"(\n \%\% Name of original version of file '%t')",
            R"(\n  has been specified twice on the Command file.)", lname, " ", 0, 0, err);
      if (passed_up(err)) return false;
      return fail("E-Original file name specified twice", err);
    }
    i4 namepos = 0;
    if (!statement_word(d, stno, 3, d.afn(row, 1), namepos, err)) return false;
    if (!replace_cmf(d, d.afn(row, 1), err)) return false;
    if (text_eq(d.type(row), "wuv")) {
      KLTO2(R"(\n \%\% For information only. Logical file '%t')", " is only to hold updated", lname, " ", 0, 0,
            err);
      if (!err.is_error())
        KLTO2(" values.  Thus a statement of the form", R"(\n  "file %t = ... ;"\n is not needed %s.)", lname,
              "in your Command file", 0, 0, err);
      if (passed_up(err)) return false;
      d.afn(row, 1) = " ";
    }
  }
}

// Whether the naming opens (or creates) row i.
bool opened_in_naming(const DataFileNaming& d, i4 i) {
  const std::string_view t = d.type(i);
  return d.used(i) && (!text_eq(t, "new") || d.a.dowr) && !text_eq(t, "wuv");
}

// The name slot 1 of row j will hold when it is known before the dialogue:
// the model's own name, else what the Command file gave (kept also for a
// row that is not opened).
std::string_view known_name(const DataFileNaming& d, i4 j) {
  if (opened_in_naming(d, j) && d.a.flstat.get(static_cast<std::size_t>(j))[0] == 'a')
    return d.a.flanam.get(static_cast<std::size_t>(j));
  return d.afn(j, 1).view();
}

// A name clash of row i (name) with another row j of the other type; later
// and earlier say which of the two comes first in the table.
bool clash(const DataFileNaming& d, i4 i, std::string_view name, i4 j, std::string_view jname, Chars err) {
  if (text_eq(d.type(i), d.type(j)) || !same_file_name(name, jname, d.case_sw)) return false;
  const bool own = i > j ? report_name_conflict(d.lname(i), d.lname(j), err)
                         : report_name_conflict(d.lname(j), d.lname(i), err);
  if (own)
    PERETM(kQgoadf, err);
  else
    PERET(kQgoadf);
  return true;
}

// Before any data file is created: every row to be opened against the
// earlier rows of the other type, by the names they will hold (with a
// Command file every name is known now; at the terminal only the model's).
bool check_names_before_creating(const DataFileNaming& d, Chars err) {
  for (i4 i = 1; i <= d.a.numfl; ++i) {
    if (!opened_in_naming(d, i)) continue;
    const std::string_view name = known_name(d, i);
    for (i4 j = 1; j < i; ++j)
      if (clash(d, i, name, j, known_name(d, j), err)) return false;
  }
  return true;
}

// A name typed for a new file of row i, before the file is created: against
// every earlier row and every later row whose name the model gives.
bool check_typed_name(const DataFileNaming& d, i4 i, std::string_view name, Chars err) {
  for (i4 j = 1; j <= d.a.numfl; ++j) {
    if (j == i) continue;
    const bool known = j < i || (opened_in_naming(d, j) && d.a.flstat.get(static_cast<std::size_t>(j))[0] == 'a');
    if (known && clash(d, i, name, j, known_name(d, j), err)) return false;
  }
  return true;
}

// Opens a file by its complete name: form "h" as a Header Array file, a text
// file with a record length through OPSFL (essential), any other formatted.
bool open_named(i4 unit, std::string_view name, std::string_view status, char form, i4 recl, i4& acrec, bool& opened,
                Chars err) {
  if (form == 't' && recl > 0) {
    Text<512> full;
    i4 used = 0;
    OPSFL(unit, 1, trimmed(name), status, "formatted", 0, " ", 0, " ", recl, acrec, full, used, 1, opened, err);
  } else {
    OPFLPN(unit, trimmed(name), status, form == 'h' ? "header" : "formatted", opened, err);
  }
  return !passed_up(err);
}

// The name asked at the terminal and the file opened. An original is asked
// for and opened as the openers do it; the name typed for a new file is
// checked before the file is created. terminal: a blank answer made the
// terminal the source (a text or GAMS file without record length).
bool name_at_terminal(const DataFileNaming& d, i4 i, i4 unit, bool old, i4 recl, i4& acrec, bool& opened,
                      bool& terminal, Chars err) {
  const char form = d.form(i);
  const bool plain = !(form == 'h' || (form == 't' && recl > 0));
  Chars name = d.afn(i, 1);
  if (old && form == 'h') {
    OPFILE(unit, "old", "header", name, opened, err);
    if (passed_up(err)) return false;
    return opened || fail("E-Unable to open original data file", err);
  }
  if (old && !plain) {
    i4 used = 0;
    OPSFL(unit, 0, " ", "old", "formatted", 0, " ", 0, " ", recl, acrec, name, used, 1, opened, err);
    return !passed_up(err);
  }
  if (!plain) {
    // OPFILE for a Header Array file, OPSFL with the record length for a
    // text file (essential).
    const bool ha = form == 'h';
    const AskedFile f{.unit = unit, .status = "new", .type = ha ? "header" : "formatted", .recl = ha ? 0 : recl,
                      .essential = !ha, .opener = ha ? "OPFILE" : ""};
    const auto check = [&](std::string_view typed, std::string&, Chars e) { return check_typed_name(d, i, typed, e); };
    switch (ask_and_open(f, check, name, acrec, opened, err)) {
      case AskedOpening::Refused: return false;
      case AskedOpening::Failed: return !passed_up(err);
      case AskedOpening::Done: break;
    }
    return opened || !ha || fail("E-Unable to open original data file", err);
  }
  for (;;) {
    KLTO1(" Please input the full name %s", "(including suffix) of this file, or", 0, err);
    if (!err.is_error()) KLTO("  enter a carriage-return to make this the terminal.", err);
    if (passed_up(err)) return false;
    KLINCS(name, err);
    if (passed_up(err)) return false;
    if (len_trim(name.view()) == 0) {
      terminal = true;
      return true;
    }
    if (!old && !check_typed_name(d, i, name.view(), err)) return false;
    if (!open_named(unit, name.view(), old ? "old" : "new", form, recl, acrec, opened, err)) return false;
    if (opened) return true;
    KLTO(R"(\n Unable to open this.)", err);
    if (passed_up(err)) return false;
    i4 yes = 0;
    KLDFNM(yes, err);
    if (passed_up(err)) return false;
    if (yes == 0) return fail("E-File not opened", err);
  }
}

// Closes the original open on RDUN, keeping it.
bool close_reading(DataFileNaming& d, Chars err) {
  const QgoadfArgs& a = d.a;
  if (a.lfnord == 0) return true;
  CLSEQ(a.rdun, "keep", err);
  if (passed_up(err)) return false;
  d.afs(a.lfnord, 1) = "k";
  a.lfnord = 0;
  return true;
}

// The original or new file of row i: named, opened, checked, reported and,
// for a new file, created with its Creation Information.
bool open_version_1(DataFileNaming& d, i4 i, Chars err) {
  const QgoadfArgs& a = d.a;
  const std::string_view lname = d.lname(i);
  const std::string_view type = d.type(i);
  const char form = d.form(i);
  bool known = true;
  if (a.flstat.get(static_cast<std::size_t>(i))[0] == 'a') {
    d.afn(i, 1) = a.flanam.get(static_cast<std::size_t>(i));
  } else if (!d.usecmf) {
    known = false;
  } else if (len_trim(d.afn(i, 1).view()) == 0) {
    KLTO2(R"(\n \%\% No name has been given to )", "data file with logical name '%t'.", lname, " ", 0, 0, err);
    if (!err.is_error())
      KLTOG("t", 0, " (Put a statement of the form", R"(\n  "file %t = <file_name> ;")", R"(\n in your Command file.))",
            lname, " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (passed_up(err)) return false;
    return fail("E-One data file not named", err);
  }

  const bool old = text_eq(type, "old");
  i4 unit = a.wrun;
  if (old) {
    if (!close_reading(d, err)) return false;
    unit = a.rdun;
  } else if (!text_eq(type, "new")) {
    return fail_internal("E-Unexpected FLTYP", err);
  }
  const std::string_view status = old ? "old" : "new";
  // A new text or GAMS file may be a character device, written through; it
  // is opened again between the passes, so a FIFO is refused.
  const WriteThrough through(!old && form != 'h' ? rt::Through::Device : rt::Through::None);
  i4& flrls = a.flrls[static_cast<std::size_t>(i - 1)];
  const bool with_length = form == 't' && flrls > 0;
  if (with_length) {
    const std::int64_t asked = std::int64_t{16} * flrls + 1;
    flrls = static_cast<i4>(std::min<std::int64_t>(asked, std::numeric_limits<i4>::max()));
  }

  bool opened = false;
  i4 acrec = 0;
  const ClashNaming naming("data file '" + std::string(trimmed(lname)) + "'");
  if (known) {
    KLTO1(R"(\n (Data file with logical name '%t'))", lname, 0, err);
    if (passed_up(err)) return false;
    QGCFN(a.mmnfl, a.afn, i, 1, err);
    if (passed_up(err)) return false;
    // The open may wait (a FIFO, a slow file system): what the run has done so far shows first.
    show_progress();
    if (!open_named(unit, d.afn(i, 1).view(), status, form, flrls, acrec, opened, err)) return false;
    if (!opened) return fail("E-File not opened", err);
  } else {
    KLTO1(old ? R"(\n ORIGINAL DATA FILE WITH LOGICAL NAME '%t')" : R"(\n NEW DATA FILE WITH LOGICAL NAME '%t')",
          lname, 0, err);
    if (passed_up(err)) return false;
    const std::size_t under = (old ? 40 : 35) + len_trim(lname);
    KLTO1("%t", d.dash.view().substr(0, std::min<std::size_t>(under, 75)), 0, err);
    if (passed_up(err)) return false;
    bool terminal = false;
    if (!name_at_terminal(d, i, unit, old, flrls, acrec, opened, terminal, err)) return false;
    if (terminal) return true;
    if (!opened) return fail("E-File not opened", err);
  }

  if (KLCVNM.converted.view()[0] == 'y') d.afn(i, 1) = KLCVNM.convnm.view();
  for (i4 j = 1; j < i; ++j)
    if (clash(d, i, d.afn(i, 1).view(), j, d.afn(j, 1).view(), err)) return false;
  d.afs(i, 1) = old ? "r" : "w";
  if (with_length) flrls = acrec;
  if (!report_file(d, form, old ? "input " : "output", lname, unit, err)) return false;

  if (old) {
    a.lfnord = i;
    return true;
  }
  if (form == 'g') {
    TXTBGF("top", a.wrun, err);
    if (passed_up(err)) return false;
  }
  WRCREF(a.wrun, a.banner, form == 'h' ? "header" : "print", err);
  if (!err.is_error()) {
    if (form == 'h')
      CLNWHF(a.wrun, "keep", err);
    else
      CLSEQ(a.wrun, "keep", err);
  }
  if (err.is_error()) {
    // The new file could not take its Creation Information (a full disk):
    // it holds nothing of use and is deleted, not left behind unannounced.
    Text<70> quiet("E-");
    CLFILE(a.wrun, "delete", quiet);
    const std::string_view made = trimmed(d.afn(i, 1).view());
    if (rt::file_exists(made)) rt::remove_file(made);
    passed_up(err);
    return false;
  }
  d.afs(i, 1) = "d";
  return true;
}

bool name_versions_1(DataFileNaming& d, Chars err) {
  if (d.usecmf && !read_file_statements(d, err)) return false;
  if (!check_names_before_creating(d, err)) return false;
  for (i4 i = 1; i <= d.a.numfl; ++i)
    if (opened_in_naming(d, i) && !open_version_1(d, i, err)) return false;
  return close_reading(d, err);
}

}  // namespace

}  // namespace data_files

void QGOADF(const QgoadfArgs& a, Chars err) {
  using namespace data_files;
  DataFileNaming d(a);
  if (!set_up(d, err)) return;
  if (a.numfl > 0 || a.extif) {
    if (!a.usoebc && !name_versions_1(d, err)) return;
    if (a.doud && a.udcap && !name_updated_versions(d, err)) return;
    if (a.udcap && a.mstsim && !name_intermediate_versions(d, err)) return;
  }
  KLSECI(false);
  if (d.report) KLTOWE("f", d.runit, "a", "Number of IOU files = " + std::to_string(NIOUF.count));
}

}  // namespace kel
