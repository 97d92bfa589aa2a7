/*
 * Opens direct-access files and reads or writes single records by number, reporting failures at
 * the terminal. OPDPFN wraps OPDIR: it checks the status and form words and opens the file. After
 * a failed open it explains likely causes using the status OPDIR left in g_direct_status; after a
 * good open it may echo the open. OPDIR removes an old version before a new open, and after a
 * failure it calls OPNOFH. OPNOFH speaks only when the status equals the build's out-of-handles
 * value. QBGTRC and QBPTRC report a failed transfer through KLRERR or KLWERR.
 */
#include "services/direct_access.h"

#include <string>

#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/file_names.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/special_files.h"

namespace kel {

namespace {

// Status and form words of a direct-access open.
struct DirectWords {
  bool ok = false;
  bool old = false;
  bool formatted = false;
};

// Each word is checked on its own, and ok needs one status word and one form word. For "new" with
// "formatted", ok is true, old is false and formatted is true.
DirectWords classify(std::string_view status, std::string_view form, Chars err) {
  DirectWords w;
  bool is_old = false, is_new = false, fmt = false, unf = false;
  ICCHEQ(status, "old", is_old, err);
  ICCHEQ(status, "new", is_new, err);
  ICCHEQ(form, "formatted", fmt, err);
  ICCHEQ(form, "unformatted", unf, err);
  w.ok = (is_old || is_new) && (fmt || unf);
  w.old = is_old;
  w.formatted = fmt;
  return w;
}

// The status of OPDIR's last failed open, for OPDPFN's explanation.
i4 g_direct_status = 0;

// The status value the build's run time gives when no file handle is left (0: none).
i4 no_handles_status() {
  Text<6> compiler;
  KLCCMP(compiler);
  // The compiler name comes from KLCCMP. An unknown build gives 0, which keeps OPNOFH silent.
  if (text_eq(compiler.view(), "LF90")) return 141;
  if (text_eq(compiler.view(), "F77L3")) return 62;
  return 0;
}

}  // namespace

void OPDPFN(i4 lunit, std::string_view name, std::string_view status, std::string_view form, i4 nch, i4 na,
            i4 nb, bool& opened, Chars err) {
  const DirectWords w = classify(status, form, err);
  if (!w.ok) {
    err = "E-UNEXPECTED STATUS OR TYPE";
    PERETM("OPDPFN", err);
    return;
  }
  // Passes the form word in lower case, so OPDIR's own check sees the exact word.
  OPDIR(lunit, name, status, w.formatted ? "formatted" : "unformatted", nch, na, nb, opened, err);
  if (err.is_error()) {
    PERET("OPDPFN");
    return;
  }
  if (!opened) {
    KLTO1("\\n **UNABLE TO OPEN FILE \\b'%t'.", name, 0, err);
    if (!err.is_error()) {
      KLTO2("\\n This may be because this file does not exist, or", "\\n  because this is not a legal file name, or\\n%s",
            "   for one of several other reasons.", " ", 0, 0, err);
    }
    // g_direct_status holds the status of the open that OPDIR just failed.
    if (!err.is_error()) report_not_regular(name, g_direct_status, err);
    if (err.is_error()) PERET("OPDPFN");
    return;
  }
  bool echo = false;
  KLEFO(echo, err);
  // KLEFO decides whether successful opens are echoed.
  if (!err.is_error() && echo) KLIEFN(0, lunit, w.old ? "Opened existing file" : "Opened new file", err);
  if (err.is_error()) PERET("OPDPFN");
}

void OPDIR(i4 lunit, std::string_view name, std::string_view status, std::string_view form, i4 nch, i4 na,
           i4 nb, bool& opened, Chars err) {
  // Reset first, so a status from an earlier failure never reaches OPDPFN.
  opened = false;
  g_direct_status = 0;
  const DirectWords w = classify(status, form, err);
  if (!w.ok) {
    err = "E-Unexpected STATUS or FORM";
    PERETM("OPDIR ", err);
    return;
  }
  rt::OpenOptions opts;
  opts.access = rt::Access::Direct;
  opts.form = w.formatted ? rt::Form::Formatted : rt::Form::Unformatted;
  // Unformatted records add four bytes for each na and nb item. For nch 80, na 2 and nb 3 the
  // length is 80 + 20 = 100 bytes.
  opts.recl = w.formatted ? nch : nch + 4 * (na + nb);
  opts.work = WorkFile::on();
  const std::string_view used = trimmed(name);
  i4 st = rt::kNoFile;
  // A blank name is never opened. st stays rt::kNoFile, which takes the failure path.
  if (!used.empty()) {
    if (w.old) {
      opts.status = rt::OpenStatus::Old;
    } else {
      // Announced once taken in hand, whatever its close did.
      const OldVersionRemoval old = remove_old_version(lunit, used, opts.form);
      // Only the Gone and StillThere results are announced as deletions.
      if (old == OldVersionRemoval::Gone || old == OldVersionRemoval::StillThere) {
        announce_deleted(used, err);
        if (err.is_error()) {
          PERET("OPDIR ");
          return;
        }
      }
      opts.status = rt::OpenStatus::New;
    }
    st = rt::open(lunit, used, opts);
  }
  if (st == 0) {
    opened = true;
    return;
  }
  g_direct_status = st;
  // Passes the trimmed length, which OPNOFH uses to cut the name it prints.
  OPNOFH(name, static_cast<i4>(used.size()), st, err);
  if (!err.is_error()) KLTO1("     (IOSTAT value is %i.)", " ", st, err);
  if (err.is_error()) PERET("OPDIR ");
}

void OPNOFH(std::string_view name, i4 lused, i4 ios, Chars err) {
  const i4 limit = no_handles_status();
  // Any status other than the build's handle-limit value returns without touching err.
  if (limit == 0 || ios != limit) return;
  Text<6> compiler;
  KLCCMP(compiler);
  const std::string_view used = name.substr(0, static_cast<std::size_t>(std::max<i4>(0, lused)));
  KLTO1("\\%\\% Unable to open file %s", used, 0, err);
  if (!err.is_error()) KLTO1(" Not enough file handles (IOSTAT = %i, %t)", compiler, ios, err);
  const auto three = [&err](std::string_view a, std::string_view b, std::string_view c) {
    if (!err.is_error()) KLTOG("t", 0, a, b, c, " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  };
  // Each call writes three texts through KLTOG. Once err holds an error, the remaining calls do
  // nothing.
  three("\\n\\%\\% You need to add the statement", " FILES=70", "    (no spaces) in a CONFIG file.");
  three(" If running Windows NT or 2000, put this", "    statement in the file CONFIG.NT (usually found in",
        "    C:\\\\WINNT\\\\SYSTEM32), reboot and try running again.");
  three(" If running Windows 3.1, 95 or 98, put the FILES", "   statement in CONFIG.SYS (usually found in C:\\\\),",
        "   reboot and try running again.");
  if (err.is_error()) {
    PERET("OPNOFH");
    return;
  }
  // Set only after all messages are written, then traced.
  err = "E - Not enough file handles";
  PERETM("OPNOFH", err);
}

void QBGTRC(i4 lunit, i4 recno, Chars chrec, Chars err) {
  // Reads exactly chrec.size() bytes as record recno.
  const i4 st = rt::read_direct(lunit, recno, chrec.data(), chrec.size());
  if (st == 0) return;
  KLTO1("\\n [Attempting to read record number %i of direct %t.]", "access file", recno, err);
  if (err.is_error()) {
    PERET("QBGTRC");
    return;
  }
  KLRERR(lunit, st, err);
  // Replaces the text that KLRERR left in err.
  err = "E--READ ERROR";
  PERETM("QBGTRC", err);
}

void QBPTRC(i4 lunit, i4 recno, std::string_view chrec, Chars err) {
  const i4 st = rt::write_direct(lunit, recno, chrec.data(), chrec.size());
  if (st == 0) return;
  KLTO1("\\n [Attempting to write record number %i of direct %t.]", "access file", recno, err);
  if (err.is_error()) {
    PERET("QBPTRC");
    return;
  }
  KLWERR(lunit, st, err);
  // The text traced here is the one KLWERR set.
  PERETM("QBPTRC", err);
}

}  // namespace kel
