/*
 * Checks a new write or transfer against the earlier writes, reads and transfers for an array
 * header that would appear twice on the same Header Array file. It first checks the arguments and
 * that every table count lies inside its table. The all-unread and all-unwritten codes are
 * compared only with earlier transfers that use codes. An ordinary header is compared with earlier
 * writes (kind "w") or reads (kind "u"), and then with earlier transfers to the same place. Each
 * clash found is reported as a semantic fault and sets clash to 1; the tables are only read.
 */
#include "extra/parse/write_clashes.h"

#include <algorithm>

#include "extra/lexer/parse_errors.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QBSWTR";
constexpr std::string_view kAllUnread = " % r";
constexpr std::string_view kAllUnwritten = " % w";

// Says whether h is one of the two codes that stand for all unread or all unwritten arrays rather
// than a header.
bool all_code(std::string_view h) { return h == kAllUnread || h == kAllUnwritten; }

std::size_t at(i4 i) { return static_cast<std::size_t>(i); }
i4 count(std::span<const i4> a) { return static_cast<i4>(a.size()); }
i4 count(CharArrayRef a) { return static_cast<i4>(a.count()); }

}  // namespace

void QBSWTR(const QbswtrArgs& a, Chars err) {
  a.clash = 0;
  // The caller must give a real file number and a nonblank header or code; anything else is an
  // internal fault, not a user error.
  if (a.wrflno < 1 || len_trim(a.wrhead) == 0) return internal_fault(kName, "E-Unexpected WRFLNO/WRHEAD", err);
  const bool to_file = text_eq(a.wrfltp, "w");
  if (!to_file && !text_eq(a.wrfltp, "u")) return internal_fault(kName, "E-Unexpected WRFLTP", err);
  // The counts and the file numbers read must lie inside the tables.
  TSTLEI(a.wrflno, std::min(a.mmnfl, count(a.fllnam)), "E 7 410", err);
  if (!err.is_error()) TSTLEI(a.numwr, std::min({a.mmnwr, count(a.wrfln), count(a.wrhd)}), "E 7 420", err);
  if (!err.is_error())
    TSTLEI(a.numtr, std::min({a.mmntr, count(a.trfln1), count(a.trfln2), count(a.trhd)}), "E 7 430", err);
  if (!err.is_error()) TSTLEI(a.numrd, std::min({a.mmnrd, count(a.rdfln), count(a.rdhd)}), "E 7 440", err);
  if (err.is_error()) return PERETM(kName, err);

  const std::string_view file = a.fllnam.get(at(a.wrflno));
  auto same = [&](std::string_view h) {
    bool equal = false;
    ICCHEQ(h, a.wrhead, equal, err);
    return equal;
  };
  // clash is set even when reporting itself fails, so the caller can see the clash either way.
  auto report = [&](const ParseMessage& m) {
    semantic_fault(a.pos, m, a.src, err);
    a.clash = 1;
    if (err.is_error()) PERET(kName);
  };
  constexpr std::string_view kAlready = " A previous TRANSFER statement already does this.";

  // Only a code going to a file is compared here. Its source is the candidate's own entry: span
  // index numtr is entry numtr+1. The loop looks only at earlier coded transfers between the same
  // two files.
  if (to_file && all_code(a.wrhead)) {
    // This makes sure the candidate entry numtr+1 exists in trfln1 before it is read.
    TSTLEI(a.numtr + 1, count(a.trfln1), "E 7 450", err);
    if (err.is_error()) return PERETM(kName, err);
    const i4 source = a.trfln1[at(a.numtr)];
    for (i4 i = 1; i <= a.numtr; ++i) {
      const std::string_view h = a.trhd.get(at(i));
      if (!all_code(h) || a.trfln1[at(i - 1)] != source || a.trfln2[at(i - 1)] != a.wrflno) continue;
      // The same code between the same files repeats a transfer. The opposite code is caught
      // below, because unread and unwritten together would put some headers on the file twice.
      if (h == a.wrhead) return report({.p1 = kAlready});
      // The source must be a valid name index before it is used in the message.
      TSTLEI(1, source, "E 7 460", err);
      if (!err.is_error()) TSTLEI(source, count(a.fllnam), "E 7 470", err);
      if (err.is_error()) return PERETM(kName, err);
      const std::string_view from = a.fllnam.get(at(source));
      const bool unread = a.wrhead == kAllUnread;
      return report({.p1 = unread ? " This transfers all unread from file \"%t\" to file \"%t\"."
                                  : " This transfers all unwritten from file \"%t\" to file \"%t\".",
                     .p2 = unread ? "\\n A previous TRANSFER statement transfers all unwritten"
                                  : "\\n A previous TRANSFER statement transfers all unread",
                     .p3 = "\\n  between the same files. \\n Together these will %s.",
                     .t1 = from,
                     .t2 = file,
                     .t3 = "produce duplicate headers on the new file"});
    }
  }
  // UNREAD to an updated file clashes only with an earlier identical transfer. The updated target
  // is stored as minus the source, and wrflno is the source here, so both must match.
  if (!to_file && a.wrhead == kAllUnread) {
    for (i4 i = 1; i <= a.numtr; ++i) {
      if (a.trhd.get(at(i)) == kAllUnread && a.trfln1[at(i - 1)] == a.wrflno && a.trfln2[at(i - 1)] == -a.wrflno)
        return report({.p1 = kAlready});
    }
  }
  // Codes are not compared with single headers, so nothing more is checked for them.
  if (all_code(a.wrhead)) return;

  const std::string_view where = to_file ? "\\n  same header \"%s\" on this file '%t'."
                                         : "\\n  same header \"%s\" on updated file '%t'.";
  // For kind "w", earlier writes to the file are compared. For kind "u", every read of the file
  // counts, because each read array is written again to the updated version. Only the first match
  // is reported before the transfer scan.
  if (to_file) {
    for (i4 i = 1; i <= a.numwr; ++i) {
      const i4 f = a.wrfln[at(i - 1)];
      if (f >= 1 && f == a.wrflno && same(a.wrhd.get(at(i)))) {
        report({.p1 = " A previous WRITE statement writes to the", .p2 = where, .t1 = a.wrhead, .t2 = file});
        if (err.is_error()) return;
        break;
      }
    }
  } else {
    for (i4 i = 1; i <= a.numrd; ++i) {
      const i4 f = a.rdfln[at(i - 1)];
      if (f >= 1 && f == a.wrflno && same(a.rdhd.get(at(i)))) {
        report({.p1 = " A previous READ statement means is a write to the", .p2 = where, .t1 = a.wrhead, .t2 = file});
        if (err.is_error()) return;
        break;
      }
    }
  }
  for (i4 i = 1; i <= a.numtr; ++i) {
    const i4 f = a.trfln2[at(i - 1)];
    // A matching target has the same sign as the stored number: kind "w" needs f == wrflno (for
    // example 3), and kind "u" needs f == -wrflno (for example -3).
    const bool target = to_file ? f >= 1 && f == a.wrflno : f < 0 && f == -a.wrflno;
    if (target && same(a.trhd.get(at(i))))
      return report({.p1 = " A previous TRANSFER statement writes to the", .p2 = where, .t1 = a.wrhead, .t2 = file});
  }
}

}  // namespace kel
