// The write branches of QGSCRS: the long name of a Header Array write, the
// comment lines and text order of text writes, and the values of real and
// integer coefficients, set mappings and sets to their writers.
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/blocks/dxinc4.h"
#include "engine/output/gams_output.h"
#include "engine/output/set_elements.h"
#include "engine/statements/part_copies.h"
#include "engine/statements/statement_outlets.h"
#include "engine/statements/statement_work.h"
#include "engine/work_arrays.h"
#include "header_array/char_arrays.h"
#include "header_array/matrix_write.h"
#include "header_array/real_array_blocks.h"
#include "header_array/real_array_write.h"
#include "platform/memory.h"
#include "run/blocks/cd9077.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/line_output.h"
#include "services/message_formatter.h"
#include "text_files/comment_lines.h"
#include "text_files/entry_labels.h"
#include "text_files/set_mappings.h"

namespace kel {

namespace {

constexpr std::string_view kName = "QGSCRS";

// Tells whether err holds an error, adding this routine's name to the error trace when it does, so
// each caller can stop with one test.
bool failed(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

bool is(std::string_view text, std::string_view letter) { return text_eq(text, letter); }

// Entry i (1-based) of a table, or nothing outside it.
template <class T>
const T* entry(std::span<T> table, i4 i) {
  // i counts from 1; zero, negatives or an index past the end give null instead of reading outside
  // the span.
  return i >= 1 && static_cast<std::size_t>(i) <= table.size() ? &table[static_cast<std::size_t>(i - 1)] : nullptr;
}
std::string_view text_entry(CharArrayRef table, i4 i) {
  // The same 1-based rule for text tables; outside the table an empty view is returned, which the
  // trims and len_trim tests below treat as blank.
  return i >= 1 && static_cast<std::size_t>(i) <= table.count() ? table.get(static_cast<std::size_t>(i)) : "";
}

// "Mapping MAP from REG(3) to COM(5)": the pieces after "Mapping " share 62
// characters, each cut to the room left.
bool mapping_long_name(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  const i4 dom = s.map.domain, ran = s.map.range;
  const i4* dsize = entry(a.SSZ, dom);
  const i4* rsize = entry(a.SSZ, ran);
  // Both set numbers must index SSZ; otherwise the mapping sets are an internal error and no long
  // name is set.
  if (dsize == nullptr || rsize == nullptr) {
    frame_internal_error("E-Unexpected mapping sets", err);
    return false;
  }
  Text<12> dd, rd;
  i4 dn = 0, rn = 0;
  // Each set's size becomes the digits shown in brackets, with dn and rn holding their counts; the
  // second call runs only when the first succeeded.
  KLPITC(*dsize, dd, dn, err);
  if (!err.is_error()) KLPITC(*rsize, rd, rn, err);
  if (failed(err)) return false;
  const std::string_view pieces[] = {trimmed(s.map.name.view()), " from ", trimmed(text_entry(a.STNM, dom)), "(",
                                     dd.view().substr(0, static_cast<std::size_t>(dn)), ") to ",
                                     trimmed(text_entry(a.STNM, ran)), "(",
                                     rd.view().substr(0, static_cast<std::size_t>(rn)), ")"};
  std::string name = "Mapping ";
  // The 62 characters are shared by all pieces after the 8-character prefix, so the name is at
  // most 70 long; once room reaches 0, take is 0 and every later piece is dropped.
  std::size_t room = 62;
  for (std::string_view p : pieces) {
    const std::size_t take = std::min(room, p.size());
    name.append(p.substr(0, take));
    room -= take;
  }
  s.lname = name;
  return true;
}

// Per argument the code a read records for it: the part's set, or minus the
// fixed element's position; 0 beyond N.
std::array<i4, 7> argument_codes(const StatementInHand& s) {
  // Codes at index N and beyond stay 0, so all seven compare even when there are fewer arguments;
  // e.g. argset {2,5} with elnum {0,3} gives {2,-3,0,0,0,0,0}.
  std::array<i4, 7> codes{};
  for (std::size_t k = 0; k < 7; ++k)
    if (static_cast<i4>(k) < s.n()) codes[k] = s.elnum[k] == 0 ? s.argset[k] : -s.elnum[k];
  return codes;
}

// The long name of an earlier read of the same coefficient and part from a
// Header Array file.
bool long_name_of_read(const QgscrsArgs& a, StatementInHand& s) {
  const std::array<i4, 7> codes = argument_codes(s);
  i4 readno = 0;
  // Only groups before this statement are searched, and no more than IGTP holds.
  const i4 last = std::min<i4>(s.number - 1, static_cast<i4>(a.IGTP.count()));
  for (i4 g = 1; g <= last; ++g) {
    if (!is(a.IGTP.get(static_cast<std::size_t>(g)), "rd")) continue;
    // Reads are numbered in the order of their "rd" groups, so r is this group's row in the read
    // tables; the count advances even for reads skipped below.
    const i4 r = ++readno;
    const i4* file = entry(a.RDFLN, r);
    const i4* coef = entry(a.RDCSNO, r);
    // A read qualifies only when its file is known and of form "h", its RDIN is "y", it read the
    // same coefficient, and r lies within MMNRD so its RDAG column exists.
    if (file == nullptr || coef == nullptr || *file <= 0 || !is(text_entry(a.RDIN, r), "y") ||
        !is(text_entry(a.FLFM, *file), "h") || *coef != s.d.CSNO || r > a.MMNRD)
      continue;
    bool same = true;
    for (std::size_t k = 0; k < 7 && same; ++k) {
      // RDAG holds MMNRD rows per argument, read index fastest: argument k of read r stands at
      // k*MMNRD + r-1.
      const std::size_t at = k * static_cast<std::size_t>(a.MMNRD) + static_cast<std::size_t>(r - 1);
      same = at < a.RDAG.size() && a.RDAG[at] == codes[k];
    }
    const std::string_view found = text_entry(a.RDLNM, r);
    // A matching read whose long name is blank does not end the search, so a later match can still
    // supply a name.
    if (same && len_trim(found) > 0) {
      s.lname = found;
      return true;
    }
  }
  return false;
}

// The name of the coefficient with the label of its arguments and its own label.
bool generated_long_name(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  // The trimmed coefficient name, then the first len characters of the argument label KLSES2
  // builds with ":" as separator, then a blank and the trimmed CSLB entry when it is not empty.
  std::string name(trimmed(s.d.name.view()));
  if (s.n() > 0) {
    std::string label(kEntryLabelRoom, ' ');
    i4 len = 0;
    const auto& b = s.argset;
    const auto& x = s.elnum;
    KLSES2(s.n(), ":", b[0], b[1], b[2], b[3], b[4], b[5], b[6], x[0], x[1], x[2], x[3], x[4], x[5], x[6], a.MMNST,
           a.STNM, a.STELST, a.ELAD, a.MMEL, a.STEL, Chars(label), len, err);
    if (failed(err)) return false;
    name.append(label, 0, static_cast<std::size_t>(len));
  }
  const std::string_view cslb = trimmed(text_entry(a.CSLB, s.d.CSNO));
  if (!cslb.empty()) {
    name.push_back(' ');
    name.append(cslb);
  }
  s.lname = name;
  return true;
}

// The first entry of a memory (none when it has none).
template <class T>
std::span<const T> first_entry(std::span<T> memory) {
  // Gives a one-entry view, or an empty one, so that the memory of the other type goes to QGWRIG
  // only as its first entry.
  return memory.first(std::min<std::size_t>(1, memory.size()));
}

// A whole coefficient to a GAMS file: every entry over the full argument
// sets, without their SET statements first.
void gams_write(const QgscrsArgs& a, const StatementInHand& s, std::string_view dattp, std::span<const float> rvals,
                std::span<const i4> ivals, Chars err) {
  Text<1> setdn("n");
  QgwrigArgs g;
  g.unit = s.unit;
  g.DATTP = dattp;
  g.N = s.n();
  g.dims = s.extent;
  g.RVAL = rvals;
  g.IVAL = ivals;
  g.name = s.d.name.view();
  g.sets = coefficient_sets(s);
  g.MMNST = a.MMNST;
  g.STNM = a.STNM;
  g.SSZ = a.SSZ;
  g.STELST = a.STELST;
  g.ELAD = a.ELAD;
  g.MMEL = a.MMEL;
  g.STEL = a.STEL;
  g.report = a.ECHO1;
  // Sets are not written before the values; the SETDN table holds the single entry "n", matching
  // MMNST2 = 1.
  g.sets_first = false;
  g.MMNST2 = 1;
  g.SETDN = CharArrayRef(setdn.chars().data(), 1, 1);
  g.index_list = true;
  g.label = " ";
  QGWRIG(g, err);
  // The result is only added to the trace; err carries the error back to the caller.
  failed(err);
}

// A real coefficient or its part.
void write_real(const QgscrsArgs& a, StatementInHand& s, i4 recl, Chars err) {
  const std::span<float> values = real_values(a, s, err);
  // An error from real_values returns at once, without another trace entry.
  if (err.is_error()) return;
  if (values.empty()) return frame_internal_error("E-CSPOS out of range", err);
  // ACTP "S" marks a part through subsets; QGTRSS first gathers its values into the real work
  // array.
  const bool part = is(s.d.ACTP.view(), "S");
  const auto& c = s.count;
  std::span<float> work = KLRWK.rwork();
  if (part) {
    QGTRSS("f", KLRWK.DRWORK, "DWA", work, c[0], c[1], c[2], c[3], c[4], c[5], c[6], s.extent[0], s.extent[1],
           s.extent[2], s.extent[3], s.extent[4], s.extent[5], s.extent[6], values, s.start[0], s.start[1], s.start[2],
           s.start[3], s.start[4], s.start[5], s.start[6], a.DSSMP, a.SSMP, s.nssmap, kMaxChain, s.maplist, a.MMNSS,
           a.SSIOS, err);
    if (failed(err)) return;
  }
  // For text files, a part goes through real_text_transfer; a whole coefficient with CSNO not
  // positive writes nothing more; GAMS form "g" goes to gams_write with the whole values.
  if (s.form == 't') {
    if (part) {
      float scratch[1] = {0.0f};
      real_text_transfer(a, s, "w", true, scratch, s.argset, recl, err);
      return;
    }
    if (s.d.CSNO <= 0) return;
    if (is(s.d.form.view(), "g")) return gams_write(a, s, "r", values, first_entry(DXINC4.icmem()), err);
    real_text_transfer(a, s, "w", false, values, coefficient_sets(s), recl, err);
    return;
  }
  // The set information: per argument its set, its letter and where its
  // names (or its one element's name) stand in STEL. The record keeps an
  // argument fixed at one element as its number within the set, and the
  // name stored for it is that element's.
  CharArray setnam(12, 7), letters(1, 7), onenames(12, 7);
  std::array<i4, 7> namepos{};
  i4 fixed = 0;
  for (i4 k = 1; k <= s.n(); ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    const i4 b = s.argset[at];
    const i4* elad = entry(a.ELAD, b);
    setnam(at + 1) = text_entry(a.STNM, b);
    letters(at + 1) = s.elnum[at] == 0 ? text_entry(a.STELST, b) : "e";
    // namepos is where the set's names start in STEL, moved on to the fixed element for a fixed
    // argument; e.g. ELAD 20 and elnum 3 give 22.
    namepos[at] = (elad == nullptr ? 0 : *elad) + (s.elnum[at] == 0 ? 0 : s.elnum[at] - 1);
    if (s.elnum[at] == 0) continue;
    // Only fixed arguments have their position checked, because only they read STEL here.
    if (namepos[at] < 1 || namepos[at] > a.MMEL || static_cast<std::size_t>(namepos[at]) > a.STEL.count())
      return frame_internal_error("E-Unexpected ELAD", err);
    // onenames is filled in the order of the fixed arguments, not by argument position.
    onenames(static_cast<std::size_t>(++fixed)) = a.STEL.get(static_cast<std::size_t>(namepos[at]));
  }
  Text<12> coef(s.d.name.view());
  RealArrayPart p{values, {}, {}, {}};
  for (std::size_t k = 0; k < 7; ++k) {
    // A part's array is the compact work array, so its dimensions are the counts (at least 1)
    // starting at 1; a whole coefficient keeps its memory extent and start.
    p.dim[k] = part ? std::max(1, c[k]) : s.extent[k];
    p.first[k] = part ? 1 : s.start[k];
    p.size[k] = c[k];
  }
  // For a part the work array replaces the memory values, since QGTRSS put the part there.
  if (part) p.array = work;
  RealArrayLabels lb;
  lb.aconly = true;
  lb.acdim = s.n();
  lb.coefnm = coef.view();
  lb.elstor = true;
  lb.ddset = 7;
  lb.setnam = setnam;
  lb.stelst = letters;
  lb.elad = s.elnum;
  lb.elstrt = namepos;
  lb.dimel = a.MMEL;
  lb.elnam = a.STEL;
  lb.eltrd_given = true;
  lb.eltrd = onenames;
  write_real_array(a.WRUN, s.header.view(), p, true, lb, s.lname.view(), a.MMRECL, a.ECHO1, err);
  failed(err);
}

// A set mapping written as the names of the range set's elements.
void write_mapping_names(const QgscrsArgs& a, const StatementInHand& s, std::span<const i4> values, Chars err) {
  const i4 dom = s.map.domain, ran = s.map.range;
  const i4* dsize = entry(a.SSZ, dom);
  const i4* rsize = entry(a.SSZ, ran);
  const i4* relad = entry(a.ELAD, ran);
  const i4* delad = entry(a.ELAD, dom);
  // delad may be null: it only serves to name the domain element in an error message.
  if (dsize == nullptr || rsize == nullptr || relad == nullptr) return frame_internal_error("E-Unexpected mapping sets", err);
  // A negative domain size writes no names.
  const i4 n = std::max(0, *dsize);
  if (static_cast<std::size_t>(n) > values.size()) return frame_internal_error("E-CSPOS out of range", err);
  std::vector<char> store;
  // At least one 12-character string is allocated, so an empty domain still has a store; a nonzero
  // status is reported through KLAERR.
  const i4 st = rt::try_resize(store, static_cast<std::size_t>(std::max(1, n)) * 12, ' ');
  if (st != 0) {
    KLAERR(st, err);
    PERETM(kName, err);
    return;
  }
  CharArrayRef strings(store.data(), 12, static_cast<std::size_t>(std::max(1, n)));
  for (i4 j = 1; j <= n; ++j) {
    const i4 v = values[static_cast<std::size_t>(j - 1)];
    // v is the range element's number, so its name stands at ELAD(range)+v-1 in STEL; e.g. ELAD 40
    // and v 2 give 41.
    const i4 at = *relad + v - 1;
    // A value out of range stops the write; the error names the domain element by its STEL name
    // when that set's STELST is "k", otherwise by its number j.
    if (v < 1 || v > *rsize || at < 1 || at > a.MMEL || static_cast<std::size_t>(at) > a.STEL.count()) {
      std::string element = std::to_string(j);
      if (delad != nullptr && is(text_entry(a.STELST, dom), "k")) element = trimmed(text_entry(a.STEL, *delad + j - 1));
      return mapping_value_out_of_range(kName, s.map.name.view(), element, v, *rsize, err);
    }
    strings(static_cast<std::size_t>(j)) = a.STEL.get(static_cast<std::size_t>(at));
  }
  PUTCV(a.WRUN, s.header.view(), strings, std::max(1, n), 1, n, 12, s.lname.view(), err);
  rt::release(store);
  failed(err);
}

// An integer coefficient, its part, or a set mapping.
void write_integer(const QgscrsArgs& a, StatementInHand& s, i4 recl, Chars err) {
  // The coefficient's span within ICMEM at pos with its extent; an empty span means the position
  // does not fit.
  const std::span<i4> values = place_of(DXINC4.icmem(), s.pos, s.extent);
  if (values.empty()) return frame_internal_error("E-CSPOS out of range", err);
  // A mapping to a text file is written by WRMPTX from the whole of ICMEM at offset pos-1, before
  // any part handling.
  if (s.mapping && s.form == 't') {
    WRMPTX(s.map.letter.view(), s.unit, s.map.name.view(), static_cast<i4>(DXINC4.icmem().size()), DXINC4.icmem(),
           s.pos - 1, s.map.domain, s.map.range, a.MMNST, a.SSZ, a.STNM, a.ELAD, a.MMEL, a.STEL, err);
    failed(err);
    return;
  }
  // Mapping letter "c" writes the names of range elements instead of their numbers.
  if (s.mapping && is(s.map.letter.view(), "c")) return write_mapping_names(a, s, values, err);
  const bool part = is(s.d.ACTP.view(), "S");
  const auto& c = s.count;
  std::span<i4> work = KLIWK.iwork();
  if (part) {
    // Integer parts use only the first two arguments' counts, extents, starts and subset-map
    // counts.
    QGTISS("f", KLIWK.DIWORK, "DIWA", work, c[0], c[1], s.extent[0], s.extent[1], values, s.start[0], s.start[1],
           a.DSSMP, a.SSMP, std::span<const i4>(s.nssmap).first(2), kMaxChain, s.maplist, a.MMNSS, a.SSIOS, err);
    if (failed(err)) return;
  }
  if (s.form == 't') {
    if (part) {
      integer_text_transfer(a, s, "w", true, work, recl, err);
      return;
    }
    if (s.d.CSNO <= 0) return;
    if (is(s.d.form.view(), "g")) return gams_write(a, s, "i", first_entry(DXINC4.rcmem()), values, err);
    integer_text_transfer(a, s, "w", false, values, recl, err);
    return;
  }
  // For Header Array output, a part goes from the work array with its counts as dimensions (at
  // least 1); a whole coefficient goes from memory with its extent and start.
  if (part)
    PUTIM(a.WRUN, s.header.view(), work, std::max(1, c[0]), std::max(1, c[1]), c[0], c[1], s.lname.view(), err);
  else
    PUTIS(a.WRUN, s.header.view(), values, s.extent[0], s.extent[1], s.start[0], s.start[1], c[0], c[1],
          s.lname.view(), err);
  failed(err);
}

}  // namespace

std::span<float> real_values(const QgscrsArgs& a, const StatementInHand& s, Chars err) {
  // In update mode with letter "y", values come from RCOW when ALTUPD is set, otherwise from UCMEM
  // at upos.
  if (s.d.upmode && is(s.d.upletter.view(), "y")) return a.ALTUPD ? a.RCOW : place_of(a.UCMEM, s.upos, s.extent);
  // Coefficients held in memory come straight from real memory; the others are read from the CWKUN
  // file into RCOW.
  if (!s.d.notmem) return place_of(real_memory(a), s.pos, s.extent);
  std::int64_t values = 1;
  // The total is the product of the extents, with negatives counting as 0; dims clips it to i4 for
  // the message INCPAR gives.
  for (i4 e : s.extent) values = rt::size_product(values, std::max(e, 0));
  const i4 dims = static_cast<i4>(std::min<std::int64_t>(values, std::numeric_limits<i4>::max()));
  // When RCOW is too small, a "qg" caller gets an internal error; any other caller goes to INCPAR
  // with the needed count, DRCOW and its name.
  if (values > a.DRCOW) {
    if (is(a.caller, "qg")) {
      frame_internal_error("E-DRCOW error", err);
    } else {
      INCPAR(dims, a.DRCOW, "DRCOW", err);
      PERET(kName);
    }
    return {};
  }
  const auto& e = s.extent;
  const auto& y = s.size;
  // R7RDC fills RCOW starting at 1 in every argument, with s.size given per argument, so the
  // values start at RCOW's first entry.
  R7RDC(a.CWKUN, s.pos, e[0], e[1], e[2], e[3], e[4], e[5], e[6], a.RCOW, 1, 1, 1, 1, 1, 1, 1, y[0], y[1], y[2], y[3],
        y[4], y[5], y[6], err);
  if (failed(err)) return {};
  return place_of(a.RCOW, 1, s.extent);
}

void write_long_name(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  // In update mode only Header Array writes outside pass "f" get a name: the read's long name, or
  // the CSLB label when that is blank and CSNO is positive.
  if (s.d.upmode) {
    if (s.form != 'h' || is(s.d.pass.view(), "f")) return;
    s.lname = text_entry(a.RDLNM, s.d.READNO);
    if (s.lname.blank() && s.d.CSNO > 0) s.lname = text_entry(a.CSLB, s.d.CSNO);
    return;
  }
  // Otherwise a name is made only for a Header Array write of a coefficient (CSNO positive) that
  // was given no long name.
  if (s.form != 'h' || s.d.CSNO <= 0 || !s.nolname) return;
  if (s.mapping) {
    mapping_long_name(a, s, err);
    return;
  }
  if (s.n() > 7) return frame_internal_error("E - MMIND problem", err);
  // The order of preference is an earlier read's name, then for ACTP "s" the coefficient's label,
  // then a generated name.
  if (long_name_of_read(a, s)) return;
  const std::string_view cslb = text_entry(a.CSLB, s.d.CSNO);
  if (is(s.d.ACTP.view(), "s") && len_trim(cslb) > 0) {
    s.lname = cslb;
    return;
  }
  generated_long_name(a, s, err);
}

namespace {

// The values to their writer by the coefficient's type.
void write_values(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  const std::string_view cstp = s.d.CSTP.view();
  // A GAMS file takes a whole coefficient or a part fixed at elements; a part
  // through subsets would send text-file lines into it.
  if (s.form == 't' && is(s.d.form.view(), "g") && is(s.d.ACTP.view(), "S"))
    return frame_internal_error("E-Unexpected ACTP", err);
  // recl stays 0 unless the logical file has a record length in FLRLS.
  i4 recl = 0;
  if (s.form == 't') {
    if (!is(s.d.form.view(), "g")) {
      // Text writes other than GAMS get a heading: a coefficient through QGHWCT, a set (negative
      // CSNO) a comment line naming it; CSNO 0 gets no heading.
      if (s.d.CSNO > 0) {
        QGHWCT(s.unit, s.d.name.view(), s.n(), s.count, s.argset, s.elnum, a.MMNST, a.STNM, a.STELST, a.ELAD, a.MMEL,
               a.STEL, err);
        if (failed(err)) return;
      } else if (s.d.CSNO < 0) {
        KLTOG("u", s.unit, R"(\n! Elements of the set '%t')", R"(\n! -------------------------\n)", R"(\x)",
              s.d.name.view(), "", "", 0, 0, 0.0f, 0.0f, err);
        if (failed(err)) return;
      }
    }
    const i4* r = entry(a.FLRLS, s.lfno);
    if (s.lfno > 0 && r != nullptr) recl = *r;
    // A write with lfno -1 outside update mode takes the order TXOOTM.
    if (s.lfno == -1 && !s.d.upmode) s.d.order = a.TXOOTM;
  }
  if (is(cstp, "r")) return write_real(a, s, recl, err);
  if (is(cstp, "i")) return write_integer(a, s, recl, err);
  if (is(cstp, "S")) {
    if (s.form != 'h' || s.d.CSNO >= 0) return frame_internal_error("E-Problem when CSTP=S", err);
    // CSTP "S" is for Header Array only, with a negative CSNO as the set number; when CD9077.newer
    // is set, 0 is passed in place of the set.
    QGWASE(s.d.form.view(), a.WRUN, CD9077.newer ? 0 : -s.d.CSNO, a.MMNST, a.NUMST, a.STNM, a.SSZ, a.STELST, a.ELAD,
           a.STLB, a.STELHD, a.MMEL, a.STEL, err);
    failed(err);
    return;
  }
  // A CSTP other than "r", "i", "S" or "s" falls through and writes nothing.
  if (is(cstp, "s")) {
    if (s.d.CSNO >= 0) return frame_internal_error("E-Unexpected when CSTP=s", err);
    if (s.form == 'h' && s.nolname) {
      const i4 set = -s.d.CSNO;
      std::string name = "Set ";
      // The set's trimmed name, cut to 66 characters, then a blank and its STLB label untrimmed.
      name.append(trimmed(text_entry(a.STNM, set)).substr(0, 66));
      name.push_back(' ');
      name.append(text_entry(a.STLB, set));
      s.lname = name;
    }
    // Header Array sets go to WRUN, text ones to the statement's unit.
    QGWSE(s.d.form.view(), s.form == 'h' ? a.WRUN : s.unit, -s.d.CSNO, a.MMNST, a.STNM, a.SSZ, a.STELST, a.ELAD,
          a.MMEL, a.STEL, s.header.view(), s.lname.view(), err);
    failed(err);
    return;
  }
}

}  // namespace

void write_statement(const QgscrsArgs& a, StatementInHand& s, Chars err) {
  write_values(a, s, err);
  // The terminal output is written only after the values were written without error.
  if (err.is_error()) return;
  // Values sent to the terminal are written out now: standard output that
  // cannot take them ends the run with an error instead of losing them.
  if (s.form == 't' && s.unit == 0) {
    terminal_lines_out(err);
    failed(err);
  }
}

}  // namespace kel
