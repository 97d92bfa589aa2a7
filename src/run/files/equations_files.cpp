// The Equations and BCV files of a run that forms the model's equations:
// existing ones to start from, or new ones to write; named in the Command
// file or asked at the terminal.
#include <optional>

#include "header_array/header_search.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgun1.h"
#include "run/command_file/command_file_root.h"
#include "run/files/main_file_steps.h"
#include "run/files/main_files.h"
#include "run/files/run_control_stages.h"
#include "services/answers.h"
#include "services/command_statements.h"
#include "services/creation_info.h"
#include "services/error_trace.h"
#include "services/file_name_dialogue.h"
#include "services/file_names.h"
#include "services/integer_answers.h"
#include "services/log_files.h"
#include "services/message_formatter.h"
#include "services/special_files.h"
#include "services/temporary_names.h"

namespace kel {

using namespace main_files;

namespace {

// The model's name, version number and identifier asked at the terminal;
// echo: the version is echoed.
bool ask_model(Chars model, i4& version, Chars ident, bool echo, Chars err) {
  // Each prompt and read runs only while err is clear, so the first failure skips the rest and
  // shows up as the false return.
  KLTO(R"(\n Type in the name of the model.)", err);
  if (!err.is_error()) KLINCS(model, err);
  if (!err.is_error()) KLTO(R"(\n Type in the VERSION number for the model.)", err);
  if (!err.is_error()) KLINNT(version, err);
  if (!err.is_error() && echo) KLTO1(" Version is %i.", " ", version, err);
  if (!err.is_error()) KLTO(R"(\n Type in the MODEL IDENTIFIER for this version of the model.)", err);
  if (!err.is_error()) KLINCS(ident, err);
  return !err.is_error();
}

// A name given by a statement: "<cmf>" replaced and the suffix removed.
bool stem_of(Chars name, std::string_view suf, Chars err) {
  // "<cmf>" is replaced by the Command file root only when CMROOT is valid. The suffix is then
  // stripped so the opening call can add it back.
  KLREPS("cmf", CMROOT.valid ? 1 : 0, CMROOT.root.view(), name, err);
  if (!err.is_error()) KLOMSF(name, suf, err);
  return !passed_up(err);
}

// Reads the model name, version and identifier from the Equations file, which must already be open
// on its unit; work is passed for RMODEL's use and is not kept.
bool read_model_record(const QgondfArgs& a, Chars err) {
  Text<4> work;
  RMODEL(QGUN1.EQSUN(), a.model, a.version, a.identifier, work, err);
  return !passed_up(err);
}

// At the terminal, until an Equations file is open or new files are made.
bool equations_at_terminal(const QgondfArgs& a, QgondfState& s, Chars err) {
  const std::string_view eqsuf = suffix(s, MainFileSuffixes::EQ);
  const std::string_view bcvsuf = suffix(s, MainFileSuffixes::BCV);
  // Loops again only when an existing Equations file asked for at the terminal could not be
  // opened; every other path returns.
  for (;;) {
    Text<1> answer("n");
    // Without the simulation capability the question is not asked and the answer stays "n", so the
    // new-files path is taken.
    if (a.sim_capable) {
      KLTO1(R"(\n Do you want to use existing Equations and \n%s)", "  BCV (Base Coefficient Values) files ? [y/N]", 0,
            err);
      if (!err.is_error()) ANSCK(answer, " yn", err);
      if (passed_up(err)) return false;
    }
    bool opened = false;
    if (answer[0] != 'y') {
      // A named Equations file is created through QBOPEQ, which also asks for the model details.
      // The BCV name is its stem plus the BCV suffix, e.g. eqlen 10 with a 4-character suffix
      // keeps the first 6 characters.
      if (a.eqfile_named) {
        QBOPEQ(QGUN1.EQSUN(), eqsuf, a.eqfile, a.eqlen, a.model, a.version, a.identifier, err);
        if (passed_up(err)) return false;
        QGLG1(7) = true;
        KLFNRP("equations file", QGUN1.EQSUN(), err);
        if (passed_up(err)) return false;
        const i4 stem = a.eqlen - static_cast<i4>(eqsuf.size());
        // A stem below 1 means the name is no longer than its suffix, leaving nothing to build the
        // BCV name from.
        if (stem < 1) return fail_internal("E-File length problem", err);
        if (a.sim_capable) {
          const std::string name = std::string(a.eqfile.view().substr(0, static_cast<std::size_t>(stem))) +
                                   std::string(bcvsuf);
          a.bcvfile.assign(name);
          a.bcvlen = static_cast<i4>(name.size());
          OPFLPN(QGUN1.BCVUN(), name, "new", "header", opened, err);
          if (passed_up(err)) return false;
          if (!opened) return fail("E-Unable to open BCV file", err);
          QGLG1(3) = true;
          KLIEFN(0, QGUN1.BCVUN(), "Base Coefficient Values file is", err);
          if (!err.is_error()) KLFNRP("bcv file", QGUN1.BCVUN(), err);
          if (passed_up(err)) return false;
        }
        return true;
      }
      // With no Equations file named, the name becomes a one-character blank, the model details
      // are asked without echo, and only a new BCV file is opened.
      a.eqfile.assign(" ");
      a.eqlen = 1;
      if (!ask_model(a.model, a.version, a.identifier, false, err)) return !passed_up(err);
      KLTO1(R"(\n New BCV file\n%s)", " ------------", 0, err);
      if (!err.is_error()) OPAPPS(QGUN1.BCVUN(), "new", "unformatted", bcvsuf, a.bcvfile, opened, err);
      if (passed_up(err)) return false;
      if (!opened) return fail("E-Unable to open BCV file", err);
      QGLG1(3) = true;
      a.bcvlen = NLFNAM(a.bcvfile.view(), 512, err);
      return !passed_up(err);
    }
    // The "y" path: if the existing Equations file does not open, the loop asks the whole question
    // again.
    KLTO1(R"(\n Existing Equations file\n%s)", " -----------------------", 0, err);
    if (!err.is_error()) OPAPPS(QGUN1.EQSUN(), "old", "unformatted", eqsuf, a.eqfile, opened, err);
    if (passed_up(err)) return false;
    if (!opened) continue;
    a.eqlen = NLFNAM(a.eqfile.view(), 512, err);
    if (passed_up(err)) return false;
    QGLG1(7) = true;
    if (!read_model_record(a, err)) return false;
    const i4 stem = a.eqlen - static_cast<i4>(eqsuf.size());
    if (stem < 1) return fail("E-EQS file name problem", err);
    KLTO1(R"(\n Existing Base Coefficient Values file\n%s)", " -------------------------------------", 0, err);
    // The existing BCV file is looked for starting from the Equations file's stem with the BCV
    // suffix.
    if (!err.is_error())
      OPSFOD(QGUN1.BCVUN(), a.eqfile.view().substr(0, static_cast<std::size_t>(stem)), "old", "unformatted", 1,
             bcvsuf, a.bcvfile, opened, err);
    if (passed_up(err)) return false;
    if (!opened) return fail("E-BCV file not opened", err);
    QGLG1(3) = true;
    // USOEBC set here makes qgondf_equations_and_bcv_files skip writing creation records.
    a.USOEBC = 1;
    a.bcvlen = NLFNAM(a.bcvfile.view(), 512, err);
    return !passed_up(err);
  }
}

// "use equations file" found: the existing Equations file and BCV file.
bool existing_files(const QgondfArgs& a, QgondfState& s, Chars err) {
  const std::string_view eqsuf = suffix(s, MainFileSuffixes::EQ);
  // The stem is also the BCV name when no "use bcv file" statement is found.
  Text<512> stem(s.use_eqfile_name.view());
  if (!stem_of(stem, eqsuf, err)) return false;
  bool opened = false;
  OPFLPS(QGUN1.EQSUN(), "old", "unformatted", trimmed(stem.view()), eqsuf, a.eqfile, opened, err);
  if (passed_up(err)) return false;
  if (!opened) return fail("E-Could not open Equations file", err);
  QGLG1(7) = true;
  if (!read_model_record(a, err)) return false;
  KLIEFN(0, QGUN1.EQSUN(), "Using existing Equations file", err);
  if (passed_up(err)) return false;
  // Without the simulation capability only the Equations file is opened.
  if (!a.sim_capable) return true;
  const std::string_view bcvsuf = suffix(s, MainFileSuffixes::BCV);
  bool found = false;
  Text<512> bcv;
  read_word(a.store, "use bcv file", 4, found, bcv, err);
  if (passed_up(err)) return false;
  if (found) {
    if (!stem_of(bcv, bcvsuf, err)) return false;
  } else {
    bcv = stem.view();
  }
  OPFLPS(QGUN1.BCVUN(), "old", "unformatted", trimmed(bcv.view()), bcvsuf, a.bcvfile, opened, err);
  if (passed_up(err)) return false;
  if (!opened) return fail("E-Could not open BCV file", err);
  QGLG1(3) = true;
  a.USOEBC = 1;
  KLIEFN(0, QGUN1.BCVUN(), "Using existing Base Coefficient Values file", err);
  return !passed_up(err);
}

// The rest of the "identifier =" statement (at most 60 characters).
bool read_identifier(const QgondfArgs& a, Chars err) {
  // Stays blank when there is no "identifier =" statement.
  a.identifier.assign(" ");
  const i4 n = take_statement(a.store, "identifier =", err);
  if (passed_up(err)) return false;
  if (n == 0) return true;
  Text<1024> text;
  CMRFPC(n, 1, text, a.store.MMCMCH, a.store.CMCH, a.store.MMCM, a.store.CMST, a.store.CMEN, err);
  if (passed_up(err)) return false;
  std::string_view rest = trimmed(text.view());
  constexpr std::string_view kLead = "identifier = ";
  // The first 13 characters, the length of "identifier = ", are dropped, then one trailing ';',
  // and at most 60 characters are kept. For example, "identifier = base run;" gives "base run".
  rest = rest.size() > kLead.size() ? rest.substr(kLead.size()) : std::string_view();
  if (!rest.empty() && rest.back() == ';') rest.remove_suffix(1);
  a.identifier.assign(rest.substr(0, 60));
  return true;
}

// "use equations file" absent: new files named by the Command file.
bool new_files(const QgondfArgs& a, QgondfState& s, Chars err) {
  const std::string_view eqsuf = suffix(s, MainFileSuffixes::EQ);
  bool found = false, opened = false;
  Text<512> name;
  read_word(a.store, "equations file =", 4, found, name, err);
  if (passed_up(err)) return false;
  // Later steps in qgondf_equations_and_bcv_files use eqfile_named to decide whether to take the
  // name length, stem and EWK name and to write the creation record.
  a.eqfile_named = found;
  if (found) {
    if (!stem_of(name, eqsuf, err)) return false;
    OPFLPS(QGUN1.EQSUN(), "new", "unformatted", trimmed(name.view()), eqsuf, a.eqfile, opened, err);
    if (passed_up(err)) return false;
    if (!opened) return fail("E-Could not open Equations file", err);
    QGLG1(7) = true;
    KLIEFN(0, QGUN1.EQSUN(), "New Equations file is", err);
    if (!err.is_error()) KLFNRP("equations file", QGUN1.EQSUN(), err);
    if (passed_up(err)) return false;
  } else if (!a.NEWTON && !a.simulation) {
    a.eqflag = false;
  }

  if (a.sim_capable) {
    const std::string_view bcvsuf = suffix(s, MainFileSuffixes::BCV);
    Text<512> bcv;
    read_word(a.store, "BCV file =", 4, found, bcv, err);
    if (passed_up(err)) return false;
    if (found) {
      if (!stem_of(bcv, bcvsuf, err)) return false;
      a.delete_new_bcv = false;
    } else {
      // An unnamed BCV file is marked for deletion. Its stem is the Command file root if valid,
      // otherwise a temporary name less its last 4 characters, the ".bcv" it was asked with.
      a.delete_new_bcv = true;
      if (CMROOT.valid) {
        bcv = CMROOT.root.view();
      } else {
        Text<512> temp;
        KLTMPN(".bcv", temp, err);
        if (passed_up(err)) return false;
        const std::string_view t = trimmed(temp.view());
        bcv = t.substr(0, t.size() >= 4 ? t.size() - 4 : 0);
      }
    }
    {
      // A BCV file whose name the run made up is its own work file.
      std::optional<WorkFile> work;
      // The WorkFile exists only around the OPFLPS call in this block, and only when the name was
      // made up.
      if (!found) work.emplace();
      OPFLPS(QGUN1.BCVUN(), "new", "unformatted", trimmed(bcv.view()), bcvsuf, a.bcvfile, opened, err);
    }
    if (passed_up(err)) return false;
    if (!opened) return fail("E-Could not open BCV file", err);
    QGLG1(3) = true;
    // Only a BCV file named by a statement is announced and recorded.
    if (found) {
      KLIEFN(0, QGUN1.BCVUN(), "New Base Coefficient Values file is", err);
      if (!err.is_error()) KLFNRP("bcv file", QGUN1.BCVUN(), err);
      if (passed_up(err)) return false;
    }
  }

  Text<512> model;
  read_word(a.store, "model =", 3, found, model, err);
  if (passed_up(err)) return false;
  a.model.assign(found ? model.view() : std::string_view(" "));
  i4 version = 1;
  read_integer(a.store, "version =", 3, found, version, err);
  if (passed_up(err)) return false;
  a.version = version;
  if (!read_identifier(a, err)) return false;
  // Echoes the model and version; the identifier line is added only when the identifier is not
  // blank.
  KLTO1(" (Model is '%t'.   Version number is %i.)", a.model.view(), a.version, err);
  if (!err.is_error() && len_trim(a.identifier.view()) > 0)
    KLTO1(R"( (Model identifier is\b '%t'.))", a.identifier.view(), 0, err);
  return !passed_up(err);
}

}  // namespace

// Opens a new Equations file named at the terminal, then asks for and echoes the model, version
// and identifier. A file that does not open becomes an error text in err.
void QBOPEQ(i4 unit, std::string_view suffix, Chars name, i4& namelen, Chars model, i4& version, Chars ident,
            Chars err) {
  KLTO1(R"(\n  THE EQUATIONS FILE TO BE CREATED\n%s)", "  --------------------------------", 0, err);
  bool opened = false;
  if (!err.is_error()) OPAPPS(unit, "new", "unformatted", suffix, name, opened, err);
  if (err.is_error()) return void(PERET("QBOPEQ"));
  if (!opened) {
    err = "E-UNABLE TO OPEN THE NEW EQUATIONS FILE";
    PERETM("QBOPEQ", err);
    return;
  }
  namelen = NLFNAM(name.view(), static_cast<i4>(name.size()), err);
  if (err.is_error() || !ask_model(model, version, ident, true, err)) PERET("QBOPEQ");
}

// Takes the terminal path when no Command file is used, otherwise the existing or new files given
// by statements. In the Command file path the lengths are then taken from the names.
void qgondf_equations_and_bcv_files(const QgondfArgs& a, QgondfState& s, Chars err) {
  if (!s.usecmf) {
    if (!equations_at_terminal(a, s, err)) return;
  } else {
    if (!(s.use_eqfile ? existing_files(a, s, err) : new_files(a, s, err))) return;
    if (a.eqfile_named) {
      a.eqlen = NLFNAM(a.eqfile.view(), 512, err);
      if (passed_up(err)) return;
    }
    if (a.sim_capable) {
      a.bcvlen = NLFNAM(a.bcvfile.view(), 512, err);
      if (passed_up(err)) return;
    }
  }
  // The stem is the Equations name less its suffix length. For example, eqlen 12 with suffix
  // length 4 gives 8, and the EWK name is those 8 characters plus the EWK suffix.
  const i4 eqstem = a.eqlen - s.suffixes.length[MainFileSuffixes::EQ];
  if (a.eqfile_named) {
    if (eqstem < 1) return void(fail_internal("E-EWK length error", err));
    s.eq_stem = a.eqfile.view().substr(0, static_cast<std::size_t>(eqstem));
    s.eq_stem_length = eqstem;
    a.ewkfile.assign(std::string(s.eq_stem.view().substr(0, static_cast<std::size_t>(eqstem))) +
                std::string(suffix(s, MainFileSuffixes::EWK)));
  }
  // When existing files are used no creation record is written; otherwise the banner goes to each
  // new Equations and BCV file.
  if (a.USOEBC != 0) return;
  if (a.eqfile_named) {
    WRCREF(QGUN1.EQSUN(), a.banner, "unformatted", err);
    if (passed_up(err)) return;
  }
  if (a.sim_capable) {
    WRCREF(QGUN1.BCVUN(), a.banner, "unformatted", err);
    passed_up(err);
  }
}

}  // namespace kel
