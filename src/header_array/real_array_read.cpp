/*
 * Reads real arrays found by header. FGR7CE reads an "RL", "RE" or "2R" array into a box of the
 * caller's array; FGTR7C calls it without labelling output. GRVADE reads one into a work area in
 * two steps: GRVDET describes and GRVDEB reads. Each entry has ha::find_and_describe locate the
 * header, checks data type and FULL storage, and reads an "RE" array's labelling first. The data
 * records then go through the block or matrix readers, and the sizes found are checked against
 * those asked for.
 */
#include "header_array/real_array_read.h"

#include <algorithm>
#include <vector>

#include "header_array/description_record.h"
#include "header_array/header_search.h"
#include "header_array/matrix_read.h"
#include "header_array/real_array_blocks.h"
#include "header_array/ha_support.h"
#include "header_array/real_array_common.h"
#include "header_array/set_labelling.h"
#include "header_array/size_reports.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

using ha::fail;
using real_array::fail_internal;
using real_array::I7;
using real_array::i8;
using real_array::volume;

namespace {

// GRVDET's report of an array that is not real: "E--UNEXPECTED DATA TYPE".
void fail_not_real(std::string_view name, std::string_view dtype, std::string_view header, Chars err) {
  if (dtype == "2I")
    ha::say("\\n Expected real data, found integer data", err);
  else if (dtype == "1C")
    ha::say("\\n Expected real data, found character data", err);
  else
    ha::say("\\n Unexpected data type", err);
  ha::say1("  at header '%s'.", header, 0, err);
  fail(name, "E--UNEXPECTED DATA TYPE", err);
}

// " Amount of data at header ... is not as expected." and "E-Unexpected amount of data".
void fail_amount(std::string_view name, std::string_view header, Chars err) {
  ha::say1(" Amount of data at header '%s' is not as expected.", header, 0, err);
  fail(name, "E-Unexpected amount of data", err);
}

// Refuses sizes whose numbers of values differ (sizes of 0 among sizes that
// otherwise agree): both size texts, the amount line, "E-Unexpected amount of
// data". True when the numbers agree.
bool same_amount(std::string_view name, const I7& expected, const I7& found, std::string_view header, Chars err) {
  // Sizes holding the same number of values pass, e.g. 2 x 3 and 6 x 1. Otherwise both sizes are
  // formatted by KLCXSZ and reported; the second is formatted only if the first raised no error.
  if (volume(expected) == volume(found)) return true;
  Text<100> t1, t2;
  i4 l1 = -1, l2 = -1, n1 = 0, n2 = 0;
  KLCXSZ(l1, expected[0], expected[1], expected[2], expected[3], expected[4], expected[5], expected[6], t1, n1, err);
  if (!err.is_error())
    KLCXSZ(l2, found[0], found[1], found[2], found[3], found[4], found[5], found[6], t2, n2, err);
  ha::say2("\\n Expecting data of size %s but found data of size %s", " on the file.", t1.view().substr(0, n1),
           t2.view().substr(0, n2), 0, 0, err);
  fail_amount(name, header, err);
  return false;
}

// The sizes as the labelling readers take them: DDSET entries (at least 7).
std::vector<i4> dims_for_labels(const I7& dims, i4 ddset) {
  // DDSET is clamped to 7..64 entries of 1, with the seven sizes first. DDSET 10 gives the sizes
  // and three 1s; DDSET 3 gives only the sizes.
  std::vector<i4> v(static_cast<std::size_t>(std::clamp(ddset, 7, 64)), 1);
  std::copy(dims.begin(), dims.end(), v.begin());
  return v;
}

}  // namespace

void FGR7CE(i4 unit, std::string_view header, std::span<float> array, i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5,
            i4 dim6, i4 dim7, i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
            i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7, bool report, Chars lname,
            bool readse, bool& aconly, i4& acdim, Chars coefnm, bool& elstor, i4 ddset, CharArrayRef setnam,
            std::span<i4> samest, CharArrayRef rdelst, std::span<i4> elad, std::span<i4> elstrt, i4 mmrdel,
            std::string_view mmrdnm, CharArrayRef rdstel, i4 dwork, std::span<float> work, i4 iwork, Chars err) {
  constexpr std::string_view kName = "FGR7CE";
  const I7 dim{dim1, dim2, dim3, dim4, dim5, dim6, dim7};
  const I7 first{first1, first2, first3, first4, first5, first6, first7};
  const I7 size{size1, size2, size3, size4, size5, size6, size7};
  ha::Description desc;
  // Sizes the description does not set stay 1.
  desc.dims.fill(1);
  if (!ha::find_and_describe(kName, unit, header, desc, lname, err)) return;
  const auto& dtype = desc.dtype;
  i4 ndim = desc.ndim;
  I7 found = desc.dims;
  const bool is_2r = dtype == "2R";
  // A 2R array must have two sizes and is then handled as seven.
  if (is_2r) {
    if (ndim != 2) return fail_internal(kName, "E-Expected NSUM=2", err);
    ndim = 7;
  }
  if (!(dtype == "RL" || is_2r || dtype == "RE") || !(desc.stmeth == "FULL"))
    return ha::fail_data_type(kName, header, "real", dtype.view(), err);
  // "RL" and "RE" arrays have seven sizes, none negative, on every file this
  // system writes.
  if (ndim != 7 || std::any_of(found.begin(), found.end(), [](i4 n) { return n < 0; }))
    return ha::fail_damaged(kName, unit, header, err);

  bool agree = false, exact = false;
  // KLCHMD decides whether the caller's sizes and the file's agree, and whether exactly. Without
  // agreement the read fails; with it, the numbers of values must also match. exact selects
  // reading straight into ARRAY, otherwise the values pass through WORK.
  KLCHMD(size, 7, found, agree, exact, err);
  if (err.is_error()) return PERET(kName);
  if (!agree) return fail_amount(kName, header, err);
  if (!same_amount(kName, size, found, header, err)) return;
  // The 2R reader places values only from FIRST1 and FIRST2, so any other start position forces
  // the path through WORK.
  if (is_2r)
    for (int d = 2; d < 7; ++d)
      if (first[d] != 1) exact = false;

  // Room is judged with the caller's sizes, in 64 bits.
  bool room = true;
  for (int d = 0; d < 7; ++d)
    if (first[d] < 1 || i8(first[d]) + size[d] - 1 > dim[d]) room = false;
  if (!room) {
    ha::say1("\\n  ** Unable to read array with header '%s'.", header, 0, err);
    ha::say1(" because insufficient memory has been allocated %s", "to read this array.", 0, err);
    return fail(kName, "E-INSUFFICIENT MEMORY TO READ DATA", err);
  }
  if (volume(size) > 0 && volume(dim) > static_cast<i8>(array.size()))
    return ha::fail_array_size(kName, err);

  aconly = false;
  acdim = 0;
  coefnm = " ";
  elstor = false;
  // An RE array's labelling precedes its data records, so it is read here, before the values.
  if (dtype == "RE") {
    const std::vector<i4> dims = dims_for_labels(found, ddset);
    i4 nelrd = 0, tpstel = 0;
    i4 elrdsz[7] = {};
    RDHASE(unit, dims, readse, aconly, acdim, coefnm, elstor, ddset, setnam, samest, rdelst, elad, elstrt, nelrd,
           elrdsz, mmrdel, mmrdnm, rdstel, tpstel, err);
    if (err.is_error()) return PERET(kName);
  }

  // WORK room is needed only when the values do not go straight into ARRAY; DWORK is capped at
  // WORK's length.
  dwork = static_cast<i4>(std::min<i8>(dwork, static_cast<i8>(work.size())));
  if (!exact && (iwork < 1 || i8(iwork) + volume(size) - 1 > dwork)) {
    ha::say("\\n Must increase dimension of WORK array.", err);
    return fail(kName, "E-DWORK too small", err);
  }

  // got receives the sizes read, and the sizes the 2R readers do not set stay 1. They must equal
  // the description's sizes, or the file is reported damaged.
  I7 got{1, 1, 1, 1, 1, 1, 1};
  if (is_2r) {
    Text<4> leadrd;
    if (exact)
      XR2R2B(unit, dim1, dim2, array, first1, first2, got[0], got[1], "    ", leadrd, err);
    else
      XR2R1B(unit, dwork, work, iwork, got[0], got[1], "    ", leadrd, err);
    if (err.is_error()) return PERET(kName);
  } else {
    if (exact)
      RD7RM(unit, "seq", "    ", 0, dim1, dim2, dim3, dim4, dim5, dim6, dim7, array, first1, first2, first3, first4,
            first5, first6, first7, got[0], got[1], got[2], got[3], got[4], got[5], got[6], err);
    else
      RD7RB1(unit, "    ", dwork, work, iwork, got[0], got[1], got[2], got[3], got[4], got[5], got[6], err);
    if (err.is_error()) return PERET(kName);
  }
  if (got != found) return ha::fail_damaged(kName, unit, header, err);

  // WORK holds the values packed in file order from IWORK, and they are laid run by run into the
  // box FIRST..FIRST+SIZE-1 of ARRAY in that order. Only the counts must match: sizes 2 x 3 in
  // ARRAY take file values 1..6 as columns (1,2), (3,4), (5,6).
  if (!exact) {
    I7 last;
    for (int d = 0; d < 7; ++d) last[d] = first[d] + size[d] - 1;
    const float* src = work.data() + (iwork - 1);
    real_array::for_each_run(dim, first, last, [&](i8 off, i8 n) {
      std::copy(src, src + n, array.data() + off);
      src += n;
    });
  }
  if (report) {
    RPRWHS("r", "r", 7, found, true, header, 78, err);
    if (err.is_error()) return PERET(kName);
  }
}

void FGTR7C(i4 unit, std::string_view header, std::span<float> array, i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5,
            i4 dim6, i4 dim7, i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
            i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7, bool report, Chars lname,
            i4 dwork, std::span<float> work, i4 iwork, Chars err) {
  // Runs FGR7CE with readse false, DDSET 1 and one-entry labelling buffers that are then dropped.
  bool aconly = false, elstor = false;
  i4 acdim = 0;
  Text<12> coefnm, setnam, rdstel;
  Text<1> rdelst;
  i4 samest[1] = {0}, elad[1] = {0}, elstrt[1] = {0};
  FGR7CE(unit, header, array, dim1, dim2, dim3, dim4, dim5, dim6, dim7, first1, first2, first3, first4, first5,
         first6, first7, size1, size2, size3, size4, size5, size6, size7, report, lname, false, aconly, acdim, coefnm,
         elstor, 1, CharArrayRef(setnam.data(), 12, 1), samest, CharArrayRef(rdelst.data(), 1, 1), elad, elstrt, 1,
         "MMEL", CharArrayRef(rdstel.data(), 12, 1), dwork, work, iwork, err);
  if (err.is_error()) PERET("FGTR7C");
}

void GRVDET(i4 unit, std::string_view header, std::span<i4> dims, i4 mxdim, Chars lname, bool readse, bool& aconly,
            i4& acdim, Chars coefnm, bool& elstor, i4 ddset, CharArrayRef setnam, std::span<i4> samest,
            CharArrayRef rdelst, std::span<i4> elad, Chars dtype, Chars stmeth, i4& nellst, i4& neltrd,
            CharArrayRef eltrd, i4& tpstel, Chars err) {
  constexpr std::string_view kName = "GRVDET";
  ha::Description desc;
  desc.dims.fill(1);
  // Returns the data type, storage method, sizes and, for RE, the labelling details that GRVDEB
  // needs next.
  if (!ha::find_and_describe(kName, unit, header, desc, lname, err)) return;
  dtype = desc.dtype.view();
  stmeth = desc.stmeth.view();
  const i4 ndim = desc.ndim;
  I7 found = desc.dims;
  const bool is_2r = text_eq(dtype, "2R");
  if (!(is_2r || text_eq(dtype, "RL") || text_eq(dtype, "RE"))) {
    return fail_not_real(kName, dtype.view(), header, err);
  }
  if (!text_eq(stmeth, "FULL")) return fail(kName, "E-UNEXPECTED STORAGE METHOD", err);
  // The seven sizes are taken from a description record that holds seven.
  if (!is_2r && ndim != 7) return ha::fail_damaged(kName, unit, header, err);
  // A 2R matrix reports its last five sizes as 1 whatever the description held.
  if (is_2r)
    for (int d = 2; d < 7; ++d) found[d] = 1;
  // At most seven sizes are copied, fewer when DIMS or MXDIM is smaller; a negative MXDIM copies
  // none.
  const std::size_t n = std::min<std::size_t>({7, dims.size(), static_cast<std::size_t>(std::max(mxdim, 0))});
  std::copy_n(found.begin(), n, dims.begin());
  if (is_2r) {
    ha::check_le(0, found[0], "E 3 340", err);
    if (!err.is_error()) ha::check_le(0, found[1], "E 3 350", err);
  } else {
    for (int d = 0; d < 7 && !err.is_error(); ++d) ha::check_le(0, found[d], "E 3 360", err);
  }
  if (err.is_error()) return PERETM(kName, err);
  aconly = false;
  acdim = 0;
  coefnm = " ";
  elstor = false;
  if (text_eq(dtype, "RE")) {
    RDHSET(unit, dims_for_labels(found, ddset), readse, aconly, acdim, coefnm, nellst, neltrd, eltrd, elstor, ddset,
           setnam, samest, rdelst, elad, tpstel, err);
    if (err.is_error()) return PERET(kName);
  }
}

void GRVDEB(i4 unit, std::string_view header, std::span<float> work, i4 dwork, std::string_view dwname, i4 iwork,
            std::span<const i4> dims, i4 mxdim, bool readse, i4 acdim, bool elstor, i4 ddset, CharArrayRef setnam,
            std::span<i4> samest, CharArrayRef rdelst, std::span<i4> elad, std::span<i4> elstrt, i4 mmrdel,
            std::string_view mmrdnm, CharArrayRef rdstel, bool report, std::string_view dtype,
            std::string_view stmeth, i4 nellst, i4 neltrd, CharArrayRef eltrd, i4 tpstel, Chars err) {
  constexpr std::string_view kName = "GRVDEB";
  // The first nd sizes come from DIMS and the rest are 1, so want carries the volume the data must
  // have. need is the last WORK position used, clipped to 32 bits before room_for_input judges it.
  const i4 nd = static_cast<i4>(std::min<std::size_t>({7, dims.size(), static_cast<std::size_t>(std::max(mxdim, 0))}));
  I7 want{1, 1, 1, 1, 1, 1, 1};
  std::copy_n(dims.begin(), nd, want.begin());
  dwork = static_cast<i4>(std::min<i8>(dwork, static_cast<i8>(work.size())));
  const i8 need = i8(iwork) + volume(want) - 1;
  // The sizes are the file's: an array larger than the room is the input's fault.
  room_for_input(static_cast<i4>(std::min<i8>(need, INT32_MAX)), dwork, dwname, err);
  if (err.is_error()) return PERET(kName);
  // The RE labelling elements come before the data records, so they are read first.
  if (text_eq(dtype, "RE")) {
    i4 nelrd = 0;
    i4 elrdsz[7] = {};
    RDHSEB(unit, dims_for_labels(want, ddset), readse, acdim, nellst, neltrd, eltrd, elstor, ddset, setnam, samest,
           rdelst, elad, elstrt, nelrd, elrdsz, mmrdel, mmrdnm, rdstel, tpstel, err);
    if (err.is_error()) return PERET(kName);
  }
  if (!text_eq(stmeth, "FULL")) return fail_internal(kName, "E-Unexpected STMETH", err);
  const bool is_2r = text_eq(dtype, "2R");
  if (is_2r) {
    Text<4> leadrd;
    i4 nrows = 0, ncols = 0;
    XR2R1B(unit, dwork, work, iwork, nrows, ncols, "    ", leadrd, err);
    if (err.is_error()) return PERET(kName);
    // The rows and columns read must equal those GRVDET reported.
    ha::check_eq(nrows, want[0], "E 3 510", err);
    if (!err.is_error()) ha::check_eq(ncols, want[1], "E 3 520", err);
    if (err.is_error()) return PERETM(kName, err);
  } else if (text_eq(dtype, "RL") || text_eq(dtype, "RE")) {
    I7 got{};
    RD7RB1(unit, "    ", dwork, work, iwork, got[0], got[1], got[2], got[3], got[4], got[5], got[6], err);
    if (err.is_error()) return PERET(kName);
    // The numbers of values are compared first, then each of the first nd sizes in turn.
    if (!same_amount(kName, want, got, header, err)) return;
    for (i4 d = 0; d < nd && !err.is_error(); ++d) ha::check_eq(got[d], want[d], "E 3 510", err);
    if (err.is_error()) return PERETM(kName, err);
  } else {
    return fail_internal(kName, "E-Unexpected DTYPE", err);
  }
  // No report line is written for a header shorter than two characters or one that
  // ha::same_ignoring_case matches to "XX". A 2R array is reported with two sizes.
  if (report && header.size() >= 2) {
    const bool xx = ha::same_ignoring_case(header.substr(0, 2), "XX", err);
    if (ha::traced(kName, err) || xx) return;
    RPRWHS("r", "r", is_2r ? 2 : nd, want, true, header, 78, err);
    if (err.is_error()) return PERET(kName);
  }
}

void GRVADE(i4 unit, std::string_view header, std::span<float> work, i4 dwork, std::string_view dwname, i4 iwork,
            std::span<i4> dims, i4 mxdim, Chars lname, bool readse, bool& aconly, i4& acdim, Chars coefnm,
            bool& elstor, i4 ddset, CharArrayRef setnam, std::span<i4> samest, CharArrayRef rdelst,
            std::span<i4> elad, std::span<i4> elstrt, i4 mmrdel, std::string_view mmrdnm, CharArrayRef rdstel,
            bool report, Chars err) {
  Text<2> dtype;
  Text<4> stmeth;
  i4 nellst = 0, neltrd = 0, tpstel = 0;
  // eltrd holds one 12-character name per set slot, DDSET clamped to 1..64. GRVDEB runs only if
  // GRVDET succeeded, and the two share the data type, storage method, element counts and eltrd.
  CharArray eltrd(12, static_cast<std::size_t>(std::clamp(ddset, 1, 64)));
  GRVDET(unit, header, dims, mxdim, lname, readse, aconly, acdim, coefnm, elstor, ddset, setnam, samest, rdelst, elad,
         dtype, stmeth, nellst, neltrd, eltrd, tpstel, err);
  if (!err.is_error())
    GRVDEB(unit, header, work, dwork, dwname, iwork, dims, mxdim, readse, acdim, elstor, ddset, setnam, samest,
           rdelst, elad, elstrt, mmrdel, mmrdnm, rdstel, report, dtype, stmeth, nellst, neltrd, eltrd, tpstel, err);
  if (err.is_error()) PERET("GRVADE");
}

}  // namespace kel
