#include "header_array/array_copy.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/work_arrays.h"
#include "header_array/char_arrays.h"
#include "header_array/description_record.h"
#include "header_array/header_search.h"
#include "header_array/matrix_read.h"
#include "header_array/matrix_write.h"
#include "header_array/real_array_blocks.h"
#include "header_array/ha_support.h"
#include "header_array/real_array_common.h"
#include "header_array/real_array_write.h"
#include "header_array/set_labelling.h"
#include "platform/memory.h"
#include "platform/status.h"
#include "services/checks.h"
#include "services/error_trace.h"
#include "services/install_params.h"
#include "services/message_formatter.h"

namespace kel {

using real_array::I7;
using real_array::i8;

namespace {

constexpr std::string_view kName = "KLTRHD";
constexpr i4 kLongest = kCworkLength;  // longest string copied

// Entries of the work array: the number of values + 1 (no more than the
// file holds: the readers then refuse a larger count stated in the file),
// refused when it does not fit a 4-byte integer.
bool work_size(i8 values, i4& n, Chars err) {
  if (values + 1 <= INT_MAX) {
    n = static_cast<i4>(values + 1);
    return true;
  }
  KLAERR(rt::kNoMemory, err);
  PERETM(kName, err);
  return false;
}

// Values of the first ndim dimensions (0 when one is 0 or less).
i8 product(const I7& dims, i4 ndim) {
  i8 p = 1;
  for (i4 d = 0; d < ndim; ++d) {
    if (dims[d] <= 0) return 0;
    p = rt::size_product(p, dims[d]);
  }
  return p;
}

// The two checks of a matrix's sizes against its description record.
bool sizes_match(i4 rows, i4 cols, const I7& dims, std::string_view code_rows, std::string_view code_cols,
                 Chars err) {
  ha::check_eq(rows, dims[0], code_rows, err);
  if (!err.is_error()) ha::check_eq(cols, dims[1], code_cols, err);
  return !ha::traced_m(kName, err);
}

void copy_integer_matrix(const I7& dims, i4 unitrd, i4 unitwr, std::string_view header, std::string_view lname,
                         Chars err) {
  i4 n = 0;
  if (!work_size(ha::count_the_file_holds(unitrd, product(dims, 2), 4), n, err)) return;
  KLAIW(n, err);
  if (err.is_error()) return PERET(kName);
  Text<4> leadrd;
  i4 rows = 0, cols = 0;
  XR2I1B(unitrd, n, KLIWK.iwork(), 1, rows, cols, "    ", leadrd, err);
  if (err.is_error()) return PERET(kName);
  if (!sizes_match(rows, cols, dims, "E 3 110", "E 3 120", err)) return;
  PUTIV(unitwr, header, KLIWK.iwork(), n, 1, dims[0], dims[1], lname, err);
  if (err.is_error()) return PERETM(kName, err);
  KLDIW(err);
  if (err.is_error()) PERET(kName);
}

void copy_real_matrix(const I7& dims, i4 unitrd, i4 unitwr, std::string_view header, std::string_view lname,
                      Chars err) {
  i4 n = 0;
  if (!work_size(ha::count_the_file_holds(unitrd, product(dims, 2), 4), n, err)) return;
  KLARW(n, err);
  if (err.is_error()) return PERET(kName);
  Text<4> leadrd;
  i4 rows = 0, cols = 0;
  XR2R1B(unitrd, n, KLRWK.rwork(), 1, rows, cols, "    ", leadrd, err);
  if (err.is_error()) return PERET(kName);
  if (!sizes_match(rows, cols, dims, "E 3 310", "E 3 320", err)) return;
  PUTRV(unitwr, header, KLRWK.rwork(), n, 1, dims[0], dims[1], lname, err);
  if (err.is_error()) return PERETM(kName, err);
  KLDRW(err);
  if (err.is_error()) PERET(kName);
}

void copy_strings(const I7& dims, i4 unitrd, i4 unitwr, std::string_view header, std::string_view lname,
                  Chars err) {
  const i4 length = dims[1];
  if (length > kLongest) {
    ha::say2("\\n \\%\\% This routine cannot handle strings of length %i.", "\\n  [Maximum length is %i at present.]",
             " ", " ", length, kLongest, err);
    if (ha::traced(kName, err)) return;
    // A file's array beyond what the copier takes: the lines above explain it.
    return ha::fail(kName, "E-Cannot handle strings of length " + std::to_string(length), err);
  }
  i4 n = 0;
  if (!work_size(ha::count_the_file_holds(unitrd, std::max(dims[0], 0), length), n, err)) return;
  KLACW(n, err);
  if (err.is_error()) return PERET(kName);
  Text<4> leadrd;
  i4 nstr = 0;
  XMRCBD(unitrd, n, "DCWORK", KLCWK.cwork(), 1, length, nstr, "    ", leadrd, err);
  if (err.is_error()) return PERET(kName);
  ha::check_eq(nstr, dims[0], "E 3 520", err);
  if (ha::traced_m(kName, err)) return;
  PUTCV(unitwr, header, KLCWK.cwork(), n, 1, dims[0], length, lname, err);
  if (err.is_error()) return PERETM(kName, err);
  KLDCW(err);
  if (err.is_error()) PERET(kName);
}

// "RL" and "RE": the labelling (for "RE") and the values are read, then
// written again; the "e" elements keep their names and stored positions.
void copy_real_array(bool labelled, i4 ndim, const I7& dims, i4 unitrd, i4 unitwr, std::string_view header,
                     std::string_view header_found, std::string_view lname, Chars err) {
  i4 n = 0;
  if (!work_size(ha::count_the_file_holds(unitrd, product(dims, std::min(ndim, 7)), 4), n, err)) return;
  KLARW(n, err);
  if (err.is_error()) return PERET(kName);

  constexpr i4 kDdset = 7;
  bool aconly = false, elstor = false;
  i4 acdim = 0, nellst = 0, neltrd = 0, tpstel = 0, nelrd = 0;
  Text<12> coefnm;
  CharArray eltrd(12, kDdset), setnam(12, kDdset), rdelst(1, kDdset);
  i4 samest[kDdset] = {}, elad[kDdset] = {}, elstrt[kDdset] = {}, elrdsz[kDdset] = {};
  I7 dims7{1, 1, 1, 1, 1, 1, 1};
  std::copy_n(dims.begin(), std::min(ndim, 7), dims7.begin());
  if (labelled) {
    RDHSET(unitrd, dims7, true, aconly, acdim, coefnm, nellst, neltrd, eltrd, elstor, kDdset, setnam, samest, rdelst,
           elad, tpstel, err);
    if (err.is_error()) return PERET(kName);
  }
  // The element-name store: no more names than the file holds (a name has
  // one character at least); RDHSEB refuses a count beyond the store.
  const i4 names = labelled ? static_cast<i4>(ha::count_the_file_holds(unitrd, std::max(tpstel, 0), 1)) + 1 : 1;
  std::vector<char> store;
  const i4 st = rt::try_resize(store, static_cast<std::size_t>(names) * 12, ' ');
  if (st != 0) {
    KLAERR(st, err);
    return PERETM(kName, err);
  }
  const CharArrayRef stel(store.data(), 12, static_cast<std::size_t>(names));
  if (labelled) {
    RDHSEB(unitrd, dims7, true, acdim, nellst, neltrd, eltrd, elstor, kDdset, setnam, samest, rdelst, elad, elstrt,
           nelrd, elrdsz, names, "MMEL", stel, tpstel, err);
    if (err.is_error()) return PERET(kName);
  }
  I7 fs{};
  RD7RB1(unitrd, "    ", n, KLRWK.rwork(), 1, fs[0], fs[1], fs[2], fs[3], fs[4], fs[5], fs[6], err);
  if (err.is_error()) return PERET(kName);
  i4 mmrecl = 0;
  KLBNF1("mmrlr", mmrecl, err);
  if (err.is_error()) return PERET(kName);

  RealArrayPart part{KLRWK.rwork(), {}, {1, 1, 1, 1, 1, 1, 1}, {}};
  for (int d = 0; d < 7; ++d) {
    part.dim[d] = std::max(fs[d], 1);
    part.size[d] = fs[d];
  }
  if (!labelled) {
    const auto& e = part.dim;
    PUT7R(unitwr, header, part.array, e[0], e[1], e[2], e[3], e[4], e[5], e[6], 1, 1, 1, 1, 1, 1, 1, fs[0], fs[1],
          fs[2], fs[3], fs[4], fs[5], fs[6], lname, mmrecl, true, err);
  } else {
    RealArrayLabels lb;
    lb.aconly = aconly;
    lb.acdim = acdim;
    lb.coefnm = coefnm;
    lb.elstor = elstor;
    lb.ddset = kDdset;
    lb.setnam = setnam;
    lb.stelst = rdelst;
    lb.elad = elad;
    lb.elstrt = elstrt;
    lb.dimel = names;
    lb.elnam = stel;
    lb.eltrd_given = true;
    lb.eltrd = eltrd;
    write_real_array(unitwr, header_found, part, true, lb, lname, mmrecl, true, err);
  }
  if (err.is_error()) return PERET(kName);
  KLDRW(err);
  if (err.is_error()) PERET(kName);
}

}  // namespace

void KLTRHD(std::string_view header, i4 unitrd, i4 unitwr, Chars err) {
  Text<4> work, found_header;
  bool found = false;
  PSFIL2(unitrd, header, work, true, true, found, found_header, err);
  if (err.is_error()) return PERET(kName);
  Text<2> dtype;
  Text<4> stmeth;
  Text<70> lname;
  i4 ndim = 0;
  I7 dims{1, 1, 1, 1, 1, 1, 1};
  RDR2HA(unitrd, dtype, stmeth, 7, ndim, dims, lname, err);
  if (err.is_error()) return PERET(kName);
  if (dtype == "2I") return copy_integer_matrix(dims, unitrd, unitwr, found_header, lname, err);
  if (dtype == "1C") return copy_strings(dims, unitrd, unitwr, found_header, lname, err);
  if (dtype == "2R") return copy_real_matrix(dims, unitrd, unitwr, found_header, lname, err);
  if (dtype == "RL" || dtype == "RE")
    return copy_real_array(dtype == "RE", ndim, dims, unitrd, unitwr, header, found_header, lname, err);
}

}  // namespace kel
