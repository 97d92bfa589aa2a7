#include "services/sequential_open.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "platform/new_file_claims.h"
#include "platform/records.h"
#include "platform/staged_files.h"
#include "services/conversions.h"
#include "services/direct_access.h"
#include "services/error_trace.h"
#include "services/form_conversion.h"
#include "services/install_params.h"
#include "services/message_formatter.h"
#include "services/special_files.h"
#include "services/unit_table.h"

namespace kel {

OseqBlock OSEQ;

namespace {

enum class SeqStatus { Old, Wro, New };

// One OPSEQ2 call: the used name, the words and the open options.
struct SeqOpen {
  i4 lunit;
  std::string_view name;
  SeqStatus status;
  bool formatted;
  bool with_recl;
  i4 acrec;
  rt::Through through;  // the files that are not regular files written through as they are
  bool claimed;         // a new file's name the run claimed: opened once, its trial cut off
  bool staged = false;  // a new file made under a hidden name until it takes its name
  bool work = false;    // a new file the run makes for its own work (WorkFile)

  rt::OpenOptions options(rt::OpenStatus st, bool formatted_form, bool read_only) const {
    rt::OpenOptions o;
    o.status = st;
    o.form = formatted_form ? rt::Form::Formatted : rt::Form::Unformatted;
    o.recl = (formatted_form && with_recl) ? acrec : 0;
    if (read_only) o.action = rt::Action::Read;
    else o.through = through;
    o.staged = staged;
    o.work = work;
    return o;
  }
  bool connected() const { return rt::unit_of_file(name) == lunit; }
};

// Outcome of one step: go on, return with the opened flag false, or report
// the status of a failed operation first.
enum class Step { Go, Fail, Report, Error };

// Sets the unit's line width to the record length in force.
bool set_width(i4 lunit, i4 acrec, Chars err) {
  std::string action("w999");
  if (acrec <= 999) {
    Text<20> digits;
    i4 count = 0;
    KLPITC(acrec, digits, count, err);
    if (err.is_error()) return false;
    action = "w" + std::string(digits.view().substr(0, static_cast<std::size_t>(count)));
  }
  i4 unit = lunit;
  KLUNIT(action, unit, err);
  return !err.is_error();
}

Step old_pass(const SeqOpen& s, i4 pass, i4 passes, i4& st, Chars err) {
  if (!rt::file_exists(s.name)) return Step::Fail;
  if (s.status == SeqStatus::Old && !s.formatted) {
    KLLAHTBF(s.name, OSEQ.reason, err);
    if (err.is_error()) return Step::Error;
    if (OSEQ.reason != 0) return Step::Fail;
  }
  const bool old = s.status == SeqStatus::Old;
  st = rt::open(s.lunit, s.name, s.options(rt::OpenStatus::Old, s.formatted, old));
  if (st != 0) return Step::Report;
  if (!s.connected()) {
    OSEQ.reason = 1;
    return Step::Fail;
  }
  if (pass == passes) {
    st = rt::rewind(s.lunit);
    if (st != 0) {
      OSEQ.reason = 1;
      return Step::Report;
    }
  }
  if (s.status == SeqStatus::Wro && pass == 1) {
    st = rt::close(s.lunit);
    if (st != 0) {
      OSEQ.reason = 1;
      return Step::Report;
    }
  }
  return Step::Go;
}

// Writes the trial record to the new file.
i4 trial_record(const SeqOpen& s) {
  if (s.formatted) return rt::write_line(s.lunit, "OPSEQ2");
  rt::RecordWriter w(s.lunit);
  return w.put_text("OPSEQ2").finish();
}

// Writes one record to the new file and deletes it again.
bool trial_write(const SeqOpen& s) {
  const i4 st = trial_record(s);
  const i4 cst = rt::close(s.lunit, true);
  // The trial file is never left behind, whatever the close said (a staged
  // one goes with its unit, and its name holds what it held).
  if (s.staged) return st == 0 && cst == 0;
  if (cst != 0) rt::remove_file(s.name);
  return st == 0 && cst == 0 && !rt::file_exists(s.name);
}

// A claimed file (rt::claim_new_file) is the file the run uses: the trial
// record is written into it and cut off again, so that it stays open, empty
// and at its start; a file that fails the trial is deleted.
bool trial_kept(const SeqOpen& s) {
  const bool kept = trial_record(s) == 0 && rt::rewind(s.lunit) == 0 && rt::endfile(s.lunit) == 0;
  if (!kept) rt::close(s.lunit, true);
  return kept;
}

// The name's existing version goes first, and must be gone (a claimed name
// has none); a staged file's stays until the file takes its name, and must
// be one it may replace.
Step new_pass(const SeqOpen& s, i4 pass, i4& st, Chars err) {
  const rt::Form form = s.formatted ? rt::Form::Formatted : rt::Form::Unformatted;
  switch (s.staged ? replaceable_old_version(s.name) : remove_old_version(s.lunit, s.name, form)) {
    case OldVersionRemoval::Nothing:
      break;
    case OldVersionRemoval::Gone:
      if (s.staged && pass > 1) break;
      announce_deleted(s.name, err);
      if (err.is_error()) return Step::Error;
      break;
    default:
      OSEQ.reason = 2;
      return Step::Fail;
  }
  st = rt::open(s.lunit, s.name, s.options(rt::OpenStatus::New, s.formatted, false));
  if (st != 0) return Step::Report;
  if (!rt::file_exists(s.name) || !s.connected()) return Step::Fail;
  if (pass == 1 && !(s.claimed ? trial_kept(s) : trial_write(s))) {
    OSEQ.reason = 3;
    return Step::Fail;
  }
  return Step::Go;
}

// A device or FIFO that the caller writes through: opened once as it is,
// with nothing deleted and no trial record.
Step through_pass(const SeqOpen& s, i4& st) {
  st = rt::open(s.lunit, s.name, s.options(rt::OpenStatus::Old, s.formatted, false));
  if (st != 0) return Step::Report;
  return s.connected() ? Step::Go : Step::Fail;
}

}  // namespace

void OPSEQ2(i4 lunit, std::string_view name, std::string_view status, std::string_view form, i4 recl, i4& acrec,
            bool& opened, bool quiet, Chars err) {
  OSEQ.reason = 0;
  OSEQ.status = 0;
  opened = false;
  bool is_old = false, is_new = false, is_wro = false, is_nwk = false, fmt = false, unf = false;
  ICCHEQ(status, "old", is_old, err);
  ICCHEQ(status, "new", is_new, err);
  ICCHEQ(status, "wro", is_wro, err);
  ICCHEQ(status, "nwk", is_nwk, err);
  ICCHEQ(form, "formatted", fmt, err);
  ICCHEQ(form, "unformatted", unf, err);
  if (!(is_old || is_new || is_wro || is_nwk) || !(fmt || unf)) {
    err = "E-Unexpected STATUS or FORM";
    PERETM("OPSEQ2", err);
    return;
  }
  acrec = 0;
  // A blank name names no file: opening it would create one called " ".
  const std::string_view used = trimmed(name);
  if (used.empty()) return;

  const SeqStatus word = is_old ? SeqStatus::Old : is_wro ? SeqStatus::Wro : SeqStatus::New;
  SeqOpen s{lunit, used, word, fmt, fmt && recl > 0, 0, WriteThrough::kinds(),
            word == SeqStatus::New && rt::is_claimed(used)};
  if (s.with_recl) {
    i4 mxrecl = 0;
    KLBNF1("mxrecl", mxrecl, err);
    if (!err.is_error()) {
      s.acrec = std::max<i4>(80, std::min(recl, mxrecl));
      set_width(lunit, s.acrec, err);
    }
    if (err.is_error()) {
      PERET("OPSEQ2");
      return;
    }
  }
  acrec = s.acrec;
  // A symbolic link leads where the open would follow it.
  const bool through = s.status == SeqStatus::New && rt::writes_through(rt::reached_kind(used), s.through);
  s.staged = s.status == SeqStatus::New && !through && !s.claimed && StagedOutput::on() && rt::stages(used);
  s.work = WorkFile::on();
  const i4 passes = s.status == SeqStatus::Old || through || s.claimed ? 1 : 2;
  i4 st = 0;
  Step step = Step::Go;
  for (i4 pass = 1; pass <= passes && step == Step::Go; ++pass) {
    if (through) step = through_pass(s, st);
    else if (s.status == SeqStatus::New) step = new_pass(s, pass, st, err);
    else step = old_pass(s, pass, passes, st, err);
  }
  if (step == Step::Go) {
    opened = true;
    return;
  }
  if (step == Step::Report) {
    OSEQ.status = st;
    OPNOFH(name, static_cast<i4>(used.size()), st, err);
    if (!err.is_error() && !quiet) {
      KLTO1("     (IOSTAT value is %i.)", " ", st, err);
      if (!err.is_error()) report_open_status(used, st);
    }
  }
  if (err.is_error()) PERET("OPSEQ2");
}

void OPSEQ(i4 lunit, std::string_view name, std::string_view status, std::string_view form, i4 recl, i4& acrec,
           bool& opened, Chars err) {
  OPSEQ2(lunit, name, status, form, recl, acrec, opened, false, err);
  if (err.is_error()) PERET("OPSEQ ");
}

}  // namespace kel
