// The read branches of QGSCRS: the road of a read by coefficient type, file
// form and part, reads from the terminal with the scratch file of terminal
// reads, updated values in later passes, coefficients kept on the work file,
// and the read tables afterwards.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/auxiliary/auxiliary_damage.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/mmrdel.h"
#include "engine/statements/check_on_read.h"
#include "engine/statements/part_copies.h"
#include "engine/statements/statement_work.h"
#include "engine/work_arrays.h"
#include "header_array/header_search.h"
#include "header_array/matrix_read.h"
#include "header_array/matrix_write.h"
#include "header_array/real_array_blocks.h"
#include "header_array/real_array_write.h"
#include "header_array/size_reports.h"
#include "platform/memory.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/rdti.h"
#include "services/array_utils.h"
#include "services/error_trace.h"
#include "services/file_positioning.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGSCRS";

// Returns whether err holds an error, adding the QGSCRS trace when it does; callers use it after
// each call that may fail.
bool failed(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

// The header of read READNO on the scratch file of terminal reads: its
// number in 4 digits with leading zeros.
Text<4> terminal_header(i4 readno) {
  char b[16];
  // Numbers past 9999 keep only their last four digits; 12345 gives "2345".
  std::snprintf(b, sizeof b, "%04d", static_cast<int>(readno % 10000));
  return Text<4>(b);
}

// Gathers the part of the values (seen with the statement's extents) into
// the compact array, or puts it back ("t").
void real_part_copy(const QgscrsArgs& a, const StatementInHand& s, std::string_view dir, std::span<float> compact,
                    std::string_view name, std::span<float> values, Chars err) {
  const auto& c = s.count;
  const auto& e = s.extent;
  const auto& b = s.start;
  // The compact array's span size is passed as its stated length, and name is used in a room
  // report.
  QGTRSS(dir, static_cast<i4>(compact.size()), name, compact, c[0], c[1], c[2], c[3], c[4], c[5], c[6], e[0], e[1],
         e[2], e[3], e[4], e[5], e[6], values, b[0], b[1], b[2], b[3], b[4], b[5], b[6], a.DSSMP, a.SSMP, s.nssmap,
         kMaxChain, s.maplist, a.MMNSS, a.SSIOS, err);
}

void integer_part_copy(const QgscrsArgs& a, const StatementInHand& s, std::string_view dir,
                       std::span<i4> compact, std::span<i4> values, Chars err) {
  // Only the first two chain lengths are passed, because QGTISS maps two arguments.
  QGTISS(dir, static_cast<i4>(compact.size()), "DIWA", compact, s.count[0], s.count[1], s.extent[0], s.extent[1],
         values, s.start[0], s.start[1], a.DSSMP, a.SSMP, std::span<const i4>(s.nssmap).first(2), kMaxChain,
         s.maplist, a.MMNSS, a.SSIOS, err);
}

// The sizes found on a file must be the part's counts: else KLCHMD's report
// and "E-Size mismatch".
bool sizes_agree(const StatementInHand& s, i4 ndim, std::span<const i4> found, Chars err) {
  bool agree = false, exact = false;
  KLCHMD(s.count, ndim, found, agree, exact, err);
  if (failed(err)) return false;
  // Only agreement counts; on disagreement err is overwritten with the size-mismatch text.
  if (agree) return true;
  err = "E-Size mismatch";
  PERETM(kName, err);
  return false;
}

// A real read into place (RCMEM at the position, or the work-file copy).
void read_real(const QgscrsArgs& a, StatementInHand& s, std::span<float> place, Chars err) {
  // A part is marked by ACTP "S" in upper case.
  const bool part = text_eq(s.d.ACTP.view(), "S");
  const auto& e = s.extent;
  const auto& b = s.start;
  const auto& c = s.count;
  std::span<float> work = KLRWK.rwork();
  if (s.form == 'h') {
    if (!part) {
      QGGR7C(s.hunit, s.header.view(), place, e[0], e[1], e[2], e[3], e[4], e[5], e[6], b[0], b[1], b[2], b[3], b[4],
             b[5], b[6], c[0], c[1], c[2], c[3], c[4], c[5], c[6], a.ECHO1 ? 1 : 0, s.lname, KLRWK.DRWORK, work, 1,
             s.letters, s.d.name.view(), s.n(), s.argset, s.ieint, a.MMNST, a.NUMST, a.STNM, a.SSZ, a.STELST, a.ELAD,
             a.MMEL, a.STEL, MMRDEL.MMRDEL, MMRDEL.rdstel(), err);
      failed(err);
      return;
    }
    // For a part, the whole Header Array is read into the real work array with its found
    // dimensions, which must equal the part's counts before the values are copied into place.
    std::array<i4, 7> dims{};
    QGGTRV(s.hunit, s.header.view(), work, KLRWK.DRWORK, "DWA", 1, dims, 7, s.lname, a.ECHO1 ? 1 : 0, s.letters,
           s.d.name.view(), s.n(), s.argset, s.ieint, a.MMNST, a.NUMST, a.STNM, a.SSZ, a.STELST, a.ELAD, a.MMEL,
           a.STEL, MMRDEL.MMRDEL, MMRDEL.rdstel(), err);
    if (failed(err) || !sizes_agree(s, s.n(), dims, err)) return;
  } else {
    // For a text file, a part is read into the work array and real_text_transfer is given a
    // one-element array for place; a whole array is read straight into place and returns here.
    float scratch[1] = {0.0f};
    if (!real_text_transfer(a, s, "r", part, part ? std::span<float>(scratch) : place, coefficient_sets(s), 0, err) ||
        !part)
      return;
  }
  // The values gathered in the work array are put into place at the part's indexes.
  real_part_copy(a, s, "t", work, "DWA", place, err);
  failed(err);
}

// An integer read into ICMEM at the position.
void read_integer(const QgscrsArgs& a, StatementInHand& s, std::span<i4> place, Chars err) {
  const bool part = text_eq(s.d.ACTP.view(), "S");
  if (!part) {
    if (s.form == 'h') {
      GETISC(s.hunit, s.header.view(), place, s.extent[0], s.extent[1], s.start[0], s.start[1], s.count[0],
             s.count[1], s.lname, err);
      failed(err);
    } else {
      integer_text_transfer(a, s, "r", false, place, 0, err);
    }
    return;
  }
  // The part's size in 8 bytes: two large counts must not wrap past the check.
  const std::int64_t need = rt::size_product(std::max(s.count[0], 0), std::max(s.count[1], 0));
  // need is held at the largest i4, so a request beyond that range is refused as too large rather
  // than wrapping.
  room_in_statement(static_cast<i4>(std::min<std::int64_t>(need, std::numeric_limits<i4>::max())), KLIWK.DIWORK,
                    "DIWA", kName, err);
  if (err.is_error()) return;
  std::span<i4> work = KLIWK.iwork();
  if (s.form == 'h') {
    i4 d1 = 0, d2 = 0;
    // The whole integer array is read into the work array, and its found dimensions d1 and d2 must
    // equal the part's counts.
    GETIVN(s.hunit, s.header.view(), work, KLIWK.DIWORK, 1, d1, d2, s.lname, err);
    const std::array<i4, 2> found{d1, d2};
    if (failed(err) || !sizes_agree(s, 2, found, err)) return;
  } else if (!integer_text_transfer(a, s, "r", true, work, 0, err)) {
    return;
  }
  integer_part_copy(a, s, "t", work, place, err);
  failed(err);
}

// The preliminary pass keeps what was typed at the terminal on the scratch
// file of terminal reads, under the read's number.
void keep_terminal_answers(const QgscrsArgs& a, StatementInHand& s, std::span<float> rplace, std::span<i4> iplace,
                           Chars err) {
  const Text<4> header = terminal_header(s.d.READNO);
  const std::string text = "Read number " + std::string(header.view()) + " from terminal";
  const Text<70> lname(text);
  const i4 u = RDTI.RDTUN;
  const bool part = text_eq(s.d.ACTP.view(), "S");
  std::array<i4, 7> dims{};
  // The written copy has each count as its dimension, at least 1, so an argument with count 0
  // still gets a dimension of 1.
  for (std::size_t k = 0; k < 7; ++k) dims[k] = std::max(1, s.count[k]);
  const auto& c = s.count;
  if (text_eq(s.d.CSTP.view(), "r")) {
    // A whole array is written from place with the statement's extents and starts. A part is first
    // gathered ("f") into the work array, then written as an array of its own counts starting at
    // 1.
    if (!part) {
      const auto& e = s.extent;
      const auto& b = s.start;
      PUT7R(u, header.view(), rplace, e[0], e[1], e[2], e[3], e[4], e[5], e[6], b[0], b[1], b[2], b[3], b[4], b[5],
            b[6], c[0], c[1], c[2], c[3], c[4], c[5], c[6], lname.view(), a.MMRECL, a.ECHO1, err);
    } else {
      real_part_copy(a, s, "f", KLRWK.rwork(), "DWA", rplace, err);
      if (!err.is_error())
        PUT7R(u, header.view(), KLRWK.rwork(), dims[0], dims[1], dims[2], dims[3], dims[4], dims[5], dims[6], 1, 1, 1,
              1, 1, 1, 1, c[0], c[1], c[2], c[3], c[4], c[5], c[6], lname.view(), a.MMRECL, a.ECHO1, err);
    }
  } else if (!part) {
    PUTIS(u, header.view(), iplace, s.extent[0], s.extent[1], s.start[0], s.start[1], c[0], c[1], lname.view(), err);
  } else {
    integer_part_copy(a, s, "f", KLIWK.iwork(), iplace, err);
    if (!err.is_error()) PUTIM(u, header.view(), KLIWK.iwork(), dims[0], dims[1], c[0], c[1], lname.view(), err);
  }
  failed(err);
}

// The coefficient kept on the work file: its copy in RCOW before the read.
bool work_file_copy(const QgscrsArgs& a, const StatementInHand& s, Chars err) {
  // The copy must fit in RCOW. From the caller "qg" this is an internal error; otherwise it is an
  // INCPAR report with a trace.
  if (s.value_count > a.DRCOW) {
    if (text_eq(a.caller, "qg")) {
      frame_internal_error("E-DRCOW error", err);
    } else {
      INCPAR(s.value_count, a.DRCOW, "DRCOW", err);
      PERET(kName);
    }
    return false;
  }
  if (text_eq(s.d.ACTP.view(), "s")) return true;
  // In pass 1, when nothing has been stored yet, RCOW is zeroed instead of being read.
  if (a.KPASS == 1 && s.nothing_stored) {
    std::fill(a.RCOW.begin(), a.RCOW.end(), 0.0f);
    return true;
  }
  const auto& e = s.extent;
  // The whole coefficient is read from record position pos of the work file into RCOW.
  R7RDC(a.CWKUN, s.pos, e[0], e[1], e[2], e[3], e[4], e[5], e[6], a.RCOW, 1, 1, 1, 1, 1, 1, 1, e[0], e[1], e[2], e[3],
        e[4], e[5], e[6], err);
  return !failed(err);
}

bool write_work_file(const QgscrsArgs& a, const StatementInHand& s, std::span<const float> values, Chars err) {
  const auto& e = s.extent;
  // The whole coefficient is written back at the same position it was read from.
  WR7RM(a.CWKUN, "dir", " ", s.pos, e[0], e[1], e[2], e[3], e[4], e[5], e[6], values, 1, 1, 1, 1, 1, 1, 1, e[0], e[1],
        e[2], e[3], e[4], e[5], e[6], a.WKRECL, err);
  return !failed(err);
}

// Read tables after a read.
void record_read(const QgscrsArgs& a, const StatementInHand& s, Chars err) {
  const i4 r = s.d.READNO;
  // READNO must index the read tables. Table entries past the tables' real length are skipped
  // without a report.
  if (r < 1 || r > a.MMNRD) return frame_internal_error("E-READNO out of range", err);
  if (s.form == 't') {
    const std::string_view order = s.d.order.view();
    // A text file's order must be row, col or sso, and only its first letter is kept; a Header
    // Array read keeps its long name instead.
    if (!text_eq(order, "row") && !text_eq(order, "col") && !text_eq(order, "sso"))
      return frame_internal_error("E-Unexpected TXOO", err);
    if (static_cast<std::size_t>(r) <= a.RDTXOR.count()) a.RDTXOR(static_cast<std::size_t>(r)) = order.substr(0, 1);
  } else if (static_cast<std::size_t>(r) <= a.RDLNM.count()) {
    a.RDLNM(static_cast<std::size_t>(r)) = s.lname.view();
  }
}

}  // namespace

bool terminal_log_on(StatementInHand& s, Chars err) {
  KLLOG(s.logmode, s.logunit, err);
  // Log mode "n" means nothing is changed. Otherwise, when KLCMDF reports true and KLSTI gives
  // "n", logging switches to "b"; terminal_log_back later restores s.logmode.
  if (failed(err) || s.logmode == "n") return !err.is_error();
  bool cmf = false;
  KLCMDF(cmf, err);
  Text<1> sti;
  i4 stiun = 0;
  if (!err.is_error()) KLSTI(sti, stiun, err);
  if (!err.is_error() && cmf && sti == "n") KLSLOG(true, s.logunit, "b", err);
  return !failed(err);
}

bool terminal_log_back(const StatementInHand& s, Chars err) {
  if (s.logmode == "n") return true;
  KLSLOG(true, s.logunit, s.logmode.view(), err);
  return !failed(err);
}

void replay_terminal_read(StatementInHand& s, Chars err) {
  // Acts only when the scratch file of terminal reads is open. The read's header is sought from
  // the file's start, and when found the unit is rewound again.
  if (!RDTI.open) return;
  const i4 u = RDTI.RDTUN;
  const Text<4> header = terminal_header(s.d.READNO);
  bool found = false;
  KLREW(u, err);
  if (!err.is_error()) PS4BFS(u, header.view(), found, err);
  if (!err.is_error() && found) KLREW(u, err);
  if (failed(err) || !found) return;
  // The statement becomes a Header Array read from that unit, and with termread cleared its
  // answers are not kept again.
  s.form = 'h';
  s.hunit = u;
  s.header = header;
  s.termread = false;
}

void read_statement(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  const bool real = text_eq(s.d.CSTP.view(), "r");
  const bool integer = text_eq(s.d.CSTP.view(), "i");
  // Coefficient types other than "r" and "i" are not read here.
  if (!real && !integer) return;
  std::span<float> rplace;
  std::span<i4> iplace;
  // A real coefficient kept on the work file is read into RCOW at position 1; other real ones go
  // to real memory at s.pos, and integer ones to ICMEM.
  if (real && s.d.notmem) {
    if (!work_file_copy(a, s, err)) return;
    rplace = place_of(a.RCOW, 1, s.extent);
  } else if (real) {
    rplace = place_of(real_memory(a), s.pos, s.extent);
  } else {
    iplace = place_of(DXINC4.icmem(), s.pos, s.extent);
  }
  // An empty place means the position and extents do not fit the store.
  if ((real && rplace.empty()) || (integer && iplace.empty())) return frame_internal_error("E-CSPOS out of range", err);
  if (real)
    read_real(a, s, rplace, err);
  else
    read_integer(a, s, iplace, err);
  if (err.is_error()) return;
  // A coefficient kept on the work file is written back from RCOW after the read.
  if (real && s.d.notmem && !write_work_file(a, s, a.RCOW, err)) return;
  record_read(a, s, err);
  if (err.is_error()) return;
  if (at_terminal(s) && !terminal_log_back(s, err)) return;
  // Only in the preliminary pass, and only for a read typed at the terminal, are the answers kept
  // under the header that replay_terminal_read looks for.
  if (s.termread && QGPREI.PRELIM && RDTI.open) keep_terminal_answers(a, s, rplace, iplace, err);
}

void later_pass_read(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  if (a.ECHO1) {
    KLTO1("Reading '%t'", s.d.name.view(), 0, err);
    if (failed(err)) return;
  }
  // Only real coefficients with upletter "y" take updated values.
  if (!text_eq(s.d.upletter.view(), "y") || !text_eq(s.d.CSTP.view(), "r")) return;
  const bool part = text_eq(s.d.ACTP.view(), "S");
  // The updated values come from UCMEM at the coefficient's update position upos.
  std::span<float> updates = place_of(a.UCMEM, s.upos, s.extent);
  if (s.d.notmem && !work_file_copy(a, s, err)) return;
  std::span<float> place = s.d.notmem ? place_of(a.RCOW, 1, s.extent) : place_of(real_memory(a), s.pos, s.extent);
  if (updates.empty() || place.empty()) return frame_internal_error("E-CSPOS out of range", err);
  // A part is gathered from the updates into the work array and then put into place; a whole array
  // is passed to KLEQAR with the extents, starts and counts.
  if (part) {
    real_part_copy(a, s, "f", KLRWK.rwork(), "DWA", updates, err);
    if (!err.is_error()) real_part_copy(a, s, "t", KLRWK.rwork(), "DWA", place, err);
  } else {
    const auto& e = s.extent;
    const auto& b = s.start;
    const auto& c = s.count;
    KLEQAR(e[0], e[1], e[2], e[3], e[4], e[5], e[6], updates, place, b[0], b[1], b[2], b[3], b[4], b[5], b[6], c[0],
           c[1], c[2], c[3], c[4], c[5], c[6], err);
  }
  if (failed(err)) return;
  // For a coefficient kept on the work file, RCOW is written back at its position.
  if (s.d.notmem) write_work_file(a, s, a.RCOW, err);
}

}  // namespace kel
