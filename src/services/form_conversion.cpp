/*
 * Decides whether an unformatted file is in the record form of the other compiler and, if so,
 * converts it into a new temporary copy in the form of the build's own compiler. form_words picks
 * the KLTCLF words from the compiler name that KLCCMP gives, and a null result means no conversion
 * is known. KLCVBF applies the run-control switches from KLCLF and then calls KLLAHCVB, while
 * KLLAHTBF only reports the reason code. KLLAHCVB gets a free name from KLLAHTMN and then has
 * KLTCLF read the original and write the copy. Every failure passes up through err, and each level
 * adds its own name with PERET or PERETM.
 */
#include "services/form_conversion.h"

#include <string>

#include "platform/files.h"
#include "platform/system.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "services/record_forms.h"
#include "services/run_state.h"
#include "services/special_files.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// What the build's compiler makes of the two record forms.
struct FormWords {
  // test, read and write are the form words handed to KLTCLF; reason is the code KLLAHTBF hands
  // back; report has two %t slots, for the original name and then the copy's name.
  std::string_view test, read, write;
  i4 reason;
  std::string_view report;
};

constexpr FormWords kLaheyOwn{"fuq", "fuj", "lah", 21,
                              "[Converted Fujitsu file \\b\"%t\" to Lahey file \\b\"%t\".]"};
constexpr FormWords kFujitsuOwn{"laq", "lah", "fuj", 22,
                                "[Converted Lahey file \\b\"%t\" to Fujitsu file \\b\"%t\".]"};

// The words for the build's compiler; null for a compiler without them.
const FormWords* form_words() {
  Text<6> compiler;
  // KLCCMP fills the compiler name; six characters hold each of the names compared below.
  KLCCMP(compiler);
  if (text_eq(compiler.view(), "LF90") || text_eq(compiler.view(), "F77L3")) return &kLaheyOwn;
  if (text_eq(compiler.view(), "LF95")) return &kFujitsuOwn;
  return nullptr;
}

// Fails with the internal error of an unknown compiler.
const FormWords* form_words_or_fail(std::string_view who, Chars err) {
  const FormWords* w = form_words();
  if (w != nullptr) return w;
  // Callers reach this only after testing or converting is asked for, so an unknown compiler is an
  // internal error here, not a quiet no.
  err = "E-Unexpected CMPILE";
  KLPGER(0, err);
  PERETM(who, err);
  return nullptr;
}

// convnm := name, failing when it cannot hold all of it.
bool start_name(std::string_view name, Chars convnm, std::string_view who, Chars err) {
  convnm = name;
  // convnm has a fixed length; if it is shorter than name, the assignment above has cut the name,
  // and opening that would open the wrong file.
  if (convnm.size() >= name.size()) return true;
  err = "E-CONVNM not long enough";
  KLPGER(0, err);
  PERETM(who, err);
  return false;
}

// Whether the quiet test finds name in the other record form.
bool in_other_form(const FormWords& w, std::string_view name, std::string_view who, Chars err) {
  bool done = false, valid = false;
  // The two blank arguments stand where a conversion takes the output form and file; only the
  // quiet test is asked for, and a file counts as the other form only when both done and valid
  // come back true.
  KLTCLF(w.test, name, " ", " ", true, done, valid, err);
  if (err.is_error()) PERET(who);
  return done && valid;
}

// Reports a failed operation on a candidate name.
void candidate_failure(std::string_view line, std::string_view text, i4 st, Chars err) {
  // When writing the status line fails, that write's error is passed up in place of text.
  KLTO1(line, " ", st, err);
  if (err.is_error()) {
    PERET("KLLAHTMN");
    return;
  }
  err = text;
  PERETM("KLLAHTMN", err);
}

}  // namespace

void KLCVBF(std::string_view name, bool& converted, Chars convnm, Chars err) {
  converted = false;
  if (!start_name(name, convnm, "KLCVBF", err)) return;
  // Unlike KLLAHCVB, an unknown compiler is no error here: convnm stays name and converted stays
  // false.
  if (form_words() == nullptr) return;
  bool convert = false, report = false;
  KLCLF(convert, report, err);
  if (!err.is_error() && convert) KLLAHCVB(name, report, converted, convnm, err);
  if (err.is_error()) PERET("KLCVBF");
}

void KLLAHTBF(std::string_view name, i4& reason, Chars err) {
  bool test = false;
  KLTLF(test, err);
  if (err.is_error()) {
    PERET("KLLAHTBF");
    return;
  }
  // reason is left as the caller set it when testing is off or the file is not in the other form.
  if (!test) return;
  const FormWords* w = form_words_or_fail("KLLAHTBF", err);
  if (w == nullptr) return;
  if (in_other_form(*w, name, "KLLAHTBF", err)) reason = w->reason;
}

void KLLAHCVB(std::string_view name, bool report, bool& converted, Chars convnm, Chars err) {
  converted = false;
  if (!start_name(name, convnm, "KLLAHCVB", err)) return;
  const FormWords* w = form_words_or_fail("KLLAHCVB", err);
  if (w == nullptr) return;
  if (!in_other_form(*w, name, "KLLAHCVB", err)) return;
  Text<512> tmp;
  KLLAHTMN(".tmg", tmp, err);
  if (err.is_error()) {
    PERET("KLLAHCVB");
    return;
  }
  bool done = false, valid = false;
  {
    // The copy is the run's own, for its own use.
    const WorkFile work;
    // tmp is blank-padded to 512 characters, so it is trimmed to the real name before KLTCLF
    // creates the copy.
    KLTCLF(w->read, name, w->write, trimmed(tmp.view()), true, done, valid, err);
  }
  if (err.is_error()) {
    PERET("KLLAHCVB");
    return;
  }
  // A conversion that ran but did not succeed is no error: the caller opens the original name,
  // with converted still false.
  if (!done || !valid) return;
  converted = true;
  convnm = tmp.view();
  if (!report) return;
  KLTO2(w->report, "\\x", name, convnm, 0, 0, err);
  if (err.is_error()) PERET("KLLAHCVB");
}

void KLLAHTMN(std::string_view suffix, Chars tmpname, Chars err) {
  std::string dir = rt::temp_directory();
  // A blank temporary directory falls back to the current one.
  if (len_trim(dir) == 0) dir = ".";
  const i4 dayno = KLRUN.runi(49);
  if (dayno < 1 || dayno > 366) {
    err = "E-Unexpected DAYNO";
    KLPGER(0, err);
    PERETM("KLLAHTMN", err);
    return;
  }
  std::string name;
  for (i4 counter = 1; counter <= 9999; ++counter) {
    // Three digits of the day number, then four of the counter: day 45 and counter 7 give "045"
    // and "0007", so the name is dir/g0450007.tmg.
    const std::string digits = std::to_string(1000 + dayno).substr(1) + std::to_string(10000 + counter).substr(1);
    name = dir + "/g" + digits + std::string(suffix);
    // The name is capped at the 512 characters that the callers' Text<512> buffers can hold.
    if (name.size() > 512) name.resize(512);
    if (rt::file_exists(name)) continue;
    // Prove that the name can be created before handing it out (the file
    // made for that is the run's own while it is there).
    i4 unit = 0;
    KLUNIT("new", unit, err);
    if (err.is_error()) {
      PERET("KLLAHTMN");
      return;
    }
    rt::OpenOptions opts;
    opts.status = rt::OpenStatus::New;
    opts.work = true;
    const i4 open_st = rt::open(unit, name, opts);
    // The close is tried only after a successful open; otherwise its status stays 0, so only the
    // open failure is reported.
    const i4 close_st = open_st == 0 ? rt::close(unit, true) : 0;
    Text<70> own;
    // The unit is given back on every path, into a separate buffer, so that releasing it cannot
    // overwrite the error being reported.
    KLUNIT("end", unit, own);
    if (open_st != 0) {
      candidate_failure("\\n  ** FILE OPEN error  (IOSTAT value is %i.)", "E-FILE OPEN error", open_st, err);
      return;
    }
    if (close_st != 0) {
      candidate_failure("\\n  ** FILE CLOSE error  (IOSTAT value is %i.)", "E-FILE CLOSE error", close_st, err);
      return;
    }
    tmpname.assign(name);
    return;
  }
  // Reached only when all 9999 candidates for this day already exist.
  err = "E-Cannot find new temporary file name";
  KLPGER(0, err);
  PERETM("KLLAHTMN", err);
}

}  // namespace kel
