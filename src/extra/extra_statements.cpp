/*
 * Counts and translates the Command file's extra statements, those whose first word is one of six
 * keywords. QGCEXS walks the stored statements once, counting each kind by its first word and, for
 * "xset", scanning on for the subsets its expression implies. QGPEAC builds a Translation, which
 * gets a unit and begins the files through QGPEBG, hands each keyword's statement to its driver
 * with one shared StatementSource and table capacities cut to the caller's columns, then ends the
 * files with QGPEND. Any failure adds the trace, deletes an open information file and stops the
 * run.
 */
#include "extra/extra_statements.h"

#include <algorithm>
#include <array>

#include "extra/lexer/parser_blocks.h"
#include "extra/lexer/statement_source.h"
#include "extra/translate/extra_statement_files.h"
#include "extra/translate/set_driver.h"
#include "extra/translate/statement_drivers.h"
#include "extra/translate/write_driver.h"
#include "services/command_statements.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/file_closing.h"
#include "services/message_formatter.h"
#include "services/unit_table.h"

namespace kel {

namespace {

// The order matters: statement() maps an index here to its driver: 0 file, 1 set, 2 subset, 3 and
// 4 write or display, 5 transfer.
constexpr std::array<std::string_view, 6> kKeywords = {"xfile", "xset", "xsubset", "xwrite", "xdisplay",
                                                        "xtransfer"};
constexpr i4 kIndexNames = 100;  // MMNIN: index names of all xwrite and xdisplay statements

// Whether word begins with the lower-case key, case ignored.
bool begins_with(std::string_view word, std::string_view key) {
  // The key must already be lower case, since only word's characters are folded; "UNION2" begins
  // with "union", "uni" does not, being shorter.
  if (word.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (to_lower(word[i]) != key[i]) return false;
  return true;
}

// The subsets an "xset" statement implies: the first word after the keyword
// that decides (a "-" anywhere: a difference; "union" or "intersect": both
// operands), none when ";" comes first.
bool implied_subsets(i4 n, i4 from, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmbeg,
                     std::span<const i4> cmend, i4& count, Chars err) {
  count = 0;
  Text<512> word;
  // Words are taken from position from until the first deciding one; a word holding '-' gives 1,
  // "UnionAll" gives 2 (case and trailing text ignored), and ";" before either gives 0.
  for (i4 p = from;;) {
    i4 next = 0;
    CMGNWC(word, n, p, next, 0, mmcmch, cmch, mmcm, cmbeg, cmend, err);
    // A word-reading fault ends the scan with count left at 0.
    if (err.is_error()) return false;
    const std::string_view w = trimmed(word.view());
    if (w.find('-') != std::string_view::npos) {
      count = 1;
      return true;
    }
    if (begins_with(w, "union") || begins_with(w, "intersect")) {
      count = 2;
      return true;
    }
    if (w == ";") return true;
    p = next;
  }
}


// The translation of the extra statements: the parser's blocks set, both
// files opened, each statement handed to its driver, the files ended.
class Translation {
 public:
  // a_ is kept by reference, so the counts and tables the drivers change are the caller's own.
  Translation(const QgpeacArgs& a, Chars err) : a_(a), err_(err) {}

  void run() {
    if (!begin()) return;
    // The loop end is the smaller of numcm and both spans' sizes, so cmbeg[n-1] and cmend[n-1] are
    // always inside the spans.
    const i4 last = std::min<i4>(a_.numcm, static_cast<i4>(std::min(a_.cmbeg.size(), a_.cmend.size())));
    // Statements are numbered from 1; the first statement() returning false ends the run, having
    // already cleaned up through failed().
    for (i4 n = 1; n <= last; ++n)
      if (!statement(n)) return;
    // Reached only when every statement was handled; a failing end still deletes the information
    // file.
    QGPEND(a_.exsun, a_.exsact, UNITS1.INFUN, infopen_, err_);
    if (err_.is_error()) failed();
  }

 private:
  // Converts a count or 1-based index to size_t for span subscripts; callers subtract 1
  // themselves.
  static std::size_t at(i4 i) { return static_cast<std::size_t>(i); }

  bool begin() {
    // The information file's unit is obtained before anything else; QGPEBG, QGPEND and failed()
    // all use it.
    KLUNIT("new", UNITS1.INFUN, err_);
    if (err_.is_error()) return failed();
    // Parser blocks are set once per translation: the element file's unit, no index names, ONEEL
    // cleared and the DXL1, PFLGL and QBSDL3 switches; PFLGL.SEMCHK true makes the lexer fault on
    // characters outside words and symbols.
    UNITS1.ELUN = a_.el2un;
    UNITS1.TKUN = 0;
    nin_ = 0;
    ONEEL.reset();
    DXL1.word1 = true;
    DXL1.word2 = false;
    PFLGL.SEMCHK = true;
    PFLGL.NOERRS = true;
    QBSDL3.strict = false;
    // QGPEBG receives infopen_, which failed() later checks to decide whether the information file
    // must be deleted.
    QGPEBG(a_.exsun, a_.exsopen, UNITS1.INFUN, infopen_, err_);
    if (err_.is_error()) return failed();
    return true;
  }

  // The trace, and the information file deleted when it is open; false.
  bool failed(bool traced = false) {
    // traced is true only from refused(), which has already traced through PERETM.
    if (!traced) PERET(kName);
    if (infopen_) {
      // The partly written information file is deleted, and the flag cleared so a second failure
      // does not close it again.
      CLSEQ(UNITS1.INFUN, "delete", err_);
      infopen_ = false;
    }
    return false;
  }

  // Statement n: passed over unless an extra statement; false when the
  // translation stops.
  bool statement(i4 n) {
    // A negative start marks a statement passed over, here and in QGCEXS alike.
    const i4 start = a_.cmbeg[at(n) - 1];
    if (start < 0) return true;
    Text<512> first;
    i4 next = 0;
    // The first word, read from position 1, decides whether this is an extra statement at all.
    CMGNWC(first, n, 1, next, 0, a_.mmcmch, a_.cmch, a_.mmcm, a_.cmbeg, a_.cmend, err_);
    if (err_.is_error()) return failed();
    const std::string_view keyword = first.view();
    // The matched iterator's offset from the array's start later picks the driver.
    const auto known = std::find_if(kKeywords.begin(), kKeywords.end(),
                                    [&](std::string_view k) { return text_eq(keyword, k); });
    if (known == kKeywords.end()) return true;
    // Refusal comes only after a keyword is recognised, so ordinary statements pass even when
    // xsallow is false.
    if (!a_.xsallow) return refused();

    i4 length = 0;
    QBSLL(keyword, length, err_);
    if (err_.is_error()) return failed();
    // QBSGNC advances RDCPOS before each read, so setting it to start plus the keyword's length
    // lets the drivers' lexer carry on past the keyword.
    QBSDI.RDCPOS = start + length;
    // NSSBFI receives the subset count as it stood before this statement.
    NSSBFI.NSSBFI = a_.numss;
    // numig grows before the check, so the check asks whether the new entry fits; with rooms_.ig
    // 20 and numig already 20, the 21st statement fails.
    ++a_.numig;
    if (!room(a_.numig, rooms_.ig, "MMNIG")) return false;
    QBSDL.STMTOK = true;
    // One source for every driver: the Command file store, statement n and its end cmend[n-1],
    // which the lexer takes as its read limit.
    const StatementSource src{a_.mmcm, a_.cmbeg, a_.cmend, n, a_.mmcmch, a_.cmch, a_.cmend[at(n) - 1], a_.extras};
    // ig is 1-based like numig; igtype takes it directly while ncsrig is indexed ig-1.
    const std::size_t ig = at(a_.numig);
    switch (known - kKeywords.begin()) {
      case 0:
        a_.igtype(ig) = "fl";
        // Each table check asks for one entry more than the current count, the entry the driver is
        // about to add.
        if (!room(a_.numfl + 1, rooms_.fl, "MMNFL")) return false;
        QGPEFL({.mmnfl = rooms_.fl, .numfl = a_.numfl, .flsm = a_.flsm, .fltyp = a_.fltyp, .flfm = a_.flfm,
                .fltoo = a_.fltoo, .flspsp = a_.flspsp, .fllnam = a_.fllnam, .flanam = a_.flanam,
                .flstat = a_.flstat, .fludst = a_.fludst, .src = src},
               err_);
        // File and subset statements record that they need no coefficients; the set and write
        // drivers receive ncsrig themselves.
        a_.ncsrig[ig - 1] = 0;
        break;
      case 1:
        a_.igtype(ig) = "st";
        if (!room(a_.numst + 1, rooms_.st, "MMNST")) return false;
        set_driver(src);
        break;
      case 2:
        a_.igtype(ig) = "ss";
        if (!room(a_.numss + 1, rooms_.ss, "MMNSS")) return false;
        QGPESS({.exsun = a_.exsun, .mmnfl = rooms_.fl, .numfl = a_.numfl, .fllnam = a_.fllnam, .fltyp = a_.fltyp,
                .flfm = a_.flfm, .mmnss = rooms_.ss, .numss = a_.numss, .ssltsn = a_.ssltsn, .ssbgsn = a_.ssbgsn,
                .ssmpst = a_.ssmpst, .ssenfn = a_.ssenfn, .ssenhd = a_.ssenhd, .mmnst = rooms_.st,
                .numst = a_.numst, .stnm = a_.stnm, .elad = a_.elad, .szub = a_.szub, .stelst = a_.stelst,
                .sttp = a_.sttp, .stiscn = a_.stiscn, .stiecn = a_.stiecn, .stisin = a_.stisin,
                .stiein = a_.stiein, .stistm = a_.stistm, .exsact = a_.exsact, .src = src},
               err_);
        a_.ncsrig[ig - 1] = 0;
        break;
      case 3:
      case 4:
        // Offset 3 is "xwrite", which gets "wr"; "xdisplay" gets "ds", the kind write_driver
        // stores in igtype.
        write_driver(known == kKeywords.begin() + 3 ? "wr" : "ds", src);
        break;
      default:
        // Only "xtransfer", the sixth keyword, reaches here.
        transfer_driver(src);
        break;
    }
    // A driver's fault arrives through err_ and ends the translation here.
    if (err_.is_error()) return failed();
    return true;
  }

  // An extra statement in a model translated without them.
  bool refused() {
    // If writing either message line fails, that error is traced instead of the refusal.
    KLTO(R"(\n Cannot have "extra" statements here.)", err_);
    if (!err_.is_error())
      KLTO1("\\n (These can only be allowed if you rerun QUELT\\n%s",
            "  without selecting option NXS at the Code stage.)", 0, err_);
    if (err_.is_error()) return failed();
    // err_ is set only after the messages, so PERETM traces the refusal text and failed(true)
    // skips a second PERET.
    err_ = "E-Extra statements not allowed";
    PERETM(kName, err_);
    return failed(true);
  }

  // INCPAR: room for need entries in a table whose capacity is room.
  bool room(i4 need, i4 room, std::string_view name) {
    // INCPAR sets err_ when need exceeds room; the table name is for its message.
    INCPAR(need, room, name, err_);
    return err_.is_error() ? failed() : true;
  }

  void set_driver(const StatementSource& src) {
    // The element names reach QGPEST through work(), one entry (mmel 1), along with the subset,
    // file, coefficient and variable tables.
    QGPEST({.exsun = a_.exsun, .exsact = a_.exsact, .mmnig = rooms_.ig, .numig = a_.numig, .igtype = a_.igtype,
            .ncsrig = a_.ncsrig, .mmnst = rooms_.st, .numst = a_.numst, .stnm = a_.stnm, .elad = a_.elad,
            .szub = a_.szub, .stelst = a_.stelst, .stlb = a_.stlb, .sttp = a_.sttp, .stelhd = a_.stelhd,
            .stelfn = a_.stelfn, .stiscn = a_.stiscn, .stiecn = a_.stiecn, .stisin = a_.stisin,
            .stiein = a_.stiein, .stistm = a_.stistm, .mmel = 1, .neluse = a_.neluse,
            .stel = work(), .mmnss = rooms_.ss, .numss = a_.numss,
            .ssltsn = a_.ssltsn, .ssbgsn = a_.ssbgsn, .ssmpst = a_.ssmpst, .mmnfl = rooms_.fl, .numfl = a_.numfl,
            .fllnam = a_.fllnam, .fltyp = a_.fltyp, .flfm = a_.flfm, .mmncs = a_.mmncs, .numcs = a_.numcs,
            .csnm = a_.csnm, .cnin = a_.cnin, .cstp = a_.cstp, .csas = a_.csas, .notpar = a_.notpar,
            .csow = a_.csow, .mmnvr = a_.mmnvr, .numvr = a_.numvr, .vrnm = a_.vrnm, .csrig = a_.csrig,
            .dcsrig = rooms_.rig, .numrig = a_.numrig, .src = src},
           err_);
  }

  void write_driver(std::string_view kind, const StatementSource& src);
  // Wraps work_'s characters as the CharArrayRef the drivers take for element names.
  CharArrayRef work() { return CharArrayRef(work_.data(), work_.size(), 1); }
  void transfer_driver(const StatementSource& src);

  // Each table's capacity, never beyond the columns the caller gives.
  struct Rooms {
    i4 ig, fl, st, ss, wr, tr, rig;
  };
  // The capacity is the declared one unless a column is shorter; each size is capped at 2^30 so
  // the cast to i4 cannot wrap. Example: declared 50, columns of 40 and 60 give 40.
  static i4 least(i4 declared, std::initializer_list<std::size_t> sizes) {
    i4 r = declared;
    for (const std::size_t s : sizes) r = std::min<i4>(r, static_cast<i4>(std::min<std::size_t>(s, 1u << 30)));
    return r;
  }
  Rooms rooms() const {
    const auto& a = a_;
    // Every column of a table counts, so no driver index reaches past a span's end; ssmpst has one
    // entry more than the subset table, hence size-1, and an empty ssmpst gives 0.
    return {least(a.mmnig, {a.igtype.count(), a.ncsrig.size()}),
            least(a.mmnfl, {a.flsm.size(), a.fltyp.count(), a.flfm.count(), a.fltoo.count(), a.flspsp.count(),
                            a.fllnam.count(), a.flanam.count(), a.flstat.count(), a.flrls.size(), a.fludst.count()}),
            least(a.mmnst, {a.stnm.count(), a.elad.size(), a.szub.size(), a.stelst.count(), a.stlb.count(),
                            a.sttp.count(), a.stelhd.count(), a.stiscn.size(), a.stiecn.size(), a.stisin.size(),
                            a.stiein.size(), a.stistm.count(), a.stelfn.size()}),
            least(a.mmnss, {a.ssltsn.size(), a.ssbgsn.size(), a.ssenfn.size(), a.ssenhd.count(),
                            a.ssmpst.empty() ? 0 : a.ssmpst.size() - 1}),
            least(a.mmnwr, {a.wrfln.size(), a.wrhd.count()}),
            least(a.mmntr, {a.trhd.count(), a.trfln1.size(), a.trfln2.size()}),
            least(a.dcsrig, {a.csrig.size()})};
  }

  static constexpr std::string_view kName = "QGPEAC";
  const QgpeacArgs& a_;
  Chars err_;
  // Computed during construction from a_, which is declared, and so initialised, before rooms_;
  // the capacities stay fixed for the whole translation.
  const Rooms rooms_ = rooms();
  bool infopen_ = false;
  Text<12> work_;                          // the element-name buffer (the scratch file holds the names)
  // With nin_ it is shared by every write and display statement of the run, up to kIndexNames
  // entries; begin() sets nin_ to 0.
  CharArray innames_{12, kIndexNames};     // the index names, kept across statements
  i4 nin_ = 0;
};

void Translation::write_driver(std::string_view kind, const StatementSource& src) {
  // The kind is stored at the entry statement() has just added, before QGPE3T runs.
  a_.igtype(at(a_.numig)) = kind;
  const CoefficientTable cs{a_.mmncs, a_.numcs, a_.csnm, a_.cnin, a_.csstrt, a_.cstn, a_.cstp, a_.csas,
                            a_.csmd,  a_.csmc,  a_.csow, a_.cspos};
  const SetTables sets{rooms_.st,  a_.numst,  a_.stnm,   a_.stelst, a_.sttp,   a_.stlb,   a_.stistm,
                       a_.stelhd,  a_.elad,   a_.szub,   a_.stelfn, a_.stiscn, a_.stiecn, a_.stisin,
                       a_.stiein,  rooms_.ss, a_.numss,  a_.ssltsn, a_.ssbgsn, a_.ssenfn, a_.ssenhd,
                       a_.el2un,   1,         work(),    a_.neluse, rooms_.ig, a_.numig,  a_.igtype};
  // Caller code "dx" and kind tell QGPE3T what it translates; it receives the bundled coefficient
  // and set tables, the index names and the write, display and transfer counts.
  QGPE3T({.caller = "dx", .kind = kind, .exsun = a_.exsun, .cs = cs, .mmnvr = a_.mmnvr, .numvr = a_.numvr,
          .vrnm = a_.vrnm, .mmnfl = rooms_.fl, .numfl = a_.numfl, .fllnam = a_.fllnam, .fltyp = a_.fltyp,
          .flfm = a_.flfm, .fltoo = a_.fltoo, .flspsp = a_.flspsp, .flrls = a_.flrls, .sets = sets,
          .ssmpst = a_.ssmpst, .mmnin = kIndexNames, .nin = nin_, .innames = innames_.ref(), .mmnwr = rooms_.wr,
          .numwr = a_.numwr, .wrfln = a_.wrfln, .wrhd = a_.wrhd, .numds = a_.numds, .mmntr = rooms_.tr,
          .numtr = a_.numtr, .trhd = a_.trhd, .trfln1 = a_.trfln1, .trfln2 = a_.trfln2, .exsact = a_.exsact,
          .src = src, .ncsrig = a_.ncsrig, .dcsrig = rooms_.rig, .csrig = a_.csrig, .numrig = a_.numrig},
         err_);
}

void Translation::transfer_driver(const StatementSource& src) {
  // The read table's declared capacity mmnrd is passed uncut, as Rooms has no entry for it.
  QGPETR({.exsun = a_.exsun, .mmntr = rooms_.tr, .numtr = a_.numtr, .trhd = a_.trhd, .trfln1 = a_.trfln1,
          .trfln2 = a_.trfln2, .mmnfl = rooms_.fl, .numfl = a_.numfl, .fllnam = a_.fllnam, .fltyp = a_.fltyp,
          .flfm = a_.flfm, .fludst = a_.fludst, .mmnwr = rooms_.wr, .numwr = a_.numwr, .wrhd = a_.wrhd,
          .wrfln = a_.wrfln, .mmnrd = a_.mmnrd, .numrd = a_.numrd, .rdhd = a_.rdhd, .rdfln = a_.rdfln,
          .exsact = a_.exsact, .src = src},
         err_);
}

}  // namespace

void QGCEXS(bool usecmf, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmbeg,
            std::span<const i4> cmend, i4 numcm, i4& nexfl, i4& nexst, i4& nexss, i4& nexwr, i4& nexds, i4& nexig,
            i4& nextr, i4 limit, std::span<const bool> debug, Chars err) {
  // All seven counts start at 0, so with usecmf false every count stays 0.
  nexfl = nexst = nexss = nexwr = nexds = nexig = nextr = 0;
  if (!usecmf) return;
  // The same bound as Translation::run keeps the cmbeg and cmend subscripts in range.
  const i4 last = std::min<i4>(numcm, static_cast<i4>(std::min(cmbeg.size(), cmend.size())));
  for (i4 n = 1; n <= last; ++n) {
    if (cmbeg[static_cast<std::size_t>(n - 1)] < 0) continue;
    Text<128> first;
    i4 next = 0;
    // next is where an "xset" scan resumes, just past the first word.
    CMGNWC(first, n, 1, next, 0, mmcmch, cmch, mmcm, cmbeg, cmend, err);
    if (err.is_error()) return PERET("QGCEXS");
    const std::string_view w = first.view();
    if (text_eq(w, "xfile")) {
      ++nexfl;
    } else if (text_eq(w, "xsubset")) {
      ++nexss;
    } else if (text_eq(w, "xwrite")) {
      ++nexwr;
    } else if (text_eq(w, "xdisplay")) {
      ++nexds;
    } else if (text_eq(w, "xtransfer")) {
      ++nextr;
    } else if (text_eq(w, "xset")) {
      ++nexst;
      // Example: "xset c = a - b ;" adds one set and one subset, while a union expression adds two
      // subsets.
      i4 implied = 0;
      if (!implied_subsets(n, next, mmcmch, cmch, mmcm, cmbeg, cmend, implied, err)) return PERET("QGCEXS");
      nexss += implied;
    }
  }
  // nexig includes implied subsets too, since nexss already counts them.
  nexig = nexfl + nexst + nexss + nexwr + nexds + nextr;
  // Debug switch 81 is debug[80]; a limit below 81 or a shorter array means nothing is printed.
  if (limit < 81 || debug.size() < 81 || !debug[80]) return;
  // Each print runs only while no earlier one failed, so a failure gives one trace.
  KLTO2(" NEXFL=%i, NEXIG=%i", "\\x", " ", " ", nexfl, nexig, err);
  if (!err.is_error()) KLTO2(" NEXST=%i, NEXSS=%i", "\\x", " ", " ", nexst, nexss, err);
  if (!err.is_error()) KLTO2(" NEXWR=%i, NEXDS=%i", "\\x", " ", " ", nexwr, nexds, err);
  if (!err.is_error()) KLTO1(" NEXTR=%i", " ", nextr, err);
  if (err.is_error()) PERET("QGCEXS");
}

void QGPEAC(const QgpeacArgs& a, Chars err) {
  // A temporary Translation per call, so its unit, flags and index names start fresh each time.
  Translation(a, err).run();
}

}  // namespace kel
