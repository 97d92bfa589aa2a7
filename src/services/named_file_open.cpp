/*
 * Opens a file by its full name after checking the status and type words. The name actually opened
 * is recorded in KLCVNM together with the name asked for; for an old unformatted file, KLCVBF may
 * put a converted copy's name there. OPSEQ then opens the file. On success, after_open echoes the
 * open and handles the Creation Information. On failure, explain_failure writes the reason from
 * OSEQ.reason and report_not_regular adds its notice. Errors from called routines pass up through
 * passed_up, which adds this routine's trace line.
 */
#include "services/named_file_open.h"

#include "services/creation_info.h"
#include "services/error_trace.h"
#include "services/file_names.h"
#include "services/file_positioning.h"
#include "services/file_type_words.h"
#include "services/form_conversion.h"
#include "services/message_formatter.h"
#include "services/run_file_clash.h"
#include "services/run_state.h"
#include "services/sequential_open.h"
#include "services/special_files.h"
#include "services/staged_outputs.h"

namespace kel {

KlcvnmBlock KLCVNM;

namespace {

// The trace name for every PERET and PERETM in this file.
constexpr std::string_view kName = "OPSFPN";
// The capacity of KLCVNM's names; a longer name is refused before it is copied.
constexpr std::size_t kNameMax = 512;

enum class Status { None, Old, New, Wro };

// "nwk" maps to New, so here it is treated exactly like "new".
constexpr std::pair<std::string_view, Status> kStatusWords[] = {
    {"old", Status::Old}, {"new", Status::New}, {"wro", Status::Wro}, {"nwk", Status::New}};

// True, with a trace line added, when err holds an error, so callers can write "if
// (passed_up(err)) return;".
bool passed_up(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

// The Creation Information of an old file could not be read: the file stays
// open (a Header Array file rewound) but the caller is told it is not usable.
void creation_unreadable(FileType type, bool& opened, Chars err) {
  i4 one = 1;
  KLWRN("in", one);
  opened = false;
  err = "";  // the reader's failure becomes the warning below, once its lines are written
  KLTO1(R"(\n  \%\% WARNING. Problem in reading the %s.)", "Creation Information from this file.", 0, err);
  if (!err.is_error() && type == FileType::Header) KLTO("    (Is this file really a Header Array file?)", err);
  if (!err.is_error()) KLTO(" Despite that, continue executing the program.", err);
  // The warning is set only if every line was written; a failing message leaves its own error
  // instead.
  if (!err.is_error()) err = "W-Problem reading Creation Information";
}

// After a successful open: the echo, and the Creation Information of an old file.
void after_open(i4 lunit, Status status, FileType type, std::string_view type_word, bool& opened, Chars err) {
  bool efo = false;
  bool eci = false;
  KLEFO(efo, err);
  if (!err.is_error()) KLECI(eci, err);
  if (passed_up(err)) return;
  // A new file has no Creation Information to read and is not rewound.
  if (status == Status::New) {
    if (efo) KLIEFN(0, lunit, "Opened new file", err);
    passed_up(err);
    return;
  }
  // A file opened for writing is echoed and, if it is a Header Array file, rewound, but its
  // Creation Information is not read.
  if (status == Status::Wro) {
    if (efo) KLIEFN(0, lunit, "Opened, for writing, file", err);
    if (!err.is_error() && type == FileType::Header) KLREW(lunit, err);
    passed_up(err);
    return;
  }
  if (efo) KLIEFN(0, lunit, "Opened existing file", err);
  if (passed_up(err)) return;
  // Reached only for an old file; a read failure is turned into the warning by
  // creation_unreadable.
  RCREPW(lunit, type_word, efo && eci, 0, err);
  if (err.is_error()) creation_unreadable(type, opened, err);
  if (!err.is_error() && type == FileType::Header) KLREW(lunit, err);
  passed_up(err);
}

// Why the file could not be opened, by status and by the opener's reason;
// a clash with another file of the run is named by its line alone.
void explain_failure(i4 lunit, std::string_view name, Status status, i4 reason, Chars err) {
  // Only a file opened for writing clashes with an input.
  const bool writes = status != Status::Old;
  if (status == Status::New) {
    KLTO1(R"(\n **UNABLE TO OPEN NEW FILE \b'%t'.)", name, 0, err);
    // report_run_file_clash returns true when it has named a clash with another file of the run;
    // the reason-specific advice is then skipped.
    if (err.is_error() || report_run_file_clash(lunit, name, true, err)) return;
    if (reason == 2) {
      KLTO1(R"( It seems that the existing version of this file\n%s)", "  may be in use in another application.", 0,
            err);
      if (!err.is_error())
        KLTO1(R"( [If so, you will need to close the file in \n%s.])", "  that application before proceeding here", 0,
              err);
      if (!err.is_error())
        KLTO1(R"( Alternatively, perhaps the file is owned by another \n%s.)",
              "  user and you are not able to delete it", 0, err);
    } else if (reason == 3) {
      KLTO1(R"( Unable to write to new file \n%s)", name, 0, err);
      if (!err.is_error())
        KLTO1(R"( Is this file open in another application or\n%s)", " is writing not permitted in this directory?", 0,
              err);
    } else {
      KLTO2(R"(\n This may be because this is not a legal file name, or)",
            R"(\n an existing version of this file may be in use\n%s\n%s)",
            " in another application. If so, you will need to close the",
            " file in that application before proceeding here.", 0, 0, err);
    }
    return;
  }
  // For old and write files, reason 1 and the two record-form reasons 21 and 22 each get their own
  // text; reasons 21 and 22 skip the clash check.
  if (reason == 1) {
    KLTO1(R"(\n **UNABLE TO OPEN EXISTING FILE \b'%t'.)", name, 0, err);
    if (err.is_error() || report_run_file_clash(lunit, name, writes, err)) return;
    KLTO1(" It seems that the file may be in use in %s.", "another application", 0, err);
    if (!err.is_error())
      KLTO1(R"( If so, you will need to close the file in \n%s.)", "  that application before proceeding here", 0, err);
  } else if (reason == 21 || reason == 22) {
    KLTO1(R"(\n **UNABLE TO OPEN EXISTING FILE \b'%t'.)", name, 0, err);
    if (err.is_error()) return;
    if (reason == 21)
      KLTO2("This file is a Fujitsu binary file. You need to %t",
            R"(\n to a Lahey binary file before this program %t.)", "convert it", "read it", 0, 0, err);
    else
      KLTO2("This file is a Lahey binary file. You need to %t",
            R"(\n to a Fujitsu binary file before this program %t.)", "convert it", "read it", 0, 0, err);
  } else {
    KLTO1(R"(\n **UNABLE TO OPEN FILE \b'%t'.)", name, 0, err);
    if (err.is_error() || report_run_file_clash(lunit, name, writes, err)) return;
    KLTO2(R"(\n This may be because this file does not exist, or)",
          R"(\n  because this is not a legal file name,\n%s\n%s)",
          "  or an existing version of this file may be in use", "  in another application. If so, you will need to",
          0, 0, err);
    if (!err.is_error()) KLTO1(R"(  close the file in that application before\n%s)", "  proceeding here.", 0, err);
  }
}

}  // namespace

void OPSFPN(i4 lunit, std::string_view name, std::string_view status, std::string_view type, i4 recl, i4& acrec,
            bool& opened, Chars err) {
  // Reset so that explain_failure and report_not_regular never read a reason or status left by an
  // earlier open.
  OSEQ.reason = 0;
  OSEQ.status = 0;
  const Status st = word_value(status, kStatusWords, err);
  if (passed_up(err)) return;
  const FileType ty = file_type_of(type, err);
  if (passed_up(err)) return;
  if (st == Status::None || ty == FileType::None) {
    err = "E-UNEXPECTED STATUS OR TYPE";
    PERETM(kName, err);
    return;
  }
  if (ty == FileType::Print && st != Status::New) {
    err = "E--PRINT FILES CANNOT BE OLD FILES";
    PERETM(kName, err);
    return;
  }
  // Header Array and unformatted files open unformatted; print and formatted files open formatted.
  const bool unformatted = ty == FileType::Header || ty == FileType::Unformatted;
  if (name.size() > kNameMax) {
    err = "E-CONVNM not long enough";
    KLPGER(0, err);
    PERETM(kName, err);
    return;
  }
  if (st == Status::Old) {
    claim_staged_name(name, err);
    if (passed_up(err)) return;
  }
  bool converted = false;
  if (unformatted && st == Status::Old) {
    KLCVBF(name, converted, KLCVNM.convnm, err);
    if (passed_up(err)) return;
  } else {
    // Without conversion, the name opened is the name asked for.
    KLCVNM.convnm = name;
  }
  KLCVNM.converted = converted ? "y" : "n";
  KLCVNM.convor = name;

  // Opens the name held in KLCVNM.convnm, which is the converted copy when one was made.
  OPSEQ(lunit, KLCVNM.convnm.view(), status, unformatted ? "unformatted" : "formatted", recl, acrec, opened, err);
  if (passed_up(err)) return;
  if (opened) {
    after_open(lunit, st, ty, type, opened, err);
    return;
  }
  // After a failed open, err is set only if a message routine itself fails, and only then does
  // passed_up add a trace line.
  explain_failure(lunit, name, st, OSEQ.reason, err);
  if (!err.is_error()) report_not_regular(name, OSEQ.status, err);
  passed_up(err);
}

}  // namespace kel
