/*
 * Writes, for one QGWACV call, the coefficient values file of the kind asked: the SLC or CVL file,
 * a temporary UDC file, or only the description part on a unit the caller keeps.
 * ValueFileWriter::run does the work in a fixed order. It checks the kind, action and caller,
 * picks or opens the unit, and announces the file. It then fixes the last coefficient number and
 * checks every count and table lookup before writing anything. It writes the description headers
 * in solution 1, then each coefficient's array unless the kind is "top", and finally closes the
 * file as the kind requires. Every step shares err_: on an error a step traces this routine's name
 * and returns false, and the steps after it are skipped.
 */
#include "engine/statements/coefficient_values.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/blocks/dxinc4.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/tables/allocation.h"
#include "engine/work_arrays.h"
#include "header_array/char_arrays.h"
#include "header_array/header_list.h"
#include "header_array/matrix_write.h"
#include "header_array/real_array_write.h"
#include "platform/format.h"
#include "platform/status.h"
#include "run/blocks/qgslc1.h"
#include "services/array_utils.h"
#include "services/error_trace.h"
#include "services/file_name_dialogue.h"
#include "services/file_names.h"
#include "services/log_files.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// The routine name put on the error trace by every failing step.
constexpr std::string_view kName = "QGWACV";
// Subset headers are "S" followed by three digits (format I3.3 into four characters), so 999 is
// the largest number a header can hold.
constexpr i4 kMaxSubsetMaps = 999;

// The room of a table as far as its declared size and the array reach.
std::size_t room(i4 declared, std::size_t size) {
  // A negative declared size counts as 0; for example, declared 10 with an array of 6 gives 6, so
  // no writer is told of room the array lacks.
  return std::min(static_cast<std::size_t>(std::max(declared, 0)), size);
}

// Entry i (1-based) of a table whose bounds the writer has checked.
i4 at(std::span<const i4> t, i4 i) { return t[static_cast<std::size_t>(i - 1)]; }
// Unlike the span version above, the index is passed to get unchanged.
std::string_view at(CharArrayRef t, i4 i) { return t.get(static_cast<std::size_t>(i)); }

// The three values accepted for the kind argument.
enum class Kind { slc, udctmp, top };

// One call of QGWACV.
class ValueFileWriter {
 public:
  // Only a reference to the arguments is kept, so the writer must not outlive the QGWACV call that
  // builds it.
  ValueFileWriter(const QgwacvArgs& a, Chars err) : a_(a), err_(err) {}
  void run();

 private:
  // Reports whether err_ holds an error, adding this routine to the trace if it does; the callers
  // then return false.
  bool traced() {
    if (!err_.is_error()) return false;
    PERET(kName);
    return true;
  }
  // Sets the text, reports it and traces it; it always returns false so that a caller can write
  // return internal(...).
  bool internal(std::string_view text) {
    err_ = text;
    KLPGER(0, err_);
    PERETM(kName, err_);
    return false;
  }
  bool kind_and_action();
  bool choose_unit(bool& wanted);
  bool announce();
  bool tables_valid();
  bool description_part();
  bool subset_maps();
  bool coefficient_arrays();
  bool coefficient(i4 c, i4 first_set);
  bool close();

  // The 2I array of n x 1 entries of table from its first one.
  bool column(std::string_view header, std::span<const i4> table, i4 declared, i4 n, std::string_view lname) {
    // The row room passed is the declared size, cut to what the span really holds.
    PUTIM(unit_, header, table, static_cast<i4>(room(declared, table.size())), 1, n, 1, lname, err_);
    return !traced();
  }
  // The 1C array of n strings of len from table's first one.
  bool strings(std::string_view header, CharArrayRef table, i4 declared, i4 n, i4 len, std::string_view lname) {
    // As column: the declared count is cut to the strings the table really holds.
    PUTCV(unit_, header, table, static_cast<i4>(room(declared, table.count())), 1, n, len, lname, err_);
    return !traced();
  }

  const QgwacvArgs& a_;
  Chars err_;
  // Set from the kind argument by kind_and_action before any other step uses it.
  Kind kind_ = Kind::slc;
  // True for caller "dx": the values are already in DXINC4 at CSPOS; false for "qg": they are
  // copied out of the coefficient store first.
  bool dx_ = false;
  i4 unit_ = 0;
  // The last coefficient number written, set in run before tables_valid checks the coefficient
  // tables against it.
  i4 lcnh_ = 0;
};

bool ValueFileWriter::kind_and_action() {
  // The only accepted kinds are "slc", "udctmp" and "top", the only action is "w", and the caller
  // must be "qg" or "dx".
  if (text_eq(a_.kind, "slc")) {
    kind_ = Kind::slc;
  } else if (text_eq(a_.kind, "udctmp")) {
    kind_ = Kind::udctmp;
  } else if (text_eq(a_.kind, "top")) {
    kind_ = Kind::top;
  } else {
    return internal("E-Unexpected ACTTP: " + std::string(a_.kind));
  }
  if (!text_eq(a_.action, "w")) return internal("E-Unexpected ACT");
  dx_ = text_eq(a_.caller, "dx");
  if (!dx_ && !text_eq(a_.caller, "qg")) return internal("E-Unexpected CALLER");
  return true;
}

bool ValueFileWriter::choose_unit(bool& wanted) {
  // wanted turns false in one case only: kind "slc" when the SLC file is not open and no CVL file
  // is asked for.
  wanted = true;
  if (kind_ == Kind::top) {
    unit_ = a_.topun;
    return true;
  }
  if (kind_ == Kind::slc) {
    // Neither an SLC nor a CVL file is wanted, so nothing is written and no error is set.
    if (!QGSLC1.open && !a_.CVLFIL) {
      wanted = false;
      return true;
    }
    // A CVL file is wanted but the SLC file is not open, so the file is set up on QGSLC1's unit
    // through KLIEFN.
    if (!QGSLC1.open) {
      KLIEFN(0, QGSLC1.unit, "CVL (Coefficient Values) file [for Lumivex] is", err_);
      if (traced()) return false;
    }
    unit_ = QGSLC1.unit;
    return true;
  }
  // A temporary UDC file named after the UDC file: ".uc" and one digit.
  if (a_.nudc + 4 < 0 || a_.nudc + 4 > 9) return internal("E-Unexpected UDC file number");
  Text<6> desc("UDCTUN");
  // The temporary file gets a new unit of its own, which close releases again with KLUNIT "end".
  KLUNI2("new", unit_, desc, err_);
  if (traced()) return false;
  Text<512> root(a_.udcnam);
  KLOMSF(root, ".udc", err_);
  if (traced()) return false;
  // The check above keeps nudc + 4 to one digit. For example, nudc 2 gives '0' + 6, so the suffix
  // is ".uc6".
  const std::string suffix = ".uc" + std::string(1, static_cast<char>('0' + a_.nudc + 4));
  Text<512> name;
  bool opened = false;
  OPFLPS(unit_, "new", "unformatted", trimmed(root.view()), suffix, name, opened, err_);
  if (traced()) return false;
  // A file that did not open is an error even when OPFLPS set no error text.
  if (!opened) {
    err_ = "E-Could not open temporary UDC file";
    PERETM(kName, err_);
    return false;
  }
  return true;
}

bool ValueFileWriter::announce() {
  // Announcing is allowed only in solution 1. The text names the SLC file when it is open and the
  // CVL file otherwise.
  if (a_.announce) {
    if (a_.KSINT != 1) return internal("E-Expect KSINT=1");
    if (kind_ == Kind::slc) {
      if (QGSLC1.open) {
        KLTO(R"(\n (Writing the Solution Coefficients (SLC) file.))", err_);
      } else if (a_.CVLFIL) {
        KLTO(R"(\n (Writing the Coefficient Values (CVL) file.))", err_);
      }
      if (traced()) return false;
    }
  }
  // The temporary UDC file is announced whether or not announce is set.
  if (kind_ == Kind::udctmp) {
    KLTO(R"(\n (Writing Coefficient values to temporary UDC file.)\n)", err_);
    if (traced()) return false;
  }
  return true;
}

// The counts and the numbers the writer looks tables up by must lie within
// the tables, so that nothing is read outside them.
bool ValueFileWriter::tables_valid() {
  const auto& a = a_;
  // The usable set count is the smallest room among all the per-set tables, so a NUMST beyond any
  // one of them fails.
  const std::size_t sets = std::min({room(a.MMNST, a.SSZ.size()), a.SZUB.size(), a.STIST.size(), a.ELAD.size(),
                                     a.STELST.count(), a.STNM.count(), a.STTP.count(), a.STLB.count()});
  if (a.NUMST < 0 || static_cast<std::size_t>(a.NUMST) > sets) return internal("E-Unexpected NUMST");
  const std::size_t subsets =
      std::min({room(a.MMNSS, a.SSIOS.size()), a.SSLTSN.size(), a.SSBGSN.size(),
                a.SSMPST.empty() ? std::size_t{0} : a.SSMPST.size() - 1});
  if (a.NUMSS < 0 || static_cast<std::size_t>(a.NUMSS) > subsets) return internal("E-Unexpected NUMSS");
  if (a.NUMRD < 0 || static_cast<std::size_t>(a.NUMRD) > std::min({room(a.MMNRD, a.RDTXOR.count()), a.RDLNM.count()}))
    return internal("E-Unexpected NUMRD");
  const std::size_t coefs =
      std::min({room(a.MMNCS, a.CSNAM.count()), a.CSNIND.size(), a.CSOW.size(), a.CSTP.count(), a.CSPOS.size(),
                a.CSCALC.count(), a.CSLB.count(), a.CSMPDM.size(), a.CSMPCD.size()});
  // lcnh_ is not negative here (run checked that through INCPAR), so only the upper bound needs
  // testing.
  if (static_cast<std::size_t>(lcnh_) > coefs) return internal("E-Unexpected MMNCS");
  auto is_set = [&](i4 s) { return s >= 1 && s <= a.NUMST; };
  for (i4 k = 1; k <= a.NUMSS; ++k)
    if (!is_set(at(a.SSLTSN, k)) || !is_set(at(a.SSBGSN, k))) return internal("E-Unexpected set number");
  // CSSTN holds each coefficient's 0 to 7 argument sets end to end. For example, CSNIND values 2,
  // 0, 3 use entries 1–2, none and 3–5, and the total must fit within room(DCSSTN).
  const std::size_t stn = room(a.DCSSTN, a.CSSTN.size());
  std::size_t next = 0;
  for (i4 c = 1; c <= lcnh_; ++c) {
    const i4 n = at(a.CSNIND, c);
    if (n < 0 || n > 7 || next + static_cast<std::size_t>(n) > stn) return internal("E-Unexpected CNIN total");
    for (i4 j = 0; j < n; ++j)
      if (!is_set(a.CSSTN[next + static_cast<std::size_t>(j)])) return internal("E-Unexpected set number");
    next += static_cast<std::size_t>(n);
  }
  return true;
}

bool ValueFileWriter::description_part() {
  const auto& a = a_;
  // The version number written is fixed at 3.
  const std::array<i4, 1> version{3};
  if (!column("VRNO", version, 1, 1, "SLC version number")) return false;
  if (!column("SZUB", a.SZUB, a.MMNST, a.NUMST, "SZUB")) return false;
  if (!column("SSZ ", a.SSZ, a.MMNST, a.NUMST, "SSZ")) return false;
  if (!column("SIST", a.STIST, a.MMNST, a.NUMST, "STIST")) return false;
  if (!strings("STNM", a.STNM, a.MMNST, a.NUMST, 12, "STNM")) return false;
  if (!strings("STTP", a.STTP, a.MMNST, a.NUMST, 1, "STTP")) return false;
  if (!strings("ELST", a.STELST, a.MMNST, a.NUMST, 1, "STELST")) return false;
  if (!strings("STLB", a.STLB, a.MMNST, a.NUMST, 80, "STLB")) return false;
  if (!column("ELAD", a.ELAD, a.MMNST, a.NUMST, "ELAD")) return false;
  // The element names stored: up to the last name of a set whose names are held.
  std::int64_t names = 0;
  // Only sets with code "k" keep their element names, and set s uses positions ELAD to ELAD + SSZ
  // − 1. For example, SSZ 5 and ELAD 11 need names up to 15. The sum is taken in 64 bits and cut
  // to the i4 maximum.
  for (i4 s = 1; s <= a.NUMST; ++s)
    if (text_eq(at(a.STELST, s), "k")) names = std::max(names, std::int64_t{at(a.SSZ, s)} + at(a.ELAD, s) - 1);
  names = std::min<std::int64_t>(names, std::numeric_limits<i4>::max());
  if (!strings("STEL", a.STEL, a.MMEL, static_cast<i4>(names), 12, "STEL")) return false;
  if (!column("SSMP", a.SSMP, a.DSSMP, a.NSSMP, "SSMAP")) return false;
  if (!column("SSIO", a.SSIOS, a.MMNSS, a.NUMSS, "SSIOS")) return false;
  // One more start than there are subsets, as tables_valid required of SSMPST.
  if (!column("SSMS", a.SSMPST, a.MMNSS + 1, a.NUMSS + 1, "SSMPST")) return false;
  // The subset arrays S001, S002 and so on stand between the SSMS and SSLS headers.
  if (!subset_maps()) return false;
  if (!column("SSLS", a.SSLTSN, a.MMNSS, a.NUMSS, "SSLTSN")) return false;
  if (!column("SSBS", a.SSBGSN, a.MMNSS, a.NUMSS, "SSBGSN")) return false;
  if (!strings("RDTX", a.RDTXOR, a.MMNRD, a.NUMRD, 1, "RDTXOR")) return false;
  if (!strings("RDLN", a.RDLNM, a.MMNRD, a.NUMRD, 70, "RDLNM")) return false;
  const std::array<i4, 1> last{lcnh_};
  if (!column("LCNH", last, 1, 1, "Last coefficient number which may be here")) return false;
  if (!strings("CSNM", a.CSNAM, a.MMNCS, lcnh_, 12, "CSNAM")) return false;
  if (!column("CSNI", a.CSNIND, a.MMNCS, lcnh_, "CSNIND")) return false;
  i4 entries = 0;
  // entries is the number of CSSTN entries written next, counted over the first lcnh_
  // coefficients.
  INTTOT(static_cast<i4>(a.CSNIND.size()), lcnh_, a.CSNIND, entries, err_);
  if (traced()) return false;
  if (!column("CSSN", a.CSSTN, a.DCSSTN, entries, "CSSTN")) return false;
  if (!strings("CSLB", a.CSLB, a.MMNCS, lcnh_, 80, "CSLB")) return false;
  if (!strings("CSTP", a.CSTP, a.MMNCS, lcnh_, 1, "CSTP")) return false;
  if (!column("CSMD", a.CSMPDM, a.MMNCS, lcnh_, "CSMPDM")) return false;
  return column("CSMC", a.CSMPCD, a.MMNCS, lcnh_, "CSMPCD");
}

// One array per subset, "S" and its number: the positions of the smaller
// set's elements in the bigger set.
bool ValueFileWriter::subset_maps() {
  const auto& a = a_;
  // Each array's long name holds the subset, smaller and bigger set numbers and the two set names
  // joined by " subset of ".
  for (i4 k = 1; k <= a.NUMSS; ++k) {
    // A four-digit subset number would not fit the three-digit header.
    if (k > kMaxSubsetMaps) return internal("E - too many subset maps ");
    const i4 small = at(a.SSLTSN, k), big = at(a.SSBGSN, k);
    const i4 size = at(a.SSZ, small);
    Text<4> header;
    Text<70> lname;
    if (rt::write_internal(header, "(A1,I3.3)", {"S", k}) != rt::kOk ||
        rt::write_internal(lname, "(A1,I6,1X,I6,1X,I6,1X,A12,A11,A12)",
                           {"0", k, small, big, at(a.STNM, small), " subset of ", at(a.STNM, big)}) != rt::kOk)
      return internal("E-Internal write error");
    const std::string_view type = at(a.STTP, small);
    if (text_eq(type, "n")) {
      // An ordinary subset's map is taken from SSMP at SSMPST(k), as many entries as the smaller
      // set has elements.
      PUTIV(unit_, header.view(), a.SSMP, a.DSSMP, at(a.SSMPST, k), size, 1, lname.view(), err_);
      if (traced()) return false;
    } else if (text_eq(type, "i")) {
      // An intertemporal subset has no map: its elements follow its offset.
      KLAIW(std::max(1, size), err_);
      if (traced()) return false;
      const std::span<i4> map = KLIWK.iwork();
      for (i4 e = 1; e <= size && static_cast<std::size_t>(e) <= map.size(); ++e)
        map[static_cast<std::size_t>(e - 1)] = static_cast<i4>(std::int64_t{at(a.SSIOS, k)} + e);
      PUTIV(unit_, header.view(), map, KLIWK.DIWORK, 1, size, 1, lname.view(), err_);
      Text<70> freed;
      // The work array is freed even after PUTIV failed. In that case a scratch text takes KLDIW's
      // result, so the first error text is kept.
      KLDIW(err_.is_error() ? freed.chars() : err_);
      if (traced()) return false;
    } else {
      return internal("E-Unexpected STTP");
    }
  }
  return true;
}

bool ValueFileWriter::coefficient_arrays() {
  // first_set moves on for every coefficient, including those skipped with CSCALC "n", so each
  // coefficient's arguments are read from the right place in CSSTN.
  i4 first_set = 1;
  for (i4 c = 1; c <= lcnh_; ++c) {
    const i4 n = at(a_.CSNIND, c);
    if (!text_eq(at(a_.CSCALC, c), "n") && !coefficient(c, first_set)) return false;
    first_set += n;
  }
  return true;
}

// Coefficient c, whose argument sets stand in CSSTN from first_set: an RE
// array when real, a 2I array when integer with fewer than 3 arguments.
bool ValueFileWriter::coefficient(i4 c, i4 first_set) {
  const auto& a = a_;
  // A coefficient that reaches this point with CSOW set is treated as an internal error.
  if (a.CSOW[static_cast<std::size_t>(c - 1)]) return internal("E-CSCALC,CSOW mismatch");
  const i4 n = at(a.CSNIND, c);
  // Positions past n keep the value 1, so every array is written with seven dimensions, the unused
  // ones of size 1.
  std::array<i4, 7> used{1, 1, 1, 1, 1, 1, 1}, declared{1, 1, 1, 1, 1, 1, 1}, elad{};
  CharArray setnam(12, 7), codes(1, 7);
  std::int64_t count = 1;
  for (i4 j = 1; j <= n; ++j) {
    const i4 s = at(a.CSSTN, first_set + j - 1);
    const auto k = static_cast<std::size_t>(j - 1);
    used[k] = at(a.SSZ, s);
    declared[k] = at(a.SZUB, s);
    elad[k] = at(a.ELAD, s);
    setnam(k + 1) = at(a.STNM, s);
    codes(k + 1) = at(a.STELST, s);
    // count is the product of the declared sizes, capped at 2^31 while it builds so it cannot
    // overflow. For example, declared sizes 1000, 3000 and 1000 give 3·10^9, which fails below.
    count *= std::max(declared[k], 0);
    count = std::min<std::int64_t>(count, std::int64_t{std::numeric_limits<i4>::max()} + 1);
  }
  const bool real = text_eq(at(a.CSTP, c), "r");
  // An integer coefficient with 3 or more arguments, or a type other than "r" or "i", is skipped
  // without an error.
  if (!real && !(text_eq(at(a.CSTP, c), "i") && n < 3)) return true;
  // The memories are sized by 4-byte counts: a coefficient of 2^31 values or
  // more cannot be staged.
  if (count > std::numeric_limits<i4>::max()) {
    KLAERR(rt::kNoMemory, err_);
    PERETM(kName, err_);
    return false;
  }
  const i4 values = static_cast<i4>(count);
  auto& m = DXINC4;
  i4 from = 1;
  // The values must lie wholly inside the memory's room. For example, from 5 with 10 values needs
  // at least 14 entries.
  if (dx_) {
    from = at(a.CSPOS, c);
    const i4 size = real ? m.DRCMEM : m.DICMEM;
    const std::size_t have = real ? m.RCMEM.size() : m.ICMEM.size();
    if (from < 1 || std::int64_t{from} - 1 + values > static_cast<std::int64_t>(room(size, have)))
      return internal("E-CSPOS out of range");
  } else {
    // The memory of the coefficient's type is sized to the value count and the other to 1, then
    // filled from position 1 by the store in use.
    ALLRCM("?", real ? values : 1, err_);
    if (!err_.is_error()) ALLICM("?", real ? 1 : values, err_);
    if (traced()) return false;
    coefficient_store().to_memory(a.MMNST, a.SSZ, c, m.DRCMEM, m.rcmem(), m.DICMEM, m.icmem(), err_);
    if (traced()) return false;
  }
  Text<4> header;
  // The header is the coefficient number in four digits; for example, 12 gives "0012".
  if (rt::write_internal(header, "(I4.4)", {c}) != rt::kOk) return internal("E-Internal write error");
  const std::string_view name = at(a.CSNAM, c);
  // For caller "qg" from is 1, so skip is 0 and the values are read from the start of the memory.
  const auto skip = static_cast<std::size_t>(from - 1);
  if (real) {
    const std::span<const float> v = m.rcmem().subspan(skip);
    const auto& d = declared;
    const auto& u = used;
    // The declared sizes are the array's dimensions and the used sizes the extent written from 1.
    // The element names come from STEL through each argument's set name, code and ELAD start.
    PUT7RE(unit_, header.view(), v, d[0], d[1], d[2], d[3], d[4], d[5], d[6], 1, 1, 1, 1, 1, 1, 1, u[0], u[1], u[2],
           u[3], u[4], u[5], u[6], true, true, n, name, true, 7, setnam, codes, elad, elad, a.MMEL, a.STEL, name,
           a.MMRECL, a.announce, err_);
  } else {
    // An integer coefficient is written as a 2I array of declared rows by columns, with the used
    // sizes as its extent.
    PUTIM(unit_, header.view(), m.icmem().subspan(skip), declared[0], declared[1], used[0], used[1], name, err_);
  }
  return !traced();
}

bool ValueFileWriter::close() {
  // The temporary UDC file is always closed and its unit released.
  if (kind_ == Kind::udctmp) {
    CLNWHF(unit_, "keep", err_);
    if (!err_.is_error()) KLUNIT("end", unit_, err_);
    return !traced();
  }
  if (a_.CVLFIL) {
    KLFNRP("cvl file", unit_, err_);
    if (!err_.is_error()) CLNWHF(unit_, "keep", err_);
    if (!err_.is_error()) KLUNIT("end", unit_, err_);
    return !traced();
  }
  // While NUMCMP is not zero the SLC file stays open and QGSLC1 is left unchanged.
  if (a_.NUMCMP != 0) return true;
  KLFNRP("SLC file", unit_, err_);
  if (!err_.is_error()) CLNWHF(unit_, "keep", err_);
  if (traced()) return false;
  // Marks the SLC file closed and finished for later callers of QGSLC1.
  QGSLC1.open = false;
  QGSLC1.complete = true;
  return true;
}

void ValueFileWriter::run() {
  if (!kind_and_action()) return;
  bool wanted = true;
  if (!choose_unit(wanted) || !wanted) return;
  if (!announce()) return;
  // System-initiated coefficients are numbered after the model's own, so NUMCS covers both and
  // NUCS only the model's.
  lcnh_ = a_.SYSCOF ? a_.NUMCS : a_.NUCS;
  // The count comes from the Auxiliary Table file: at most the coefficients there are.
  INCPAR(lcnh_, a_.NUMCS, "NUMCS", err_);
  // The second call requires lcnh_ not to be negative.
  if (!err_.is_error()) INCPAR(0, lcnh_, "LCNH", err_);
  if (traced() || !tables_valid()) return;
  // The echo setting is saved and turned off while the file is written, then put back once the
  // last array is done.
  Text<5> echo;
  KLEHA(echo, err_);
  if (!err_.is_error()) KLSEHA("off", err_);
  if (traced()) return;
  // The description part is written only in solution 1, and never to the temporary UDC file.
  if (a_.KSINT == 1 && kind_ != Kind::udctmp && !description_part()) return;
  // Kind "top" gets only the description part, and its unit is left open for the caller.
  if (kind_ == Kind::top) {
    KLSEHA(echo.view(), err_);
    traced();
    return;
  }
  if (!coefficient_arrays()) return;
  KLSEHA(echo.view(), err_);
  if (traced()) return;
  // close's result is not needed here: any failure is already in err_ and traced.
  close();
}

}  // namespace

// A fresh writer is built for each call, so no state is kept from one call to the next.
void QGWACV(const QgwacvArgs& a, Chars err) { ValueFileWriter(a, err).run(); }

}  // namespace kel
