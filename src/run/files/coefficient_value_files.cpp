// The Solution file of a simulation and the files of all coefficient values
// (SLC, UDC and AVC beside a simulation, CVL otherwise), each with the
// identification arrays that tie it to this run and to the Auxiliary files.
#include <string>
#include <vector>

#include "header_array/char_arrays.h"
#include "header_array/header_search.h"
#include "run/blocks/cvlopn.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgslc1.h"
#include "run/blocks/qgun1.h"
#include "run/command_file/command_file_root.h"
#include "run/files/main_file_steps.h"
#include "run/files/run_control_stages.h"
#include "services/creation_info.h"
#include "services/date_time.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/file_name_dialogue.h"
#include "services/file_names.h"
#include "services/log_files.h"
#include "services/run_file_clash.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/startup_block.h"
#include "services/text_blocks.h"
#include "services/time_date_stamp.h"
#include "services/unit_table.h"

namespace kel {

using namespace main_files;

namespace {


// The advice given when a file the run needs has no name and the Command
// file has no root.
bool name_advice(std::string_view what, std::string_view statement, std::string_view then_line,
                 std::string_view then_text, Chars err) {
  KLTOG("t", 0, std::string(R"(\n \%\% )") + std::string(what) + " file name has not been specified.",
        R"(\n (Put a statement of the form)", std::string(R"(\n  ")") + std::string(statement) + R"( = <file_name> ;"\n%s)",
        " in your Command file.)", " ", " ", 0, 0, 0.0f, 0.0f, err);
  if (!err.is_error())
    KLTO2(R"((Alternatively, change Command file name suffix to ".CMF".)", then_line, then_text, " ", 0, 0, err);
  return !passed_up(err);
}

// The Solution file of a simulation, headed by its Creation Information and
// the time of its creation.
bool solution_file(const QgondfArgs& a, QgondfState& s, Chars err) {
  const std::string_view slnsuf = suffix(s, MainFileSuffixes::SLN);
  bool opened = false;
  if (!s.usecmf) {
    KLTO1(R"(\n Solution file\n%s)", " -------------", 0, err);
    if (!err.is_error()) OPAPPS(QGUN1.SLNUN(), "new", "unformatted", slnsuf, a.slnfile, opened, err);
    if (passed_up(err)) return false;
  } else {
    bool found = false;
    Text<512> stem;
    read_word(a.store, "solution file =", 4, found, stem, err);
    if (passed_up(err)) return false;
    if (found) {
      KLREPS("cmf", CMROOT.valid ? 1 : 0, CMROOT.root.view(), stem, err);
      if (!err.is_error()) KLOMSF(stem, slnsuf, err);
      if (passed_up(err)) return false;
    } else if (CMROOT.valid) {
      stem = CMROOT.root.view();
    } else {
      if (!name_advice("Solution", "solution file", R"(\n Then Solution file will be given same name as %s.))",
                       "Command file", err))
        return false;
      return fail("E-Solution file name not specified", err);
    }
    OPFLPS(QGUN1.SLNUN(), "new", "unformatted", trimmed(stem.view()), slnsuf, a.slnfile, opened, err);
    if (passed_up(err)) return false;
    if (opened) {
      KLIEFN(0, QGUN1.SLNUN(), "Solution file is", err);
      if (passed_up(err)) return false;
    }
  }
  if (!opened) return fail("E-Unable to open Solution file", err);
  QGLG1(10) = true;
  a.slnlen = NLFNAM(a.slnfile.view(), 512, err);
  if (passed_up(err)) return false;
  s.sln_stem_length = std::max<i4>(0, a.slnlen - static_cast<i4>(slnsuf.size()));
  s.sln_stem = a.slnfile.view().substr(0, static_cast<std::size_t>(s.sln_stem_length));
  // Creation Information and the time of creation head the Solution file.
  WRCREF(QGUN1.SLNUN(), a.banner, "unformatted", err);
  if (!err.is_error()) KLTDC(s.created, err);
  if (!err.is_error())
    WRTMDT(QGUN1.SLNUN(), "unformatted", s.created.view(), "XXTD", "when SL4 and SLC files created", err);
  return !passed_up(err);
}

// The files that receive the identification arrays of the Auxiliary Table
// file and of the Command file: the Solution file, the SLC or CVL file, the
// UDC and AVC files, those that exist.
std::vector<i4> identified_files(const QgondfArgs& a, const QgondfState& s) {
  std::vector<i4> units;
  if (a.simulation) units.push_back(QGUN1.SLNUN());
  if (a.WRCVL || s.DOSLC) units.push_back(QGSLC1.unit);
  if (a.udc) units.push_back(a.udc_unit);
  if (a.avc) units.push_back(a.avc_unit);
  return units;
}

// A 1C array written unchanged to every identified file, with the Header
// Array echo off.
bool put_to_all(const std::vector<i4>& units, std::string_view header, CharArrayRef strings, i4 nstr, i4 len,
                std::string_view lname, Chars err) {
  Text<5> echo;
  KLEHA(echo, err);
  if (!err.is_error()) KLSEHA("off", err);
  for (i4 unit : units)
    if (!err.is_error()) PUTCV(unit, header, strings, nstr, 1, nstr, len, lname, err);
  if (!err.is_error()) KLSEHA(echo.view(), err);
  return !passed_up(err);
}

// The Auxiliary Table file's stamp,
// its "TSFN" array and the Command file's text and name.
bool identification_arrays(const QgondfArgs& a, const QgondfState& s, i4 target, Chars err) {
  const i4 axtun = QGUN1.AXTUN();
  const std::vector<i4> units = identified_files(a, s);
  bool found = false;
  Text<40> stamp;
  Text<70> lname;
  RDTMDT(axtun, "unformatted", "DTXT", found, stamp, lname, err);
  if (passed_up(err)) return false;
  if (!found) {
    err = "E-Time/date stamp not found on VUV/DXT file";
    KLPGER(0, err);
    PERETM("QGONDF", err);
    return false;
  }
  for (i4 unit : units) {
    WRTMDT(unit, "unformatted", stamp.view(), "XXTT", "when QUELT created MIN,VUV/DXT files", err);
    if (passed_up(err)) return false;
  }

  Text<4> work;
  PSFILS(axtun, "TSFN", work, found, err);
  if (passed_up(err)) return false;
  if (found) {
    CharArray tsfn(256, 2);
    Text<5> echo;
    KLEHA(echo, err);
    if (!err.is_error()) KLSEHA("off", err);
    if (!err.is_error()) GETCVC(axtun, "TSFN", tsfn, 2, 1, 2, 256, lname, err);
    if (!err.is_error()) KLSEHA(echo.view(), err);
    if (passed_up(err)) return false;
    if (!put_to_all(units, "TSFN", tsfn, 2, 256, lname.view(), err)) return false;
  }

  if (!s.usecmf) return true;
  i4 cmfun = 0;
  Text<6> desc("XCMFUN");
  KLUNI2("new", cmfun, desc, err);
  if (passed_up(err)) return false;
  bool opened = false;
  OPFLPN(cmfun, trimmed(KLBAS1.cmf_name.view()), "old", "formatted", opened, err);
  if (passed_up(err)) return false;
  if (opened) {
    i4 nlines = 0;
    KLDT4B("tto4b", cmfun, target, 0, "CMDF", found, nlines, err);
    if (!err.is_error()) CLFILE(cmfun, "keep", err);
    if (passed_up(err)) return false;
  }
  KLUNIT("end", cmfun, err);
  if (passed_up(err)) return false;
  CharArray cmfn(256, 1);
  cmfn(1) = KLBAS1.cmf_name.view().substr(0, 256);
  return put_to_all(units, "CMFN", cmfn, 1, 256, "Name of the Command file", err);
}

// Opens name on unit "new" and "unformatted" with Creation Information of
// type "header" (a UDC or AVC file).
bool open_value_file(const QgondfArgs& a, i4 unit, std::string_view name, std::string_view failure, Chars err) {
  bool opened = false;
  OPFLPN(unit, name, "new", "unformatted", opened, err);
  if (passed_up(err)) return false;
  if (!opened) return fail(failure, err);
  WRCREF(unit, a.banner, "header", err);
  return !passed_up(err);
}

bool value_files(const QgondfArgs& a, QgondfState& s, Chars err) {
  // The SLC, UDC and AVC files of a simulation.
  s.DOSLC = a.simulation;
  a.udc = false;
  a.avc = false;
  if (a.simulation && s.usecmf) {
    read_yes_no(a.store, "slc file", s.DOSLC, "Will produce SLC file", "Will not produce SLC file", err);
    if (!err.is_error()) read_yes_no(a.store, "udc file", a.udc, "Will produce UDC file", "Will not produce UDC file", err);
    if (!err.is_error()) read_yes_no(a.store, "avc file", a.avc, "Will produce AVC file", "Will not produce AVC file", err);
    if (passed_up(err)) return false;
    if (a.avc && !(a.udc && s.DOSLC)) {
      KLTO1(R"(\n \%\% Can only write AVC file if producing both %t.\n)", "SLC and UDC files", 0, err);
      if (passed_up(err)) return false;
      return fail("E-AVC/SLC/UDC problem", err);
    }
  }
  // The CVL file, which a simulation does not write.
  if (s.usecmf) {
    bool found = false;
    Text<512> name;
    read_word(a.store, "CVL file =", 4, found, name, err);
    if (passed_up(err)) return false;
    a.WRCVL = found;
    if (found) {
      const std::string_view answer = trimmed(name.view());
      const bool yes = answer.size() == 3 && to_lower(answer[0]) == 'y' && to_lower(answer[1]) == 'e' &&
                       to_lower(answer[2]) == 's';
      a.cvlfile.assign(yes ? std::string_view("<cmf>") : name.view());
    }
    if (a.simulation && a.WRCVL) {
      KLTO1(R"(\n Ignoring request to write CVL file since %t.\n)", "are doing simulation", 0, err);
      if (passed_up(err)) return false;
      a.WRCVL = false;
    }
  }
  // The system-initiated coefficients and the unit.
  if (a.WRCVL || s.DOSLC) {
    const std::string kind = s.DOSLC ? "slc" : "cvl";
    const std::string upper = s.DOSLC ? "SLC" : "CVL";
    if (s.usecmf) {
      read_yes_no(a.store, kind + " system_coefficients", a.syscoef,
                  "Will write system-initiated coefficients to " + upper + " file",
                  "Will not write system-initiated coefficients to " + upper + " file", err);
      if (passed_up(err)) return false;
    }
    Text<6> desc(upper + "UN ");
    KLUNI2("new", QGSLC1.unit, desc, err);
    if (passed_up(err)) return false;
  }
  // The CVL file, named after the Command file or as the statement says.
  if (a.WRCVL) {
    KLTO(R"(\n (Will write CVL file))", err);
    if (!err.is_error()) KLREPS("cmf", CMROOT.valid ? 1 : 0, CMROOT.root.view(), a.cvlfile, err);
    if (!err.is_error()) KLOMSF(a.cvlfile, ".cvl", err);
    if (passed_up(err)) return false;
    a.cvlfile.assign(std::string(trimmed(a.cvlfile.view())) + ".cvl");
    bool opened = false;
    {
      const ClashNaming naming("CVL file");
      OPFLPN(QGSLC1.unit, trimmed(a.cvlfile.view()), "new", "header", opened, err);
    }
    if (passed_up(err)) return false;
    if (!opened) return fail("E-Unable to open CVL file", err);
    // Recorded so that a CVL file its writer never finished is kept and
    // announced when the main files are closed.
    CVLOPN.opened = true;
    CVLOPN.unit = QGSLC1.unit;
    CVLOPN.name = trimmed(a.cvlfile.view());
    KLTDC(s.created, err);
    if (!err.is_error()) WRTMDT(QGSLC1.unit, "unformatted", s.created.view(), "XXTD", "when CVL file created", err);
    if (passed_up(err)) return false;
  }
  // The SLC file beside the Solution file.
  if (s.DOSLC) {
    a.slcfile.assign(sln_name(s, ".slc"));
    OPFLPN(QGSLC1.unit, trimmed(a.slcfile.view()), "new", "unformatted", QGSLC1.open, err);
    if (passed_up(err)) return false;
    if (!QGSLC1.open) return fail("E-Unable to open SLC file", err);
  }
  // Creation Information on the SLC or CVL file.
  if (a.WRCVL || s.DOSLC) {
    WRCREF(QGSLC1.unit, a.banner, "header", err);
    if (passed_up(err)) return false;
  }
  // The UDC and AVC files.
  if (a.udc) {
    Text<6> desc("UDCUN ");
    KLUNI2("new", a.udc_unit, desc, err);
    if (passed_up(err)) return false;
    a.udcfile.assign(sln_name(s, ".udc"));
    if (!open_value_file(a, a.udc_unit, trimmed(a.udcfile.view()), "E-Unable to open UDC file", err)) return false;
  }
  if (a.avc) {
    Text<6> desc("AVCUN ");
    KLUNI2("new", a.avc_unit, desc, err);
    if (passed_up(err)) return false;
    a.avcfile.assign(sln_name(s, ".avc"));
    if (!open_value_file(a, a.avc_unit, trimmed(a.avcfile.view()), "E-Unable to open AVC file", err)) return false;
  }
  // The time of creation of the simulation's files.
  struct Stamped {
    bool on;
    i4 unit;
    std::string_view text;
  };
  const Stamped stamped[] = {{s.DOSLC, QGSLC1.unit, "when SL4 and SLC files created"},
                             {a.udc, a.udc_unit, "when SL4 and UDC files created"},
                             {a.avc, a.avc_unit, "when SL4 and AVC files created"}};
  for (const Stamped& f : stamped) {
    if (!f.on) continue;
    WRTMDT(f.unit, "unformatted", s.created.view(), "XXTD", f.text, err);
    if (passed_up(err)) return false;
  }
  if (!a.WRCVL && !a.simulation) return true;
  // Arrays copied from the Auxiliary Table file.
  const i4 target = a.simulation ? QGUN1.SLNUN() : QGSLC1.unit;
  for (std::string_view header : {"NCVR", "QBFL", "STFL"}) {
    if (!a.simulation && header != "QBFL") continue;
    bool found = false;
    i4 nlines = 0;
    KLDT4B("4bto4b", QGUN1.AXTUN(), target, 0, header, found, nlines, err);
    if (passed_up(err)) return false;
  }
  return identification_arrays(a, s, target, err);
}

}  // namespace

void qgondf_solution_and_value_files(const QgondfArgs& a, QgondfState& s, Chars err) {
  if (a.simulation && !solution_file(a, s, err)) return;
  value_files(a, s, err);
}

}  // namespace kel
