/*
 * Writes a real array of up to seven dimensions at a header, either as an "RE" array with its
 * labelling or as an "RL" array without. PUT7R calls PUT7RE with labelling off, and PUT7RE packs
 * its long argument list into a RealArrayPart and a RealArrayLabels for write_real_array. That
 * writer puts the heading, then for "RE" the set information record, then one element-name list
 * per distinct "k" set in argument order, and finally the values through WR7RM. RDHSE later counts
 * those lists against the NELLST written in the record, so the two must agree.
 */
#include "header_array/real_array_write.h"

#include <algorithm>
#include <string>
#include <vector>

#include "header_array/char_arrays.h"
#include "header_array/description_record.h"
#include "header_array/real_array_blocks.h"
#include "header_array/ha_support.h"
#include "header_array/real_array_common.h"
#include "header_array/size_reports.h"
#include "platform/records.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/install_params.h"

namespace kel {

using real_array::fail_internal;

namespace {

constexpr std::string_view kName = "PUT7RE";
constexpr i4 kMaxArgs = 7;

// Writes one record; a failure is reported as a write error of PUT7RE.
bool finish(rt::RecordWriter& w, i4 unit, Chars err) {
  const i4 st = w.finish();
  if (st == 0) return true;
  ha::fail_write(kName, unit, st, err);
  return false;
}

}  // namespace

void write_real_array(i4 unit, std::string_view header, const RealArrayPart& part, bool labeld,
                      const RealArrayLabels& lb, std::string_view lname, i4 mmrecl, bool report, Chars err) {
  Text<70> ndname;
  CKHLN(header, lname, ndname, err);
  if (err.is_error()) return PERET(kName);
  // The heading carries the type code and the seven sizes of the written part, not the full
  // dimensions DIM.
  if (!ha::write_heading(kName, unit, header, labeld ? "RE" : "RL", ndname, part.size, err)) return;

  if (labeld) {
    // The caller's per-argument arrays hold at least ACDIM entries.
    const std::size_t have = std::min({static_cast<std::size_t>(std::max(lb.ddset, 0)), lb.setnam.count(),
                                       lb.stelst.count(), lb.elad.size()});
    // ACDIM indexes SETNAM, STELST and ELAD directly, so it must fit both the seven-argument limit
    // and the shortest of those arrays; a negative DDSET counts as zero, which then allows only
    // ACDIM 0.
    if (lb.acdim < 0 || lb.acdim > kMaxArgs || static_cast<std::size_t>(lb.acdim) > have)
      return fail_internal(kName, "E-Unexpected ACDIM", err);
    const i4 acdim = lb.acdim;
    // With ACONLY, only the first ACDIM dimensions may hold more than one element: ACDIM 2 with
    // sizes 3,4,1,1,1,1,1 passes, but a size of 2 in the third dimension fails.
    if (lb.aconly)
      for (i4 d = acdim; d < 7; ++d)
        if (part.size[d] > 1) return fail_internal(kName, "E-ACDIM,ARDIM problem", err);

    // ELAD positions are checked against DIMEL capped at the number of names ELNAM holds, so a
    // position past that list is rejected.
    const i4 dimel = static_cast<i4>(std::min<std::size_t>(std::max(lb.dimel, 0), lb.elnam.count()));
    bool marked[kMaxArgs] = {};
    i4 nellst = 0, neltrd = 0;
    Text<12> eltrd[kMaxArgs];
    // A "k" argument is marked, and gets a list after the record, only if no earlier "k" argument
    // has the same set name ignoring case: for names COM and com only the first is marked and
    // NELLST is 1. Each "e" argument adds one name to ELTRD; "u" adds nothing.
    if (lb.elstor) {
      for (i4 i = 1; i <= acdim; ++i) {
        const std::string_view code = lb.stelst.get(i);
        if (text_eq(code, "k")) {
          bool repeat = false;
          for (i4 j = 1; j < i && !repeat; ++j) {
            if (!text_eq(lb.stelst.get(j), "k")) continue;
            repeat = ha::same_ignoring_case(lb.setnam.get(i), lb.setnam.get(j), err);
            if (ha::traced(kName, err)) return;
          }
          if (!repeat) {
            marked[i - 1] = true;
            ++nellst;
          }
        } else if (text_eq(code, "e")) {
          ++neltrd;
          if (lb.eltrd_given) {
            if (static_cast<std::size_t>(neltrd) <= lb.eltrd.count()) eltrd[neltrd - 1] = lb.eltrd.get(neltrd);
          } else {
            const i4 at = lb.elad[i - 1];
            if (at < 1 || at > dimel) return fail_internal(kName, "E-Unexpected ELAD", err);
            eltrd[neltrd - 1] = lb.elnam.get(at);
          }
        } else if (!text_eq(code, "u")) {
          return fail_internal(kName, "E-Unexpected STELST " + std::string(code), err);
        }
      }
    }

    // The field order must match what read_set_information takes from the record; set names are
    // cut or padded to 12 characters and codes to one.
    rt::RecordWriter w(unit);
    w.put_text("    ").put_int(nellst).put_int(lb.aconly ? 1 : 0).put_int(acdim).put_text(lb.coefnm);
    w.put_int(lb.elstor ? 1 : 0);
    for (i4 i = 1; i <= acdim; ++i) w.put_text(Text<12>(lb.setnam.get(i)));
    for (i4 i = 1; i <= acdim; ++i) w.put_text(Text<1>(lb.stelst.get(i)));
    w.put_ints(lb.elad.first(static_cast<std::size_t>(acdim)));
    w.put_int(neltrd);
    for (i4 i = 0; i < neltrd; ++i) w.put_text(eltrd[i]);
    if (!finish(w, unit, err)) return;

    i4 mmrlch = 0;
    KLBNF1("mmrlch", mmrlch, err);
    if (err.is_error()) return PERET(kName);
    // Lists go out only for marked arguments, in argument order, each with as many names from
    // ELNAM as that dimension's SIZE, starting at ELSTRT; a missing ELSTRT entry gives start 0.
    if (acdim >= 1 && lb.elstor) {
      i4 written = 0;
      for (i4 i = 1; i <= acdim; ++i) {
        if (!marked[i - 1]) continue;
        const i4 start = static_cast<std::size_t>(i) <= lb.elstrt.size() ? lb.elstrt[i - 1] : 0;
        XMPWCB(unit, dimel, lb.elnam, start, part.size[i - 1], static_cast<i4>(lb.elnam.len()), mmrlch, "    ", err);
        if (err.is_error()) return PERET(kName);
        ++written;
      }
      // The lists written must equal the NELLST already put in the record; a mismatch is an
      // internal error.
      ha::check_eq(nellst, written, "E 1 160", err);
      if (ha::traced_m(kName, err)) return;
    }
  }

  const auto& d = part.dim;
  const auto& f = part.first;
  const auto& s = part.size;
  // The values come last, as a sequential block of the part given by FIRST and SIZE within an
  // array of dimensions DIM.
  WR7RM(unit, "seq", "    ", 0, d[0], d[1], d[2], d[3], d[4], d[5], d[6], part.array, f[0], f[1], f[2], f[3], f[4],
        f[5], f[6], s[0], s[1], s[2], s[3], s[4], s[5], s[6], mmrecl, err);
  if (err.is_error()) return PERET(kName);
  if (report) {
    RPRWHS("w", "r", 7, part.size, true, header, 78, err);
    if (err.is_error()) return PERET(kName);
  }
}

void PUT7RE(i4 unit, std::string_view header, std::span<const float> array, i4 dim1, i4 dim2, i4 dim3, i4 dim4,
            i4 dim5, i4 dim6, i4 dim7, i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
            i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7, bool labeld, bool aconly,
            i4 acdim, std::string_view coefnm, bool elstor, i4 ddset, CharArrayRef setnam, CharArrayRef stelst,
            std::span<const i4> elad, std::span<const i4> elstrt, i4 dimel, CharArrayRef elnam,
            std::string_view lname, i4 mmrecl, bool report, Chars err) {
  const RealArrayPart part{array,
                           {dim1, dim2, dim3, dim4, dim5, dim6, dim7},
                           {first1, first2, first3, first4, first5, first6, first7},
                           {size1, size2, size3, size4, size5, size6, size7}};
  // ELTRD_GIVEN stays false here, so names of "e" arguments are looked up in ELNAM through ELAD.
  RealArrayLabels lb;
  lb.aconly = aconly;
  lb.acdim = acdim;
  lb.coefnm = coefnm;
  lb.elstor = elstor;
  lb.ddset = ddset;
  lb.setnam = setnam;
  lb.stelst = stelst;
  lb.elad = elad;
  lb.elstrt = elstrt;
  lb.dimel = dimel;
  lb.elnam = elnam;
  write_real_array(unit, header, part, labeld, lb, lname, mmrecl, report, err);
}

void PUT7R(i4 unit, std::string_view header, std::span<const float> array, i4 dim1, i4 dim2, i4 dim3, i4 dim4,
           i4 dim5, i4 dim6, i4 dim7, i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
           i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7, std::string_view lname, i4 mmrecl,
           bool report, Chars err) {
  // With LABELD false the labelled path is skipped, so these one-entry blank arrays and DDSET 1
  // are never read.
  Text<12> setnam;
  Text<1> stelst;
  Text<12> elnam;
  const i4 elad[1] = {0};
  const i4 elstrt[1] = {0};
  PUT7RE(unit, header, array, dim1, dim2, dim3, dim4, dim5, dim6, dim7, first1, first2, first3, first4, first5,
         first6, first7, size1, size2, size3, size4, size5, size6, size7, false, false, 0, " ", false, 1,
         CharArrayRef(setnam.data(), 12, 1), CharArrayRef(stelst.data(), 1, 1), elad, elstrt, 1,
         CharArrayRef(elnam.data(), 12, 1), lname, mmrecl, report, err);
  if (err.is_error()) PERET("PUT7R");
}

}  // namespace kel
