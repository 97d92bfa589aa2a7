// The result and work files of QGONDF after the coefficient-value files: the
// Extrapolation Accuracy file, the SWK and PWK work files, the Display file,
// the CWK, RDT, DWK, IWK, EWK and E2K work and scratch files, and the AAL file.
#include <string>

#include "engine/blocks/dxinc5.h"
#include "platform/records.h"
#include "platform/status.h"
#include "run/blocks/e2wk.h"
#include "run/blocks/niouf.h"
#include "run/blocks/qgaal1.h"
#include "run/blocks/qgaal2.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgun1.h"
#include "run/command_file/command_file_root.h"
#include "run/files/asked_file_opening.h"
#include "run/files/file_name_clash.h"
#include "run/files/main_file_steps.h"
#include "run/files/run_control_stages.h"
#include "services/answers.h"
#include "services/command_statements.h"
#include "services/conversions.h"
#include "services/creation_info.h"
#include "services/direct_access.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_name_dialogue.h"
#include "services/file_names.h"
#include "services/integer_answers.h"
#include "services/log_files.h"
#include "services/run_file_clash.h"
#include "services/message_formatter.h"
#include "services/named_file_open.h"
#include "services/run_state.h"
#include "services/special_files.h"
#include "services/temporary_names.h"
#include "services/unit_table.h"

namespace kel {

using namespace main_files;

namespace {

// Debug switch n counts from 1, and a number past the end of the list reads as off. For example,
// n=74 with 50 switches gives false.
bool debug_switch(const QgondfArgs& a, int n) {
  return static_cast<std::size_t>(n) <= a.debug.size() && a.debug[static_cast<std::size_t>(n - 1)];
}

// A failed write status is reported through KLWERR into err. The result is false once passed_up
// finds that error.
bool write_line(i4 unit, std::string_view line, Chars err) {
  const i4 status = rt::write_line(unit, line);
  if (status != rt::kOk) KLWERR(unit, status, err);
  return !passed_up(err);
}

// The Extrapolation Accuracy file.
bool extrapolation_accuracy_file(const QgondfArgs& a, QgondfState& s, Chars err) {
  // The EWK and UWK names are set from the solution name before any early return, so they are
  // known even when no Extrapolation Accuracy file is made.
  a.ewkfile.assign(sln_name(s, suffix(s, MainFileSuffixes::EWK)));
  a.uwkfile.assign(sln_name(s, suffix(s, MainFileSuffixes::UWK)));
  QGLG1(11) = false;
  // The question is asked only with debug switch 1 on or with several solutions; otherwise no file
  // is made and this still succeeds.
  if (!debug_switch(a, 1) && !a.several) return true;
  // The answer starts as "n", so anything but a 'y' leaves no file made.
  Text<1> answer("n");
  if (!s.usecmf) {
    KLTO(R"(\n Do you want an Extrapolation Accuracy file?  [y/N]  )", err);
    if (!err.is_error()) ANSCK(answer, " yn", err);
  } else {
    bool found = false;
    read_letter(a.store, "extrapolation accuracy file =", 5, "yn", found, answer, err);
  }
  if (passed_up(err)) return false;
  if (answer[0] != 'y') return true;
  const i4 unit = QGUN1.SLXUN();
  bool& opened = QGLG1(11);
  OPFLPN(unit, sln_name(s, suffix(s, MainFileSuffixes::XAC)), "new", "formatted", opened, err);
  if (passed_up(err)) return false;
  // When the file does not open, a Command file run stops with an error; at the terminal only a
  // note is written and the run goes on without the file.
  if (!opened) {
    if (s.usecmf) return fail("E-Could not open XAC file", err);
    KLTO(" (Not creating an Extrapolation Accuracy file)", err);
    return !passed_up(err);
  }
  // With several solutions a heading lists each step count. For example, steps 2, 4, 6 give "
  // 2-step,  4-step,  6-step  and extrapolated results."
  if (a.several) {
    std::string line = "  ";
    for (i4 k = 1; k <= a.nsol; ++k) {
      Text<12> digits;
      i4 n = 0;
      // KLPITC gives the integer's digits in digits and their count in n, so only the first n
      // characters are used.
      KLPITC(a.steps[static_cast<std::size_t>(k - 1)], digits, n, err);
      if (passed_up(err)) return false;
      line += std::string(digits.view().substr(0, static_cast<std::size_t>(n))) + "-step";
      if (k < a.nsol) line += ",  ";
    }
    line += "  and extrapolated results.";
    if (!write_line(unit, " Results shown in the extrapolation part of this file are", err)) return false;
    if (!write_line(unit, line, err)) return false;
  }
  if (debug_switch(a, 1)) {
    // With one solution the note names its step count. For example, 8 steps gives "(Partial
    // results from each of the 8 steps are shown here.)".
    const std::string line = a.nsol > 1 ? std::string(" (Partial results from each step are also shown here.)")
                                        : " (Partial results from each of the " + std::to_string(a.steps[0]) +
                                              " steps are shown here.)";
    if (!write_line(unit, line, err)) return false;
  }
  // The file names itself on its own unit, then gets the creation banner, then its name is
  // reported on unit 0.
  KLIEFN(unit, unit, "This Extrapolation Accuracy file is", err);
  if (!err.is_error()) WRCREF(unit, a.banner, "print", err);
  if (!err.is_error()) KLIEFN(0, unit, "Extrapolation Accuracy file is", err);
  return !passed_up(err);
}

// The SWK and PWK work files.
bool simulation_work_files(const QgondfState& s, Chars err) {
  const WorkFile work;
  bool opened = false;
  // Each opening is bracketed by KLSEFO(false), and KLSEFO(true) is reached only after both files
  // open.
  KLSEFO(false);
  OPFLPN(QGUN1.SWKUN(), sln_name(s, suffix(s, MainFileSuffixes::SWK)), "new", "unformatted", opened, err);
  if (passed_up(err)) return false;
  if (!opened) return fail("E-Unable to open SWK file", err);
  // QGLG1(14) and QGLG1(25) mark SWK and PWK as open, and each is set only after its own opening
  // succeeded.
  QGLG1(14) = true;
  KLSEFO(false);
  OPFLPN(QGUN1.PWKUN(), sln_name(s, suffix(s, MainFileSuffixes::PWK)), "new", "unformatted", opened, err);
  if (passed_up(err)) return false;
  if (!opened) return fail("E-Unable to open PWK file", err);
  QGLG1(25) = true;
  KLSEFO(true);
  return true;
}

// A "file" statement not yet taken: its logical name and actual name.
bool file_statement(const StatementStore& st, i4 n, Chars lname, Chars name, bool& is_file, Chars err) {
  // A statement whose CMST entry is below 1 is not looked at and yields is_file false.
  is_file = false;
  if (st.CMST[static_cast<std::size_t>(n - 1)] < 1) return true;
  Text<512> word;
  i4 next = 0;
  // The first word is read with mode 0. Only when it equals "file" are the second word (mode 1,
  // the logical name) and the third (mode 3, the actual name) read.
  CMGNWC(word, n, 1, next, 0, st.MMCMCH, st.CMCH, st.MMCM, st.CMST, st.CMEN, err);
  if (passed_up(err)) return false;
  ICCEQ2(word.view(), "file", is_file, err);
  if (!err.is_error() && is_file) CMGNWC(lname, n, 1, next, 1, st.MMCMCH, st.CMCH, st.MMCM, st.CMST, st.CMEN, err);
  if (!err.is_error() && is_file) CMGNWC(name, n, 1, next, 3, st.MMCMCH, st.CMCH, st.MMCM, st.CMST, st.CMEN, err);
  return !passed_up(err);
}

// Looks for "<cmf>" anywhere in the name regardless of case, so "run<CMF>.dis" matches; names
// shorter than five characters never match.
bool holds_cmf(std::string_view name) {
  for (std::size_t k = 0; k + 5 <= name.size(); ++k) {
    bool same = true;
    for (std::size_t c = 0; c < 5 && same; ++c) same = to_lower(name[k + c]) == "<cmf>"[c];
    if (same) return true;
  }
  return false;
}

// The names that the data files' naming will give their originals and new
// files (slot 1), known before it runs: the model's own names and, with a
// Command file, the "file" statements, read without taking them. The
// Display file is not created under any of them (by name or as the same
// existing file), so that it can never replace a data file.
bool display_name_refused(const QgondfArgs& a, const QgondfState& s, std::string_view display, Chars err) {
  // Failures count as refused (true), so the caller stops instead of creating the file.
  const i4 case_sw = case_switch(err);
  if (passed_up(err)) return true;
  Dxinc5Module& m = DXINC5;
  // Rows are limited to the smallest of MMNFL, the count of logical names and the size of FLSM, so
  // every column lookup below stays in range.
  const i4 rows = std::min<i4>(m.MMNFL, static_cast<i4>(std::min(m.FLLNAM.ref().count(), m.FLSM.size())));
  auto col = [](TextColumn& c, i4 r) { return c.ref().get(static_cast<std::size_t>(r)); };
  // A name is given by the model when the file's status starts with 'a' and its FLSM flag is set.
  auto given_by_model = [&](i4 r) { return col(m.FLSTAT, r)[0] == 'a' && m.FLSM[static_cast<std::size_t>(r - 1)]; };
  auto refused = [&](i4 r, std::string_view name) {
    // Files of type "wuv" never clash. Otherwise the names are compared under the case switch read
    // above.
    if (text_eq(col(m.FLTYP, r), "wuv") || !same_file_name(name, display, case_sw)) return false;
    // Either way the name is refused. The report's result only chooses whether the trace carries
    // the message (PERETM) or not (PERET).
    if (report_display_clash(version_kind(r, 1, rows, col(m.FLTYP, r)), true, col(m.FLLNAM, r), display, err))
      PERETM("QGONDF", err);
    else
      PERET("QGONDF");
    return true;
  };
  for (i4 r = 1; r <= rows; ++r)
    if (given_by_model(r) && refused(r, col(m.FLANAM, r))) return true;
  if (!s.usecmf) return false;
  for (i4 n = 1; n <= a.store.NUMCM; ++n) {
    Text<512> lname, name;
    bool is_file = false;
    if (!file_statement(a.store, n, lname, name, is_file, err)) return true;
    if (!is_file) continue;
    i4 r = 0;
    // The first row whose non-empty logical name equals the statement's logical name is taken.
    for (i4 k = 1; k <= rows && r == 0; ++k) {
      bool same = false;
      ICCEQ2(lname.view(), col(m.FLLNAM, k), same, err);
      if (passed_up(err)) return true;
      if (same && len_trim(col(m.FLLNAM, k)) > 0) r = k;
    }
    // Unmatched statements are skipped, as are rows the model already names, since the first loop
    // checked those.
    if (r == 0 || given_by_model(r)) continue;
    // A "<cmf>" that cannot be replaced is refused later, with its own message.
    if (holds_cmf(name.view())) {
      if (!CMROOT.valid) continue;
      // The "cmf" in the name is replaced by the Command file's root before the comparison.
      KLREPS("cmf", 1, CMROOT.root.view(), name, err);
      if (passed_up(err)) return true;
    } else {
      KLOMQ(name, err);
      if (passed_up(err)) return true;
    }
    if (refused(r, name.view())) return true;
  }
  return false;
}

// The Display file's name asked at the terminal (OPSFL, no suffix, no
// default; essential outside recovery mode) and checked before the file is
// created.
bool display_file_at_terminal(const QgondfArgs& a, const QgondfState& s, Chars err) {
  KLTO1(R"( Name of the Display file \n%s)", " ------------------------", 0, err);
  if (passed_up(err)) return false;
  // The Display file is essential except in recovery mode. Its record length is the display width.
  const AskedFile f{.unit = QGUN1.DSPUN(), .status = "new", .type = "formatted", .recl = a.DSPWID,
                    .essential = !s.recovery, .opener = ""};
  // The check hands ask_and_open a refusal whenever the typed name clashes with a data file's
  // name; the second parameter is not used.
  const auto check = [&](std::string_view typed, std::string&, Chars e) {
    return !display_name_refused(a, s, typed, e);
  };
  i4 acrec = 0;
  bool opened = false;
  // Refused stops the step. Failed returns true unless err was passed up, so the run can go on
  // without the file; Done still requires an open file.
  switch (ask_and_open(f, check, a.dspfile, acrec, opened, err)) {
    case AskedOpening::Refused: return false;
    case AskedOpening::Failed: return !passed_up(err);
    case AskedOpening::Done: break;
  }
  if (!opened) return fail("E-Display file not opened", err);
  a.dsplen = NLFNAM(a.dspfile.view(), 512, err);
  return !passed_up(err);
}

// The Display file: opened once in the run, so a device or FIFO of its name
// is written through.
bool display_file(const QgondfArgs& a, const QgondfState& s, Chars err) {
  const i4 unit = QGUN1.DSPUN();
  // The through-writing setting and the clash label hold for the whole function, covering every
  // opening and check below.
  const WriteThrough through(rt::Through::DeviceOrFifo);
  const ClashNaming naming("Display file");
  if (!s.usecmf) {
    if (!display_file_at_terminal(a, s, err)) return false;
    QGLG1(5) = true;
  } else {
    bool found = false;
    Text<512> name;
    read_word(a.store, "display file =", 4, found, name, err);
    if (passed_up(err)) return false;
    if (found) {
      // A given name has its "cmf" replaced by the Command file's root.
      KLREPS("cmf", CMROOT.valid ? 1 : 0, CMROOT.root.view(), name, err);
      if (passed_up(err)) return false;
    } else if (CMROOT.valid) {
      // Without a statement the name is the root plus the first four characters of the display
      // suffix. For example, root "model" and suffix ".dis" give "model.dis".
      name = std::string(trimmed(CMROOT.root.view())) + std::string(s.suffixes.dis.view().substr(0, 4));
    } else {
      // With neither a statement nor a valid root, the user is told how to name the file and the
      // step fails.
      KLTOG("t", 0, R"(\n \%\% Display file name has not been specified.)", R"(\n (Put a statement of the form)",
            R"(\n  "display file = <file_name> ;"\n%s)", " in your Command file.)", " ", " ", 0, 0, 0.0f, 0.0f,
            err);
      if (!err.is_error())
        KLTO2(R"((Alternatively, change Command file name suffix to ".CMF".)",
              R"(\n Then Display file will be given same root name as %s.))", "the Command file", " ", 0, 0, err);
      if (passed_up(err)) return false;
      return fail("E-Display file name not specified", err);
    }
    // The name is checked against the data files before OPSFPN creates anything.
    if (display_name_refused(a, s, trimmed(name.view()), err)) return false;
    i4 acrec = 0;
    bool opened = false;
    OPSFPN(unit, trimmed(name.view()), "new", "formatted", a.DSPWID, acrec, opened, err);
    if (passed_up(err)) return false;
    if (!opened) return fail("E-Display file not opened", err);
    QGLG1(5) = true;
    a.dspfile.assign(name.view());
    a.dsplen = NLFNAM(a.dspfile.view(), 512, err);
    if (!err.is_error()) KLIEFN(0, unit, "Display file is", err);
    if (passed_up(err)) return false;
  }
  // QGLG1(19) is set only once the file is open on either path, before the identification and
  // banner are written.
  QGLG1(19) = true;
  KLIEFN(unit, unit, "This Display file is", err);
  if (!err.is_error()) WRCREF(unit, a.banner, "print", err);
  if (passed_up(err)) return false;
  Text<12> digits;
  i4 n = 0;
  KLPITC(a.DSPWID, digits, n, err);
  if (passed_up(err)) return false;
  i4 width_unit = unit;
  // The width unit is named "w" plus the width's digits. For example, DSPWID 132 gives "w132".
  KLUNIT("w" + std::string(digits.view().substr(0, static_cast<std::size_t>(n))), width_unit, err);
  if (!err.is_error()) KLFNRP("display file", unit, err);
  if (passed_up(err)) return false;
  // NIOUF.count grows only after every step above succeeded.
  NIOUF.count += 1;
  return true;
}

// Opens a work file "new" by name; opened false gives failure.
bool open_work_file(i4 unit, std::string_view name, std::string_view type, bool& opened, std::string_view failure,
                    bool internal, Chars err) {
  const WorkFile work;
  OPFLPN(unit, name, "new", type, opened, err);
  if (passed_up(err)) return false;
  if (opened) return true;
  // The internal flag chooses between fail_internal and the ordinary fail for the same message.
  return internal ? fail_internal(failure, err) : fail(failure, err);
}

// Opens an unformatted direct-access file "new" with record length recl. A file that does not open
// gives the failure message.
bool open_direct_work_file(i4 unit, std::string_view name, i4 recl, std::string_view failure, Chars err) {
  const WorkFile work;
  bool opened = false;
  OPDPFN(unit, name, "new", "unformatted", recl, 0, 0, opened, err);
  if (passed_up(err)) return false;
  return opened || fail(failure, err);
}

// The work and scratch files, the echo of openings off.
bool work_and_scratch_files(const QgondfArgs& a, const QgondfState& s, Chars err) {
  // Echoing of openings stays off until every file below is open. A failure returns before
  // KLSEFO(true) runs.
  KLSEFO(false);
  bool opened = false;
  if (a.cwk_switch) {
    const std::string_view cwk = suffix(s, MainFileSuffixes::CWK);
    // In a simulation the file is named after the Solution file; otherwise it gets a temporary
    // name with the same suffix.
    a.cwkfile.assign(a.simulation ? sln_name(s, cwk) : temporary_name(cwk, err));
    if (passed_up(err)) return false;
    // CWK records are MMRDR long.
    if (!open_direct_work_file(QGUN1.CWKUN(), trimmed(a.cwkfile.view()), a.MMRDR, "E-Unable to open CWK file", err))
      return false;
    QGLG1(4) = true;
  }
  // The RDT file is always opened, and rdt_open is set only after it opens.
  const std::string_view rdt = s.suffixes.rdt.view().substr(0, 4);
  const std::string rdtname = a.simulation ? sln_name(s, rdt) : temporary_name(rdt, err);
  if (passed_up(err)) return false;
  if (!open_work_file(a.rdt_unit, rdtname, "header", opened, "E-Unable to open RDT file", false, err)) return false;
  a.rdt_open = true;
  const std::string_view method = trimmed(a.method.view());
  // A DWK file is made only for the "gragg" and "midpt" methods.
  if (method == "gragg" || method == "midpt") {
    a.dwkfile.assign(sln_name(s, suffix(s, MainFileSuffixes::DWK)));
    if (!open_direct_work_file(QGUN1.DWKUN(), trimmed(a.dwkfile.view()), a.MMRDR, "E-Unable to open DWK file", err))
      return false;
    QGLG1(6) = true;
  }
  // An IWK file is needed with more than one subinterval or with automatic accuracy.
  if (a.nsubint > 1 || a.auto_accuracy) {
    if (!open_work_file(QGUN1.IWKUN(), sln_name(s, suffix(s, MainFileSuffixes::IWK)), "header", opened,
                        "E-Unable to open IWK file", false, err))
      return false;
    QGLG1(9) = true;
  }
  // EWK requires the equations flag and then either its own switch or automatic accuracy, unless
  // debug switch 74 is on.
  if (a.eqflag && (a.ewk_switch || (a.auto_accuracy && !debug_switch(a, 74)))) {
    // Without an Equations file or a Solution file the EWK file has no stem
    // to be named after: it takes a free temporary name.
    if (!a.eqfile_named && !a.simulation) {
      a.ewkfile.assign(temporary_name(suffix(s, MainFileSuffixes::EWK), err));
      if (passed_up(err)) return false;
    }
    // QGLG1(8) is bound as the opened flag, so it records EWK's state directly. A failure is
    // reported as internal.
    if (!open_work_file(QGUN1.EWKUN(), trimmed(a.ewkfile.view()), "unformatted", QGLG1(8), "E-EWK file not opened",
                        true, err))
      return false;
  }
  if (a.eqflag && E2WK.wanted) {
    // Named after the Command file, or else a temporary name, claimed only
    // when it is the one used.
    const bool after_cmf = s.usecmf && CMROOT.valid;
    // With a valid Command file root the name is root plus ".e2k"; otherwise a temporary ".e2k"
    // name is claimed.
    const std::string name =
        after_cmf ? std::string(trimmed(CMROOT.root.view())) + ".e2k" : temporary_name(".e2k", err);
    if (passed_up(err)) return false;
    if (!open_work_file(E2WK.E2KUN, name, "unformatted", E2WK.open, "E-E2K file not opened", true, err)) return false;
  }
  KLSEFO(true);
  return true;
}

}  // namespace

// The Extrapolation Accuracy, SWK and PWK files come only in a simulation. The Display file comes
// only when displays are on and USOEBC is 0. Any failure stops the later files.
void qgondf_result_and_work_files(const QgondfArgs& a, QgondfState& s, Chars err) {
  if (a.simulation) {
    if (!extrapolation_accuracy_file(a, s, err)) return;
    if (!simulation_work_files(s, err)) return;
  }
  if (a.displays && a.USOEBC == 0 && !display_file(a, s, err)) return;
  work_and_scratch_files(a, s, err);
}

void qgondf_aal_file(const QgondfArgs& a, QgondfState& s, Chars err) {
  // Both markers are reset first, so a run without an AAL file leaves made false and a blank name.
  QGAAL2.made = false;
  QGAAL1.name = " ";
  if (!a.simulation || !a.auto_accuracy) return;
  QGAAL2.made = true;
  // The AAL name starts from the Solution file name, goes through KLOMSF with the SLN suffix, is
  // trimmed and gets ".aal".
  Text<512> name(a.slnfile.view());
  KLOMSF(name, suffix(s, MainFileSuffixes::SLN), err);
  if (passed_up(err)) return;
  QGAAL1.name = std::string(trimmed(name.view())) + ".aal";
  i4 unit = 0;
  // KLUNIT("new") supplies a free unit, which is given back with "end" after the file is closed.
  KLUNIT("new", unit, err);
  if (passed_up(err)) return;
  bool opened = false;
  OPFLPN(unit, trimmed(QGAAL1.name.view()), "new", "formatted", opened, err);
  if (passed_up(err)) return;
  if (!opened) return void(fail("E-Could not open AAL file", err));
  // The file is created and closed at once with "keep", so an empty AAL file exists under
  // QGAAL1.name.
  CLSEQ(unit, "keep", err);
  if (!err.is_error()) KLUNIT("end", unit, err);
  passed_up(err);
}

}  // namespace kel
