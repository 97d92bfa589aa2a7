/*
 * Reads the labelling that follows an "RE" array's description: the set information record, then
 * one element-name list per distinct "k" set. RDHSE works in phases chosen by HMTORD: "T" reads
 * the record and checks it against DIMS, "B" reads the lists into RDSTEL and sets the start
 * positions, while "t" and "b" only take NELLST and step over the lists. RDHSET and RDHSEB wrap
 * one phase each and RDHASE runs them in order. Phase "B" relies on ACDIM, ELSTOR, NELLST, NELTRD,
 * ELTRD and TPSTEL from "T", with the file just after the set information record.
 */
#include "header_array/set_labelling.h"

#include <algorithm>
#include <climits>
#include <string>

#include "header_array/array_skip.h"
#include "header_array/char_arrays.h"
#include "header_array/ha_support.h"
#include "header_array/real_array_common.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/checks.h"
#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

using real_array::fail_internal;
using ha::fail_read;
using real_array::i8;

// Only the lowest byte decides, so 256 becomes 0 and 513 becomes 1; the result is always 0 or 1.
void KLCLOG(i4& l) { l = (static_cast<std::uint32_t>(l) & 0xFFu) != 0 ? 1 : 0; }

namespace {

constexpr std::string_view kName = "RDHSE";
constexpr i4 kMaxArgs = 7;  // set arguments and "e" names a record may hold

// Labelling that disagrees with itself or with the array's sizes: the file
// is damaged (reported with the array's header and file).
void damaged(i4 unit, Chars err) { ha::fail_damaged(kName, unit, ha::header_found(unit), err); }

// Reads the set information record ("T"). Fills the fields as they are read;
// false after a failure (reported).
bool read_set_information(i4 unit, i4 ddset, bool& aconly, i4& acdim, Chars coefnm, i4& nellst, i4& neltrd,
                          CharArrayRef eltrd, bool& elstor, CharArrayRef setnam, CharArrayRef rdelst,
                          std::span<i4> elad, Chars err) {
  rt::RecordReader r(unit);
  if (r.status() != 0) {
    fail_read(kName, unit, r.status(), err);
    return false;
  }
  const auto short_record = [&] {
    fail_read(kName, unit, rt::kRecordTooShort, err);
    return false;
  };
  Text<4> lead;
  i4 ac = 0, el = 0;
  if (!r.get_text(lead) || !r.get_int(nellst) || !r.get_int(ac) || !r.get_int(acdim) || !r.get_text(coefnm) ||
      !r.get_int(el))
    return short_record();
  KLCLOG(ac);
  KLCLOG(el);
  aconly = ac != 0;
  elstor = el != 0;
  // ACDIM bounds the loops into the seven-entry buffers below and into the caller's DDSET arrays,
  // so a value outside 0..min(DDSET,7) is taken as a damaged file.
  if (acdim < 0 || acdim > std::min(ddset, kMaxArgs)) {
    damaged(unit, err);
    return false;
  }
  // Names, codes and positions go into local buffers first, so SETNAM, RDELST and ELAD are
  // overwritten only once all three groups and NELTRD have been read.
  Text<12> names[kMaxArgs];
  Text<1> codes[kMaxArgs];
  i4 pos[kMaxArgs];
  for (i4 i = 0; i < acdim; ++i)
    if (!r.get_text(names[i])) return short_record();
  for (i4 i = 0; i < acdim; ++i)
    if (!r.get_text(codes[i])) return short_record();
  if (!r.get_ints(std::span<i4>(pos, static_cast<std::size_t>(acdim))) || !r.get_int(neltrd)) return short_record();
  for (i4 i = 1; i <= ddset; ++i) {
    setnam(i) = i <= acdim ? names[i - 1].view() : " ";
    rdelst(i) = i <= acdim ? codes[i - 1].view() : " ";
  }
  for (i4 i = 1; i <= acdim; ++i) elad[i - 1] = pos[i - 1];
  if (neltrd < 0 || neltrd > std::min(ddset, kMaxArgs)) {
    damaged(unit, err);
    return false;
  }
  Text<12> e[kMaxArgs];
  for (i4 i = 0; i < neltrd; ++i)
    if (!r.get_text(e[i])) return short_record();
  for (i4 i = 1; i <= ddset; ++i) eltrd(i) = i <= neltrd ? e[i - 1].view() : " ";
  // ELAD past ACDIM is zeroed only when element names are stored; otherwise those entries keep
  // their earlier values.
  if (elstor)
    for (i4 i = acdim + 1; i <= ddset; ++i) elad[i - 1] = 0;
  return true;
}

}  // namespace

void RDHSE(i4 unit, std::span<const i4> dims, std::string_view hmtord, bool& aconly, i4& acdim, Chars coefnm,
           i4& nellst, i4& neltrd, CharArrayRef eltrd, bool& elstor, i4 ddset, CharArrayRef setnam,
           std::span<i4> samest, CharArrayRef rdelst, std::span<i4> elad, std::span<i4> elstrt, i4& nelrd,
           std::span<i4> elrdsz, i4 mmrdel, std::string_view mmrdnm, CharArrayRef rdstel, i4& tpstel, Chars err) {
  // Without READSE only NELLST is taken, to know how many lists to step over; the rest of the
  // record is not parsed.
  if (text_eq(hmtord, "t")) {
    rt::RecordReader r(unit);
    Text<4> lead;
    if (r.status() != 0) return fail_read(kName, unit, r.status(), err);
    if (!r.get_text(lead) || !r.get_int(nellst)) return fail_read(kName, unit, rt::kRecordTooShort, err);
    return;
  }
  if (text_eq(hmtord, "b")) {
    // SKARB is called only when at least one list follows the record.
    if (nellst >= 1) {
      Text<4> work;
      SKARB(unit, nellst, "    ", work, err);
      if (err.is_error()) PERET(kName);
    }
    return;
  }
  const bool phase_t = text_eq(hmtord, "T");
  // The per-argument arrays hold DDSET entries; never more than the caller's arrays have.
  std::size_t have = std::min({dims.size(), samest.size(), setnam.count(), rdelst.count(), eltrd.count()});
  have = std::min(have, phase_t ? elad.size() : elstrt.size());
  // With DDSET 10 and a shortest caller array of 8 entries, DDSET becomes 8; if the result is
  // below 7 the call fails as an internal error.
  ddset = static_cast<i4>(std::min<i8>(ddset, static_cast<i8>(have)));
  if (ddset < 7) return fail_internal(kName, "E-DDSET problem", err);
  if (!phase_t && !text_eq(hmtord, "B")) return fail_internal(kName, "E-Unexpected HMTORD", err);

  if (phase_t &&
      !read_set_information(unit, ddset, aconly, acdim, coefnm, nellst, neltrd, eltrd, elstor, setnam, rdelst, elad,
                            err))
    return;
  if (!phase_t && (acdim < 0 || acdim > kMaxArgs)) return fail_internal(kName, "E-ACDIM problem", err);
  // The limit handed to room_for_input and XMRCBD never exceeds the entries RDSTEL holds.
  mmrdel = static_cast<i4>(std::min<i8>(mmrdel, static_cast<i8>(rdstel.count())));

  // The labelling pass.
  if (!phase_t) nelrd = 0;
  i4 neseen = 0;
  if (!elstor) {
    if (phase_t) tpstel = 0;  // nothing stored: no element names needed
  } else {
    // P counts positions in RDSTEL: a first "k" set adds its name count, each "e" adds one, a
    // repeated set adds nothing and shares the first one's start. For codes k,k,e with set names
    // COM and com and sizes 5,5: phase T gives P 5, 5, 6, so TPSTEL is 6; phase B reads 5 names
    // into positions 1..5, gives both "k" arguments ELSTRT 1 and the second SAMEST 1, and puts the
    // "e" name at position 6.
    i8 p = 0;
    for (i4 i = 1; i <= acdim; ++i) {
      samest[i - 1] = i;
      const std::string_view code = rdelst.get(i);
      if (text_eq(code, "k")) {
        i4 j = 0;
        for (i4 m = 1; m < i && j == 0; ++m) {
          if (!text_eq(rdelst.get(m), "k")) continue;
          const bool equal = ha::same_ignoring_case(setnam.get(i), setnam.get(m), err);
          if (ha::traced(kName, err)) return;
          if (equal) j = m;
        }
        i8 n = 0;
        if (j == 0) {
          if (phase_t) {
            // In phase T the list is not yet read, so the size comes from DIMS; the comparison
            // below then holds trivially for a first set and only tests repeated sets.
            n = dims[i - 1];
            if (n < 0) return damaged(unit, err);
          } else {
            if (p >= INT_MAX) return damaged(unit, err);
            elstrt[i - 1] = static_cast<i4>(p + 1);
            i4 nread = 0;
            Text<4> leadrd;
            // XMRCBD reads one element-name list into RDSTEL from position P+1 and returns in
            // NREAD how many names it read.
            XMRCBD(unit, mmrdel, mmrdnm, rdstel, static_cast<i4>(p + 1), static_cast<i4>(rdstel.len()), nread,
                   "    ", leadrd, err);
            if (err.is_error()) return PERET(kName);
            ++nelrd;
            // ELRDSZ keeps a list's length only while it has room; NELRD still counts every list.
            if (nelrd <= static_cast<i4>(elrdsz.size())) elrdsz[nelrd - 1] = nread;
            n = nread;
          }
          p += n;
        } else {
          if (!phase_t) {
            elstrt[i - 1] = elstrt[j - 1];
            samest[i - 1] = j;
          }
          n = dims[j - 1];
        }
        // Each "k" argument's name count must equal its dimension's size; in phase B that count
        // comes from the file.
        if (n != dims[i - 1]) return damaged(unit, err);
      } else if (text_eq(code, "e")) {
        ++neseen;
        ++p;
        if (!phase_t) {
          // The position is checked against MMRDEL before RDSTEL is written there.
          room_for_input(static_cast<i4>(std::min<i8>(p, INT_MAX)), mmrdel, mmrdnm, err);
          if (err.is_error()) return PERET(kName);
          rdstel(static_cast<std::size_t>(p)) = eltrd.get(static_cast<std::size_t>(neseen));
          elstrt[i - 1] = static_cast<i4>(p);
        }
      } else if (text_eq(code, "u")) {
        if (!phase_t) elstrt[i - 1] = 0;
      } else if (phase_t) {
        return damaged(unit, err);  // a code the file should not hold
      } else {
        return fail_internal(kName, "E-Unexpected RDELST " + std::string(code.substr(0, 1)), err);
      }
    }
    for (i4 i = acdim + 1; i <= ddset; ++i) samest[i - 1] = 0;
    if (phase_t) {
      if (p > INT_MAX) return damaged(unit, err);
      tpstel = static_cast<i4>(p);
    } else if (p != tpstel) {
      return fail_internal(kName, "E-TPSTEL problem", err);
    }
  }
  if (phase_t) return;
  // After phase B, the lists read must match NELLST from the record and the "e" names placed must
  // match NELTRD.
  ha::check_eq(nelrd, nellst, "E 1 160", err);
  if (!err.is_error()) ha::check_eq(neltrd, neseen, "E 1 170", err);
  ha::traced_m(kName, err);
}

void RDHSET(i4 unit, std::span<const i4> dims, bool readse, bool& aconly, i4& acdim, Chars coefnm, i4& nellst,
            i4& neltrd, CharArrayRef eltrd, bool& elstor, i4 ddset, CharArrayRef setnam, std::span<i4> samest,
            CharArrayRef rdelst, std::span<i4> elad, i4& tpstel, Chars err) {
  // Phase T touches none of ELSTRT, ELRDSZ or RDSTEL, so one-entry locals and MMRDEL 1 are enough.
  i4 elstrt[1] = {0};
  i4 nelrd = 0;
  i4 elrdsz[1] = {0};
  Text<12> rdstel;
  RDHSE(unit, dims, readse ? "T" : "t", aconly, acdim, coefnm, nellst, neltrd, eltrd, elstor, ddset, setnam, samest,
        rdelst, elad, elstrt, nelrd, elrdsz, 1, "MMEL", CharArrayRef(rdstel.data(), 12, 1), tpstel, err);
  if (err.is_error()) PERET("RDHSET");
}

void RDHSEB(i4 unit, std::span<const i4> dims, bool readse, i4 acdim, i4 nellst, i4 neltrd, CharArrayRef eltrd,
            bool elstor, i4 ddset, CharArrayRef setnam, std::span<i4> samest, CharArrayRef rdelst,
            std::span<i4> elad, std::span<i4> elstrt, i4& nelrd, std::span<i4> elrdsz, i4 mmrdel,
            std::string_view mmrdnm, CharArrayRef rdstel, i4 tpstel, Chars err) {
  // Phase B never sets ACONLY or COEFNM, so locals receive them.
  bool aconly = false;
  Text<12> coefnm;
  RDHSE(unit, dims, readse ? "B" : "b", aconly, acdim, coefnm, nellst, neltrd, eltrd, elstor, ddset, setnam, samest,
        rdelst, elad, elstrt, nelrd, elrdsz, mmrdel, mmrdnm, rdstel, tpstel, err);
  if (err.is_error()) PERET("RDHSEB");
}

void RDHASE(i4 unit, std::span<const i4> dims, bool readse, bool& aconly, i4& acdim, Chars coefnm, bool& elstor,
            i4 ddset, CharArrayRef setnam, std::span<i4> samest, CharArrayRef rdelst, std::span<i4> elad,
            std::span<i4> elstrt, i4& nelrd, std::span<i4> elrdsz, i4 mmrdel, std::string_view mmrdnm,
            CharArrayRef rdstel, i4& tpstel, Chars err) {
  i4 nellst = 0, neltrd = 0;
  // ELTRD carries the "e" names from phase T to phase B; holding 1 to 64 entries, it also caps
  // DDSET at 64 through RDHSE's size check, and a DDSET below 7 still fails there.
  CharArray eltrd(12, static_cast<std::size_t>(std::clamp(ddset, 1, 64)));
  RDHSET(unit, dims, readse, aconly, acdim, coefnm, nellst, neltrd, eltrd, elstor, ddset, setnam, samest, rdelst,
         elad, tpstel, err);
  // The second phase runs only after the first succeeds, since it needs the file position and
  // values the first left.
  if (!err.is_error())
    RDHSEB(unit, dims, readse, acdim, nellst, neltrd, eltrd, elstor, ddset, setnam, samest, rdelst, elad, elstrt,
           nelrd, elrdsz, mmrdel, mmrdnm, rdstel, tpstel, err);
  if (err.is_error()) PERET("RDHASE");
}

}  // namespace kel
