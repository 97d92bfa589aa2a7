/*
 * Copies header arrays from an old header file to a new one, or to the updated version of the old
 * file, for a transfer statement read from the Auxiliary file. QGTRHD reads the records, checks
 * the logical-file numbers and their forms and types, and works only in the first pass when the
 * matching DOWR or DOUD flag is set. It then opens the source on RDUN and the target, copies
 * either one named header or, for " % r" and " % w", every header not kept back, and closes the
 * target. Transfer carries the record, the updated choice and the target unit between these steps.
 */
#include "engine/statements/transfer_statement.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/auxiliary/statement_records.h"
#include "engine/blocks/dxinc5.h"
#include "engine/statements/allocation_guard.h"
#include "engine/statements/file_versions.h"
#include "header_array/array_copy.h"
#include "header_array/header_list.h"
#include "platform/memory.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/line_output.h"
#include "services/file_name_dialogue.h"
#include "services/file_positioning.h"
#include "services/message_formatter.h"
#include "services/unit_table.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGTRHD";
// Updated-file names sit in the second block of AFN, with MMNFL entries per block; e.g. MMNFL 10
// and FLN1 3 give cell 13.
constexpr i4 kUpdatedSlot = 2;

void internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
}

bool failed(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

// A header compared without regard to case: its four letters in upper case.
std::uint32_t key(std::string_view header) {
  std::uint32_t k = 0;
  for (std::size_t i = 0; i < 4; ++i)
    k = (k << 8) | static_cast<unsigned char>(to_upper(i < header.size() ? header[i] : ' '));
  return k;
}

// The transfer in hand.
struct Transfer {
  TransferRecord r;
  bool updated = false;  // to the updated version of the old file
  i4 target = 0;         // the unit written
};

// Entry i of a logical-file table.
std::string_view file_entry(CharArrayRef table, i4 i) { return table.get(static_cast<std::size_t>(i)); }

// Steps 3 and 5: the logical files and their forms and types.
bool files_fit(const QgtrhdArgs& a, Transfer& t, Chars err) {
  // The room is the smallest of MMNFL and the tables' capacities, so file numbers never index past
  // any table.
  const std::size_t held = std::min({a.FLFM.count(), a.FLTYP.count(), a.FLLNAM.count(), a.FLNTRU.size(),
                                     a.AFN.count() / 9, a.AFS.count() / 9});
  const i4 room = std::min<i4>(a.MMNFL, static_cast<i4>(std::min<std::size_t>(held, INT32_MAX)));
  const i4 from = t.r.from, to = t.r.to;
  if (from < 1 || from > room) {
    internal_error("E-FLN1 problem", err);
    return false;
  }
  // The second file must lie in 1 to room, or be exactly minus the first for its updated version;
  // e.g. FLN1 3 allows FLN2 -3 but not -2 or 0.
  if ((to < 1 && to != -from) || to > room) {
    internal_error("E-FLN2 problem", err);
    return false;
  }
  t.updated = to < 1;
  return true;
}

bool forms_fit(const QgtrhdArgs& a, const Transfer& t, Chars err) {
  const char* problem = nullptr;
  // The source must be an old header file and a new target a new header file; the updated version
  // is not checked here.
  if (!text_eq(file_entry(a.FLFM, t.r.from), "h"))
    problem = "E-FLFM(FLN1) problem";
  else if (!t.updated && !text_eq(file_entry(a.FLFM, t.r.to), "h"))
    problem = "E-FLFM(FLN2) problem";
  else if (!t.updated && !text_eq(file_entry(a.FLTYP, t.r.to), "new"))
    problem = "E-FLTYP(FLN2) problem";
  else if (!text_eq(file_entry(a.FLTYP, t.r.from), "old"))
    problem = "E-FLTYP(FLN1) problem";
  if (problem == nullptr) return true;
  internal_error(problem, err);
  return false;
}

// Step 6: the announcement.
bool announce(const QgtrhdArgs& a, const Transfer& t, Chars err) {
  const std::string_view head = t.r.header.view();
  const std::string_view from = file_entry(a.FLLNAM, t.r.from);
  const std::string_view to = t.updated ? " " : file_entry(a.FLLNAM, t.r.to);
  // Only a transfer to a separate file needs a non-blank header.
  if (!t.updated && t.r.header.blank()) {
    internal_error("E-TRHEAD is blank", err);
    return false;
  }
  std::string_view tmpl;
  std::string_view texts[3] = {from, to, " "};
  // " % r" and " % w" stand for all unread or unwritten arrays and are announced without a header;
  // " % w" to an updated file falls to the last form.
  if (head == " % r") {
    tmpl = t.updated ? "Transferring unread from file '%t' to updated file"
                     : "Transferring unread from file '%t' to file '%t'";
  } else if (head == " % w" && !t.updated) {
    tmpl = "Transferring unwritten from file '%t' to file '%t'";
  } else {
    tmpl = t.updated ? R"(Transferring "%t" from file '%t' to updated file)"
                     : R"(Transferring "%t" from file '%t' to file '%t')";
    // The named form prints the header first, so the file names shift one place along.
    texts[0] = head;
    texts[1] = from;
    texts[2] = to;
  }
  KLTOG("t", 0, tmpl, R"(\x)", R"(\x)", texts[0], texts[1], texts[2], 0, 0, 0.0f, 0.0f, err);
  return !failed(err);
}

// Step 8: the unit written, positioned at the target's end.
bool open_target(const QgtrhdArgs& a, Transfer& t, Chars err) {
  if (!t.updated) {
    // A new target is opened through the shared write unit WRUN.
    open_for_writing(t.r.to, a.LFNOWR, a.LFFOWR, a.WRFSNO, a.MMNFL, a.AFN, a.AFS, a.WRUN,
                     file_entry(a.FLFM, t.r.to), 0, err);
    t.target = a.WRUN;
    return !failed(err);
  }
  // The updated file gets its own unit from KLUNIT and is opened under its AFN name.
  KLUNIT("new", t.target, err);
  if (failed(err)) return false;
  const std::size_t cell = static_cast<std::size_t>(kUpdatedSlot - 1) * static_cast<std::size_t>(a.MMNFL) +
                           static_cast<std::size_t>(t.r.from);
  bool opened = false;
  OPFLPN(t.target, a.AFN.get(cell), "WRO", "HEADER", opened, err);
  if (failed(err)) return false;
  if (!opened) {
    err = "E-File not opened";
    PERETM(kName, err);
    return false;
  }
  bool done = false;
  // Either an error or a false done stops the transfer with "E-ENDSEQ failed".
  ENDSEQ(t.target, "header", done, err);
  if (!err.is_error() && done) return true;
  err = "E-ENDSEQ failed";
  PERET(kName);
  return false;
}

// One array copied to the target.
bool copy(const QgtrhdArgs& a, const Transfer& t, std::string_view header, Chars err) {
  KLTRHD(header, a.RDUN, t.target, err);
  if (failed(err)) return false;
  // FLNTRU counts, for each old file, the arrays added to its updated version.
  if (t.updated) ++a.FLNTRU[static_cast<std::size_t>(t.r.from - 1)];
  return true;
}

// The headers that a " % r" or " % w" transfer leaves on the old file, as
// sorted keys: what the model reads from it (" % r"), what it writes to the
// new file, and what named transfers carry to the same target.
std::vector<std::uint32_t> kept_back(const QgtrhdArgs& a, const Transfer& t) {
  std::vector<std::uint32_t> keys;
  auto add = [&](CharArrayRef heads, std::span<const i4> files, i4 count, i4 file, bool skip_blank) {
    // The count is capped by the table lengths, and a negative count gives no entries.
    const auto n = std::min({static_cast<std::size_t>(std::max(count, 0)), heads.count(), files.size()});
    for (std::size_t i = 0; i < n; ++i)
      if (files[i] == file && !(skip_blank && len_trim(heads.get(i + 1)) == 0)) keys.push_back(key(heads.get(i + 1)));
  };
  if (text_eq(t.r.header.view(), " % r")) {
    add(a.RDHD, a.RDFLN, a.NUMRD, t.r.from, false);
    add(a.STELHD, a.STELFN, a.NUMST, t.r.from, true);
    add(a.SSENHD, a.SSENFN, a.NUMSS, t.r.from, true);
  }
  // For an updated transfer t.r.to is minus the old file number, so TRFLN2 entries are matched
  // against that negative value.
  if (!t.updated) add(a.WRHD, a.WRFLN, a.NUMWR, t.r.to, false);
  add(a.TRHD, a.TRFLN2, a.NUMTR, t.r.to, false);
  // Sorted so that copy_all can test each header with binary_search.
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Step 9 for " % r" and " % w": every header of the old file in file order,
// but the file's own ("XX...") and those kept back.
bool copy_all(const QgtrhdArgs& a, const Transfer& t, Chars err) {
  i4 count = 0;
  char one[4];
  // The first call only counts the headers, through a one-header buffer; the second lists them
  // into a buffer of that size.
  LSTHD2(a.RDUN, true, 1, "MMHEAD", CharArrayRef(one, 4, 1), count, err);
  if (failed(err)) return false;
  std::vector<char> store;
  // At least one header of room is allocated, even for an empty file.
  const i4 cap = std::max(1, count);
  if (const i4 st = rt::try_resize(store, static_cast<std::size_t>(cap) * 4, ' '); st != rt::kOk) {
    KLAERR(st, err);
    PERETM(kName, err);
    return false;
  }
  const CharArrayRef heads(store.data(), 4, static_cast<std::size_t>(cap));
  LSTHD2(a.RDUN, false, cap, "MMHEAD", heads, count, err);
  if (failed(err)) return false;
  std::vector<std::uint32_t> kept;
  with_memory_report(kName, err, [&] { kept = kept_back(a, t); });
  if (err.is_error()) return false;
  for (i4 h = 1; h <= std::min(count, cap); ++h) {
    const std::string_view header = heads.get(static_cast<std::size_t>(h));
    // Headers starting "XX" in either case belong to the file itself and are never copied.
    if (to_upper(header[0]) == 'X' && to_upper(header[1]) == 'X') continue;
    if (std::binary_search(kept.begin(), kept.end(), key(header))) continue;
    // Copying stops at the first failure, and arrays already copied stay on the target.
    if (!copy(a, t, header, err)) return false;
  }
  rt::release(store);
  return true;
}

// Step 10: the target closed, a new file opened again to append after the copies.
bool close_target(const QgtrhdArgs& a, Transfer& t, Chars err) {
  if (t.updated) {
    // The updated file's unit is closed and handed back to KLUNIT, whose message then becomes ERR;
    // a close error stops first.
    CLNWHF(t.target, "keep", err);
    Text<70> given_back;
    KLUNIT("end", t.target, given_back);
    if (failed(err)) return false;
    err = given_back.view();
    return !failed(err);
  }
  CLNWHF(a.WRUN, "keep", err);
  // The AFS entry of the target in version WRFSNO is set to "k", and LFNOWR is cleared, before
  // open_target opens the file for writing again.
  if (a.WRFSNO >= 1 && a.WRFSNO <= kFileVersions)
    a.AFS(static_cast<std::size_t>(a.WRFSNO - 1) * static_cast<std::size_t>(a.MMNFL) +
          static_cast<std::size_t>(t.r.to)) = "k";
  a.LFNOWR = 0;
  if (failed(err)) return false;
  return open_target(a, t, err);
}

}  // namespace

void QGTRHD(const QgtrhdArgs& a, Chars err) {
  const i4 u = a.AXSUN;
  if (text_eq(a.caller, "qg")) {
    KindRecord kind;
    if (const i4 st = read_kind_record(u, kind); st != rt::kOk) return report_record_read(st, u, kName, err);
    if (!text_eq(kind.kind.view(), "tr")) return internal_error("E-Expected TR", err);
  }
  Transfer t;
  if (const i4 st = read_transfer_record(u, t.r); st != rt::kOk) return report_record_read(st, u, kName, err);
  if (!files_fit(a, t, err)) return;
  // Records are read and file numbers checked on every pass, but copying happens only in the first
  // pass and only when DOUD (updated target) or DOWR (new target) is set.
  if (!a.FSTPAS || (t.updated && !a.DOUD) || (!t.updated && !a.DOWR)) return;
  if (!forms_fit(a, t, err)) return;
  if (a.ECHO1 && !announce(a, t, err)) return;
  open_for_reading(t.r.from, a.LFNORD, a.RDFSNO, a.MMNFL, a.AFN, a.AFS, a.RDUN, file_entry(a.FLFM, t.r.from), err);
  if (failed(err)) return;
  if (!open_target(a, t, err)) return;
  show_progress();
  const std::string_view head = t.r.header.view();
  // " % w" to an updated file is copied as a single named header.
  const bool all = head == " % r" || (head == " % w" && !t.updated);
  if (!(all ? copy_all(a, t, err) : copy(a, t, head, err))) return;
  // Any error from close_target is left in ERR along with its trace.
  close_target(a, t, err);
}

}  // namespace kel
