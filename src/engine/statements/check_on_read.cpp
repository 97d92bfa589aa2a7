/*
 * Reads a real array from a Header Array file and, unless the check letters are "nnnn", compares
 * the sets, elements and coefficient name stored with it against the model's. QGGR7C reads into
 * given dimensions and QGGTRV into a work array; each blanks the list of element names, reads,
 * then hands the reader's results to QGCSE through check_read. QGCSE copies both argument lists
 * and, outside exact mode, keeps only arguments over whole sets of more than one element. It runs
 * its tests in two stages and stops at the first that fires: a stage 1 firing ends in a fatal
 * error, a stage 2 firing in a warning.
 */
#include "engine/statements/check_on_read.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/auxiliary/auxiliary_damage.h"
#include "header_array/real_array_read.h"
#include "services/array_utils.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

namespace {

using i8 = std::int64_t;

constexpr std::string_view kRoomText = "MMRDEL declared in QGSCRS";
// Twelve blanks: the name taken for any position outside a list.
constexpr std::string_view kBlankName = "            ";

// Entry pos (1-based) of a list of names, or nothing when pos lies outside
// 1..limit.
bool name_at(CharArrayRef list, i8 pos, i8 limit, std::string_view& name) {
  // The list's own length also caps the range, so a limit larger than the list never reads past
  // it.
  limit = std::min<i8>(limit, static_cast<i8>(list.count()));
  if (pos < 1 || pos > limit) return false;
  name = list.get(static_cast<std::size_t>(pos));
  return true;
}

// One argument of either side of the comparison.
struct Argument {
  i4 set = 0;               // model: its set
  i4 element = 0;           // model: element number; file: element position
  std::string_view name;    // file: set name (of the first occurrence)
  char code = ' ';          // file: code of the first occurrence
  i8 start = 0;             // file: start of the set's names in the list
  i8 end = 0;               // file: last position of the set's names in the list
};

// The file's side as the array readers return it: room for 7 arguments.
struct FileSide {
  bool aconly = false;
  bool elstor = false;
  i4 acdim = 0;
  Text<12> coefnm;
  CharArray setnam{12, 7};
  // For each argument, the position of the first argument over the same set; QGCSE takes that
  // argument's name, code and start of names.
  std::array<i4, 7> samest{};
  CharArray codes{1, 7};
  std::array<i4, 7> elpos{};
  std::array<i4, 7> elstrt{};
};

// The positions of the list of element names in use: the readers fill it
// from position 1 and the rest stays blank.
i4 names_in_use(CharArrayRef list, i4 room) {
  // Trims blank entries from the end: with room 10 and names in 1 to 6 only, the result is 6. This
  // needs the list blanked before the read.
  i4 n = std::min<i4>(room, static_cast<i4>(list.count()));
  while (n > 0 && len_trim(list.get(static_cast<std::size_t>(n))) == 0) --n;
  return n;
}

void blank_list(CharArrayRef list, i4 room) {
  const i4 n = std::min<i4>(room, static_cast<i4>(list.count()));
  for (i4 i = 1; i <= n; ++i) list(static_cast<std::size_t>(i)).fill(' ');
}

// The check after a labelled read (step 4 of both readers).
void check_read(std::string_view routine, FileSide& f, std::string_view letters, std::string_view header,
                std::string_view coefnm, i4 nm, std::span<const i4> sets, std::span<const i4> elnums, i4 mmnst,
                i4 numst, CharArrayRef stnm, std::span<const i4> ssz, CharArrayRef stelst, std::span<const i4> elad,
                i4 mmel, CharArrayRef stel, i4 mmrdel, CharArrayRef rdstel, Chars err) {
  // QGCSE's result is not passed on; a mismatch reaches the caller only as the error or warning
  // QGCSE leaves in err.
  bool result = true;
  QGCSE(letters, header, coefnm, nm, sets, elnums, mmnst, numst, stnm, ssz, stelst, elad, mmel, stel, f.aconly,
        f.acdim, f.coefnm.view(), f.elstor, f.setnam.ref(), f.samest, f.codes.ref(), f.elpos, f.elstrt,
        names_in_use(rdstel, mmrdel), rdstel, result, err);
  if (err.is_error()) PERET(routine);
}

}  // namespace

void QGGR7C(i4 unit, std::string_view header, std::span<float> dest,
            i4 dim1, i4 dim2, i4 dim3, i4 dim4, i4 dim5, i4 dim6, i4 dim7,
            i4 first1, i4 first2, i4 first3, i4 first4, i4 first5, i4 first6, i4 first7,
            i4 size1, i4 size2, i4 size3, i4 size4, i4 size5, i4 size6, i4 size7,
            i4 report, Chars lname, i4 dwork, std::span<float> work, i4 iwork,
            std::string_view letters, std::string_view coefnm, i4 nm, std::span<const i4> sets,
            std::span<const i4> elnums, i4 mmnst, i4 numst, CharArrayRef stnm, std::span<const i4> ssz,
            CharArrayRef stelst, std::span<const i4> elad, i4 mmel, CharArrayRef stel, i4 mmrdel,
            CharArrayRef rdstel, Chars err) {
  // Letters "nnnn" turn every test off, and the reader is then not asked for the labelling
  // information.
  const bool labelled = letters != "nnnn";
  FileSide f;
  // Blanked before the read so that names_in_use later finds where the reader's names end.
  if (labelled) blank_list(rdstel, mmrdel);
  FGR7CE(unit, header, dest, dim1, dim2, dim3, dim4, dim5, dim6, dim7, first1, first2, first3, first4, first5, first6,
         first7, size1, size2, size3, size4, size5, size6, size7, report != 0, lname, labelled, f.aconly, f.acdim,
         f.coefnm.chars(), f.elstor, 7, f.setnam.ref(), f.samest, f.codes.ref(), f.elpos, f.elstrt, mmrdel,
         kRoomText, rdstel, dwork, work, iwork, err);
  if (err.is_error()) return PERET("QGGR7C");
  // An unlabelled read has nothing to compare.
  if (!labelled) return;
  check_read("QGGR7C", f, letters, header, coefnm, nm, sets, elnums, mmnst, numst, stnm, ssz, stelst, elad, mmel,
             stel, mmrdel, rdstel, err);
}

void QGGTRV(i4 unit, std::string_view header, std::span<float> work, i4 dwork, std::string_view dwname, i4 iwork,
            std::span<i4> dims, i4 mxdim, Chars lname, i4 report,
            std::string_view letters, std::string_view coefnm, i4 nm, std::span<const i4> sets,
            std::span<const i4> elnums, i4 mmnst, i4 numst, CharArrayRef stnm, std::span<const i4> ssz,
            CharArrayRef stelst, std::span<const i4> elad, i4 mmel, CharArrayRef stel, i4 mmrdel,
            CharArrayRef rdstel, Chars err) {
  const bool labelled = letters != "nnnn";
  FileSide f;
  // Same order as QGGR7C: blank, read, then check.
  if (labelled) blank_list(rdstel, mmrdel);
  GRVADE(unit, header, work, dwork, dwname, iwork, dims, mxdim, lname, labelled, f.aconly, f.acdim, f.coefnm.chars(),
         f.elstor, 7, f.setnam.ref(), f.samest, f.codes.ref(), f.elpos, f.elstrt, mmrdel, kRoomText, rdstel,
         report != 0, err);
  if (err.is_error()) return PERET("QGGTRV");
  if (!labelled) return;
  check_read("QGGTRV", f, letters, header, coefnm, nm, sets, elnums, mmnst, numst, stnm, ssz, stelst, elad, mmel,
             stel, mmrdel, rdstel, err);
}

namespace {

// The state of one comparison.
class Comparison {
 public:
  Comparison(std::string_view letters, i4 mmnst, CharArrayRef stnm,
             std::span<const i4> ssz, CharArrayRef stelst, std::span<const i4> elad, i4 mmel, CharArrayRef stel,
             Chars err)
      : mmnst_(mmnst), stnm_(stnm), ssz_(ssz), stelst_(stelst), elad_(elad),
        mmel_(mmel), stel_(stel), err_(err) {
    // Letters: set, element, coefficient, then 'y' for an exact match; a missing letter reads as
    // blank.
    auto letter = [&](std::size_t i) { return i < letters.size() ? letters[i] : ' '; };
    set_ = letter(0);
    element_ = letter(1);
    coefficient_ = letter(2);
    exact_ = letter(3) == 'y';
    // The count of arguments is compared only in exact mode, with the set letter's severity.
    count_ = exact_ ? set_ : 'n';
  }

  char set_ = ' ', element_ = ' ', coefficient_ = ' ', count_ = ' ';
  bool exact_ = false;
  bool unexpected_ = false;  // an unexpected set met under set letter "w"
  std::string_view kind_;

  // Whether a test of this letter fires in the stage.
  static bool fires(char letter, int stage) { return stage == 1 ? letter == 'f' : letter != 'n'; }

  // True only when s indexes every model table, so size, set_name, known and element can use it.
  bool model_set_ok(i4 s) const {
    return s >= 1 && s <= mmnst_ && static_cast<std::size_t>(s) <= ssz_.size() &&
           static_cast<std::size_t>(s) <= stnm_.count() && static_cast<std::size_t>(s) <= stelst_.count() &&
           static_cast<std::size_t>(s) <= elad_.size();
  }
  i4 size(i4 s) const { return ssz_[static_cast<std::size_t>(s - 1)]; }
  std::string_view set_name(i4 s) const { return stnm_.get(static_cast<std::size_t>(s)); }
  // Only the first character of the STELST entry counts.
  bool known(i4 s) const { return stelst_.get(static_cast<std::size_t>(s))[0] == 'k'; }
  // Element j of model set s (blank outside STEL).
  std::string_view element(i4 s, i8 j) const {
    std::string_view n = kBlankName;
    // Position ELAD(s) + j - 1 in STEL, bounded by MMEL; outside that range the blank name stays.
    name_at(stel_, static_cast<i8>(elad_[static_cast<std::size_t>(s - 1)]) + j - 1, mmel_, n);
    return n;
  }

  // Looks a file set name up among the sets in use: its number, or 0.
  i4 lookup(std::string_view name, i4 numst) {
    bool found = false;
    i4 pos = 0;
    // Searches names 1 to the smallest of numst, MMNST and STNM's length; the caller checks err
    // after each lookup.
    const i4 n = std::min<i4>(numst, std::min<i4>(mmnst_, static_cast<i4>(stnm_.count())));
    GICFD(name, mmnst_, stnm_, 1, n, found, pos, err_);
    return found ? pos : 0;
  }

  // Stage 1 writes the test's message; either stage records the kind.
  bool fire(int stage, std::string_view kind, std::string_view p1, std::string_view p2, std::string_view t1,
            std::string_view t2, i4 i1, i4 i2) {
    // The kind feeds the closing fatal or warning message; stage 2 writes no message of its own.
    kind_ = kind;
    if (stage == 1) KLTO2(p1, p2, t1, t2, i1, i2, err_);
    return true;
  }

  i4 mmnst_;
  CharArrayRef stnm_;
  std::span<const i4> ssz_;
  CharArrayRef stelst_;
  std::span<const i4> elad_;
  i4 mmel_;
  CharArrayRef stel_;
  Chars err_;
};

}  // namespace

void QGCSE(std::string_view letters, std::string_view header, std::string_view coefnm, i4 nm,
           std::span<const i4> sets, std::span<const i4> elnums, i4 mmnst, i4 numst, CharArrayRef stnm,
           std::span<const i4> ssz, CharArrayRef stelst, std::span<const i4> elad, i4 mmel, CharArrayRef stel,
           bool aconly, i4 nf, std::string_view fcoefnm, bool elstor, CharArrayRef fsetnam,
           std::span<const i4> samest, CharArrayRef codes, std::span<const i4> felpos,
           std::span<const i4> elstrt, i4 nrdel, CharArrayRef rdstel, bool& result, Chars err) {
  // Stays true unless a test fires or an unexpected set ends the check.
  result = true;
  Comparison c(letters, mmnst, stnm, ssz, stelst, elad, mmel, stel, err);

  // Private copies of both argument lists.
  std::vector<Argument> model;
  // Argument counts are clamped to the lists given: counts beyond them are cut, and negative ones
  // read as 0.
  nm = std::clamp<i4>(nm, 0, static_cast<i4>(std::min(sets.size(), elnums.size())));
  for (i4 i = 0; i < nm; ++i) {
    Argument a;
    a.set = sets[static_cast<std::size_t>(i)];
    a.element = elnums[static_cast<std::size_t>(i)];
    // A bad model set number is reported through fault_in_statement before any comparison.
    if (!c.model_set_ok(a.set)) return fault_in_statement("QGCSE", "E-Unexpected set number", err);
    model.push_back(a);
  }
  const std::size_t fmax = std::min({fsetnam.count(), codes.count(), samest.size(), felpos.size(), elstrt.size()});
  nf = std::clamp<i4>(nf, 0, static_cast<i4>(fmax));
  std::vector<Argument> file;
  std::vector<i8> starts;
  for (i4 i = 1; i <= nf; ++i) {
    i4 first = samest[static_cast<std::size_t>(i - 1)];
    // A repeated set points back to its first argument; a pointer outside 1 to i is taken as the
    // argument itself.
    if (first < 1 || first > i) first = i;
    Argument a;
    a.name = fsetnam.get(static_cast<std::size_t>(first));
    a.code = codes.get(static_cast<std::size_t>(first))[0];
    a.start = elstrt[static_cast<std::size_t>(first - 1)];
    a.element = felpos[static_cast<std::size_t>(i - 1)];
    // Only arguments whose names start within the list take part in computing the ends.
    if (a.start >= 1) starts.push_back(a.start);
    file.push_back(a);
  }
  // Each set's names end where the next argument's names begin (the list is
  // filled in argument order), the last at the end of the list.
  std::sort(starts.begin(), starts.end());
  for (auto& a : file) {
    const auto next = std::upper_bound(starts.begin(), starts.end(), a.start);
    // E.g. starts 1, 4 and 9 with nrdel 12: the set starting at 1 ends at 3, the one at 4 ends at
    // 8, and the one at 9 ends at 12. Repeated sets share a start, and upper_bound skips equal
    // starts.
    a.end = next == starts.end() ? nrdel : *next - 1;
  }

  // The fatal close: names the kind of mismatch and the header, then replaces err with the fatal
  // error.
  auto fatal_ending = [&] {
    KLTO2("(%t information mismatch reading", " from header '%t')", c.kind_, header, 0, 0, err);
    if (err.is_error()) return PERET("QGCSE");
    KLTO(" To turn off check-on-read, see KLD-3 section 4.4.", err);
    if (err.is_error()) return PERET("QGCSE");
    err = "E:Check-on-read fatal error";
    PERETM("QGCSE", err);
  };

  // Outside exact mode, arguments at single elements and over sets of at most one element are
  // dropped from both sides, so the remaining arguments pair up in order.
  if (!c.exact_) {
    std::vector<Argument> kept;
    for (const auto& a : model)
      if (a.element == 0 && c.size(a.set) > 1) kept.push_back(a);
    model.swap(kept);
    kept.clear();
    for (auto a : file) {
      if (a.element != 0) continue;
      // A file set not found among the model's sets is always dropped. Letter 'f' ends the check
      // fatally at once, 'w' leaves a warning for stage 2, and other letters ignore it.
      const i4 s = c.lookup(a.name, numst);
      if (err.is_error()) return PERET("QGCSE");
      if (s > 0) {
        if (c.model_set_ok(s) && c.size(s) > 1) kept.push_back(a);
      } else if (c.set_ == 'f') {
        KLTO1(R"(\n \%\% Unexpected set '%t' on the file.)", a.name, 0, err);
        if (err.is_error()) return PERET("QGCSE");
        result = false;
        c.kind_ = "Set";
        return fatal_ending();
      } else if (c.set_ == 'w') {
        c.unexpected_ = true;
      }
    }
    file.swap(kept);
  }
  const i4 nmr = static_cast<i4>(model.size());
  const i4 nfr = static_cast<i4>(file.size());
  // Argument counts, sets and elements are compared only when both reader flags aconly and elstor
  // are set; the coefficient name needs aconly alone.
  const bool labelled = aconly && elstor;

  int fired = 0;
  // Stage 1 fires only tests whose letter is 'f', stage 2 any letter but 'n'. Stage 2 runs only
  // when stage 1 found nothing, so a 'w' test can only warn. E.g. set letter 'w' and a wrong set
  // name: nothing in stage 1, a warning in stage 2.
  for (int stage = 1; stage <= 2 && fired == 0; ++stage) {
    // Records the firing stage; returns true on an error as well, so the loops stop.
    auto done = [&](bool f) {
      if (f) fired = stage;
      return f || err.is_error();
    };
    // (a) the number of arguments
    if (c.count_ != 'n' && labelled && nmr != nfr && Comparison::fires(c.count_, stage)) {
      done(c.fire(stage, "Number of arguments", R"(\n\%\% Number of arguments on file is %i, expected %i.)", R"(\x)",
                  "", "", nfr, nmr));
      // A count mismatch leaves the stage loop with fired set, before any set is compared.
      break;
    }
    // (b) sets and elements
    if (labelled && (c.set_ != 'n' || c.element_ != 'n')) {
      // An unexpected set met under letter 'w' becomes the stage 2 warning before any pairwise
      // test.
      if (stage == 2 && c.unexpected_) {
        c.kind_ = "Set";
        fired = stage;
        break;
      }
      // Only as many pairs as the shorter side holds are compared; extra arguments on either side
      // are not compared here.
      const i4 n = std::min(nmr, nfr);
      bool stop = false;
      for (i4 i = 1; i <= n && !stop; ++i) {
        const Argument& m = model[static_cast<std::size_t>(i - 1)];
        const Argument& f = file[static_cast<std::size_t>(i - 1)];
        const bool equal = text_eq_any_case(f.name, c.set_name(m.set));
        std::string_view fel = kBlankName;
        // The file element's name at its position within its set's names, blank when beyond the
        // set's end.
        const bool fel_in = name_at(rdstel, f.start + f.element - 1, f.end, fel);
        // Tests each pair in order: the set name; then the element name, when both sides name
        // elements of a known set; then, in exact mode, an element on one side against a whole set
        // on the other. The mixed cases fire in stage 1 when the set or element letter is 'f',
        // else in stage 2.
        if (!equal && Comparison::fires(c.set_, stage)) {
          stop = done(c.fire(stage, "Set", R"(\n\%\% Set at argument %i on file is '%t' but)", R"( expected '%t'.)",
                             f.name, c.set_name(m.set), i, 0));
        } else if (m.element > 0 && f.element > 0 && equal && c.known(m.set) && f.code == 'k' &&
                   (!fel_in || !text_eq_any_case(fel, c.element(m.set, m.element))) &&
                   Comparison::fires(c.element_, stage)) {
          stop = done(c.fire(stage, "Element", R"(\n\%\% Element at argument %i on file is '%t' but)",
                             R"(\n  expected '%t'.)", fel, c.element(m.set, m.element), i, 0));
        } else if (c.exact_ && m.element > 0 && f.element == 0 && c.known(m.set) &&
                   (stage == 2 || c.set_ == 'f' || c.element_ == 'f')) {
          stop = done(c.fire(stage, "Set/Element", R"(\n\%\% Found set '%t' at argument %i on file but)",
                             R"(\n  expected element '%t'.)", f.name, c.element(m.set, m.element), i, 0));
        } else if (c.exact_ && m.element == 0 && f.element > 0 && f.code == 'k' &&
                   (stage == 2 || c.set_ == 'f' || c.element_ == 'f')) {
          stop = done(c.fire(stage, "Set/Element", R"(\n\%\% Found element '%t' at argument %i on file but)",
                             R"(\n  expected set '%t'.)", fel, c.set_name(m.set), i, 0));
        }
      }
      if (err.is_error()) return PERET("QGCSE");
      if (fired) break;
      // Compares each pair's whole element list, model element j against file name start + j - 1.
      // E.g. a model set of 3 elements whose file names end after 2 meets a blank third name and
      // mismatches.
      if (c.element_ != 'n') {
        for (i4 i = 1; i <= n && !fired; ++i) {
          const Argument& m = model[static_cast<std::size_t>(i - 1)];
          const Argument& f = file[static_cast<std::size_t>(i - 1)];
          if (!text_eq_any_case(f.name, c.set_name(m.set)) || !c.known(m.set) || f.code != 'k') continue;
          for (i4 j = 1; j <= c.size(m.set); ++j) {
            std::string_view fel = kBlankName;
            const bool in = name_at(rdstel, f.start + j - 1, f.end, fel);
            if (in && text_eq_any_case(fel, c.element(m.set, j))) continue;
            if (Comparison::fires(c.element_, stage)) {
              c.fire(stage, "Element", R"(\n\%\% Element number %i in set at argument %i on file)",
                     R"(\n  is '%t' but expected '%t'.)", fel, c.element(m.set, j), j, i);
              if (stage == 1 && !err.is_error()) KLTO1("(Set is '%t'.)", c.set_name(m.set), 0, err);
              fired = stage;
            }
            // Only the first mismatching element of a pair is examined; when its letter does not
            // fire in this stage, the next pair is tried.
            break;
          }
          if (err.is_error()) return PERET("QGCSE");
        }
        if (fired) break;
      }
    }
    // (c) the coefficient name
    if (c.coefficient_ != 'n' && aconly && !text_eq_any_case(coefnm, fcoefnm) &&
        Comparison::fires(c.coefficient_, stage)) {
      // A coefficient name mismatch leaves the stage loop, as the count test does.
      done(c.fire(stage, "Coefficient", R"(\n\%\% Coefficient name on file is '%t' but)", R"( expected '%t'.)",
                  fcoefnm, coefnm, 0, 0));
      break;
    }
  }
  if (err.is_error()) return PERET("QGCSE");
  if (fired == 0) return;
  result = false;
  // A stage 1 firing ends with the fatal error; a stage 2 firing writes the warning, leaves the
  // warning text in err and passes it to KLWRN.
  if (fired == 1) return fatal_ending();
  KLTO2(R"((\%\%WARNING. %t info mismatch reading)", " from header '%t')", c.kind_, header, 0, 0, err);
  if (err.is_error()) return PERET("QGCSE");
  err = "W-Check-on-read warning (see KLD-3, section 4.4)";
  i4 one = 1;
  KLWRN("in", one);
}

}  // namespace kel
