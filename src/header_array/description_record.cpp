/*
 * Checks a header and long name before an array is written, and reads and checks the description
 * record that follows a header record. CKHLN stops at the first bad length or all-blank header,
 * each with its messages and a failure text. Otherwise it copies the long name and, if the name
 * was longer than 70 characters, issues a counted warning. RDR2HA reads the record's fields in
 * file order, then reports end of file or a read error. It then checks ndim and the leading
 * blanks, and finally the rules for each data type.
 */
#include "header_array/description_record.h"

#include <algorithm>

#include "header_array/ha_support.h"

namespace kel {

using namespace ha;

// Every length is checked before ndname is written, so a failed call leaves ndname as it was. Each
// failure returns through fail, which sets err and writes the trace line.
void CKHLN(std::string_view header, std::string_view lname, Chars ndname, Chars err) {
  constexpr std::string_view kName = "CKHLN ";
  if (header.size() != 4) {
    say1("\\n Headers on Header Array files must have exactly %i%s", " characters,", 4, err);
    say2("  but, in one call to subroutine '%t', the", "\\n   header '%t' has %i characters.", "CKHLN", header,
         static_cast<i4>(header.size()), 0, err);
    return fail(kName, "E-UNEXPECTED HEADER LENGTH", err);
  }
  // This is reached only with exactly four characters, so the comparison is true only when all
  // four are blanks.
  if (header == "    ") {
    say1("  ** ERROR in subroutine '%t'.", "CKHLN", 0, err);
    say1("   When called in that subroutine, the variable HEADER%s\\n", "    contained only blank characters.", 0, err);
    say("   This is not a valid header.", err);
    return fail(kName, "E-INVALID HEADER", err);
  }
  if (ndname.size() != 70) {
    say1("\\n Long names on Header Array files must have exactly %i%s", " characters,", 70, err);
    say2("  but, in one call to subroutine '%t', the", "\\n   long name NDNAME has %i characters.", "CKHLN", " ",
         static_cast<i4>(ndname.size()), 0, err);
    return fail(kName, "E-UNEXPECTED LONG NAME LENGTH", err);
  }
  // The copy is made before the length test so that the warning below can show ndname as it now
  // stands.
  ndname = lname;
  if (lname.size() <= 70) return;
  say("\\n  \\%\\%WARNING **", err);
  say1("\\n Long names on Header Array files must have exactly %i%s", " characters,", 70, err);
  say2("  but, in one call to subroutine '%t', the", "\\n   long name has %i characters.", "CKHLN", " ",
       static_cast<i4>(lname.size()), 0, err);
  say1(" It has been truncated to:\\n   '%t'.", ndname, 0, err);
  say("  ** END OF WARNING **", err);
  // A message that failed leaves an error in err; traced then writes the trace line and returns
  // before the warning is counted or its text set.
  if (traced(kName, err)) return;
  i4 one = 1;
  KLWRN("in", one);
  err = "W-Long name truncated";
}

void RDR2HA(i4 unit, Chars dtype, Chars stmeth, i4 mxdim, i4& ndim, std::span<i4> dims, Chars lname, Chars err) {
  constexpr std::string_view kName = "RDR2HA";
  if (dtype.size() != 2) return fail(kName, "E-UNEXPECTED DATA TYPE LENGTH", err);
  if (stmeth.size() != 4) return fail(kName, "E-UNEXPECTED STORAGE METHOD LENGTH", err);
  if (lname.size() != 70) return fail(kName, "E-UNEXPECTED LONG NAME LENGTH", err);

  Text<4> lead;
  // Opening the record gives a status; a nonzero one, such as end of file, skips every field read.
  rt::RecordReader rec(unit);
  i4 status = rec.status();
  if (status == 0) {
    // A record that ends before ndim turns into kRecordTooShort, which is reported below as a read
    // error.
    if (!rec.get_text(lead) || !rec.get_text(dtype) || !rec.get_text(stmeth) || !rec.get_text(lname) ||
        !rec.get_int(ndim)) {
      status = rt::kRecordTooShort;
    } else {
      // Dimensions are read before ndim is checked, so their count is clamped to the span. For
      // example, ndim 5 with mxdim 7 and 7 slots reads 5; ndim 9 reads 7 and then fails the check
      // against mxdim; ndim -3 reads none.
      const auto n = static_cast<std::size_t>(std::clamp<i4>(std::min(ndim, mxdim), 0, static_cast<i4>(dims.size())));
      if (!rec.get_ints(dims.first(n))) status = rt::kRecordTooShort;
    }
  }
  if (status == rt::kEndOfFile) {
    say2("\\n  ** END OF FILE reached during", "\\n    a read statement from unit number %i.", " ", " ", unit, 0, err);
    return fail(kName, "E--END OF FILE DURING READ", err);
  }
  if (status != 0) {
    say2("\\n  ** ERROR during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", unit, status, err);
    return fail(kName, "E--READ ERROR", err);
  }

  // Each check runs only if the previous one passed, so err keeps the first failure, and traced_m
  // writes the trace with it.
  check_le(1, ndim, "E 3 105", err);
  if (!err.is_error()) check_le(ndim, mxdim, "E 3 110", err);
  if (!err.is_error()) check_eqc(lead, kLead, "E 3 120", err);
  if (traced_m(kName, err)) return;

  const std::string_view type = dtype.view();
  const bool full = stmeth.view() == "FULL";
  // dim is 1-based and gives 0 for a slot beyond dims, so a short span makes the checks below
  // compare against 0 instead of reading out of range.
  auto dim = [&](int i) { return i <= static_cast<int>(dims.size()) ? dims[i - 1] : 0; };
  // Every accepted type needs "FULL". "1C" needs two dimensions with the first at least 0 and the
  // second at least 1. "2I" and "2R" need two dimensions, both at least 0. "RL" and "RE" have no
  // dimension check here.
  if (type == "1C") {
    if (!full) return fail(kName, "E-UNEXPECTED STORAGE METHOD", err);
    check_eq(ndim, 2, "E 3 230", err);
    if (!err.is_error()) check_le(0, dim(1), "E 3 240", err);
    if (!err.is_error()) check_le(1, dim(2), "E 3 250", err);
  } else if (type == "2I" || type == "2R") {
    if (!full) return fail(kName, "E-UNEXPECTED STORAGE METHOD", err);
    check_eq(ndim, 2, "E 3 330", err);
    if (!err.is_error()) check_le(0, dim(1), "E 3 340", err);
    if (!err.is_error()) check_le(0, dim(2), "E 3 350", err);
  } else if (type == "RL" || type == "RE") {
    if (!full) return fail(kName, "E-UNEXPECTED STORAGE METHOD", err);
  } else {
    return fail(kName, "E-UNEXPECTED DATA TYPE", err);
  }
  traced_m(kName, err);
}

}  // namespace kel
