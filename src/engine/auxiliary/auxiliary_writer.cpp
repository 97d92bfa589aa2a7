/*
 * Writes a model description's two Auxiliary files through one unit in turn. The statement file
 * (.ziz) holds a head of counts and flags, every set's element names, and a record group for each
 * statement that has records. The table file (.vuv) is a list of named Header Array arrays, built
 * in memory by table_arrays and written by write_table_arrays. Both files take their counts and
 * positions from the same helpers (positions, element_positions, map_starts and statement_table),
 * so they agree on where each coefficient, element name and subset map sits.
 */
#include "engine/auxiliary/auxiliary_writer.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "header_array/char_arrays.h"
#include "header_array/matrix_write.h"
#include "platform/files.h"
#include "platform/status.h"
#include "services/run_state.h"

namespace kel {

namespace {

i4 count(std::size_t n) { return static_cast<i4>(n); }

// Translator's positions of the coefficients: running totals of the products
// of the maximum sizes of their sets.
std::vector<i4> positions(const ModelDescription& m) {
  std::vector<i4> pos;
  i4 total = 0;
  for (const auto& c : m.coefficients) {
    // Each coefficient starts one past the total before it. A coefficient with no sets has a
    // product of 1 and takes one place. Example: A over sets of maxsize 3 and 4, then scalar B,
    // gives positions 1 and 13 and a total of 13.
    pos.push_back(total + 1);
    i4 prod = 1;
    for (i4 s : c.sets) prod *= m.sets[s - 1].maxsize;
    total += prod;
  }
  return pos;
}

// Element-name positions of the listed sets, end to end from 1; 0 for the others.
std::vector<i4> element_positions(const ModelDescription& m, i4& total) {
  std::vector<i4> elad;
  total = 0;
  for (const auto& s : m.sets) {
    // Only listed sets take room. Example: listed (maxsize 5), read, listed (maxsize 3) gives 1,
    // 0, 6 and a total of 8. statement_file_head records that total as the element names in use.
    elad.push_back(s.how == "listed" ? total + 1 : 0);
    if (s.how == "listed") total += s.maxsize;
  }
  return elad;
}

// Subset-map starts: the maps end to end from 1, each with room for its small
// set at its largest; one entry more marks the end.
std::vector<i4> map_starts(const ModelDescription& m) {
  std::vector<i4> ssms;
  i4 start = 1;
  for (const auto& s : m.subsets) {
    // Example: small sets of maxsizes 4 and 2 give 1, 5 and the end mark 7, and the head records
    // back() - 1 = 6 entries. With no subsets the result is just {1}.
    ssms.push_back(start);
    start += m.sets[s.small - 1].maxsize;
  }
  ssms.push_back(start);
  return ssms;
}

// Where a set's elements come from, as the set record and the set table say:
// "f" listed, "r" read, "U" union, "C" complement.
std::string element_letter(const ModelSet& s) {
  if (s.how == "listed") return "f";
  if (s.how == "read") return "r";
  // Any way of building a set other than listed, read or union gets "C".
  return s.how == "union" ? "U" : "C";
}

// The logical file of a read or write and its form: Header Array, text
// (row order, blank separator) or GAMS.
void file_and_form(const ModelDescription& m, i4 file, const std::string& header, DescriptionRecord& d) {
  if (file < 1) return;  // a display: no file
  const ModelFile& f = m.files[static_cast<std::size_t>(file - 1)];
  d.lfno = file;
  d.form = f.gams ? "g" : "h";
  // A text file overrides the "g"/"h" letter whatever its gams flag, and only a text file sets
  // order and separator.
  if (f.text) {
    d.form = "t";
    d.order = "row";
    d.separator = " ";
  }
  d.header = header;
  d.upheader = header;
}

DescriptionRecord description(const ModelDescription& m, i4 csno, i4 file, const std::string& header) {
  const auto& c = m.coefficients[csno - 1];
  DescriptionRecord d;
  d.ACTP = "s";
  d.CSNO = csno;
  d.N = count(c.sets.size());
  for (std::size_t k = 0; k < c.sets.size(); ++k) d.sets[k] = c.sets[k];
  file_and_form(m, file, header, d);
  d.CSTP = "r";
  d.CSPOS = positions(m)[csno - 1];
  d.name = c.name;
  return d;
}

// The number a write records for what it writes: its coefficient, minus the
// set whose elements it writes, or minus the number of sets for all sets.
i4 written_number(const ModelDescription& m, const ModelWrite& w) {
  // Example: with five sets, a write of all sets gives -5 and a write of set 2's elements gives
  // -2. A coefficient write gives its coefficient's number, so a negative value marks a set write.
  if (w.all_sets) return -count(m.sets.size());
  return w.set > 0 ? -w.set : w.coefficient;
}

DescriptionRecord write_description(const ModelDescription& m, const ModelWrite& w) {
  // The set writes get no sets, position or ACTP. They carry only the negative number, the file
  // fields and a type letter: "S" for all sets, or "s" with the one set's name.
  if (w.coefficient > 0) return description(m, w.coefficient, w.file, w.header);
  DescriptionRecord d;
  d.CSNO = written_number(m, w);
  file_and_form(m, w.file, w.header, d);
  d.CSTP = w.all_sets ? "S" : "s";
  if (!w.all_sets) d.name = m.sets[static_cast<std::size_t>(w.set - 1)].name;
  return d;
}

SetRecord set_record(const ModelDescription& m, i4 k) {
  const auto& s = m.sets[k - 1];
  SetRecord r;
  r.number = k;
  r.name = s.name;
  r.maxsize = s.maxsize;
  r.type = "n";
  r.ELST = element_letter(s);
  if (s.how == "listed") {
    r.SZST = "f";
  } else if (s.how == "read") {
    r.SZST = "e";
    r.LFNO = s.file;
    r.header = s.header;
  } else {
    // Built sets name their two operand sets and carry the same code in ISCN and IECN: -110 for a
    // union, -100 otherwise.
    r.SZST = "e";
    r.first = s.operand1;
    r.last = s.operand2;
    r.ISCN = r.IECN = s.how == "union" ? -110 : -100;
  }
  derive_set_construction(r);
  return r;
}

// One statement's group (none for statements without records).
std::vector<StatementRecord> group_of(const ModelDescription& m, const ModelStatement& st, i4 number) {
  // Only st, ss, rd, wr and ds statements give records. Each group starts with a kind record
  // numbered 0 for sets and subsets, and with the statement's 1-based position for reads, writes
  // and displays.
  if (st.kind == "st") return {KindRecord{"st", 0}, set_record(m, st.index)};
  if (st.kind == "ss") {
    const auto& x = m.subsets[st.index - 1];
    SubsetRecord r;
    r.SSNO = st.index;
    r.small = x.small;
    r.big = x.big;
    r.SSTP = x.numbers ? "n" : "e";
    r.lfno = x.file;
    r.header = x.header;
    r.small_name = m.sets[x.small - 1].name;
    r.big_name = m.sets[x.big - 1].name;
    return {KindRecord{"ss", 0}, r};
  }
  if (st.kind == "rd") {
    const auto& x = m.reads[st.index - 1];
    DescriptionRecord d = description(m, x.coefficient, x.file, x.header);
    // READNO numbers the read within m.reads, not within the statements.
    d.pass = "y";
    d.READNO = st.index;
    return {KindRecord{"rd", number}, d};
  }
  if (st.kind == "wr") {
    const auto& x = m.writes[st.index - 1];
    DescriptionRecord d = write_description(m, x);
    // Example: a long name longer than kLongNameLength is cut to that length, and lnlen tells how
    // many characters the long-name record carries.
    d.lnlen = count(std::min<std::size_t>(x.long_name.size(), kLongNameLength));
    return {KindRecord{"wr", number}, d, LongNameRecord{x.long_name.substr(0, static_cast<std::size_t>(d.lnlen))}};
  }
  if (st.kind == "ds") {
    const auto& x = m.displays[st.index - 1];
    // File 0 leaves every file field unset, since a display goes to no file.
    DescriptionRecord d = description(m, x.coefficient, 0, "");
    d.text = x.text;
    return {KindRecord{"ds", number}, d};
  }
  return {};
}

}  // namespace

StatementTable statement_table(const ModelDescription& m) {
  StatementTable t;
  for (const auto& st : m.statements) {
    // Entries per statement: one for a read, write or display, the formula's whole list for fm,
    // and none otherwise. Example: rd of coefficient 3, a write of all five sets, then st gives
    // IGTP rd, wr, st; NCSR 1, 1, 0; and CSRI 3, -5.
    std::vector<i4> e;
    if (st.kind == "rd") e.push_back(m.reads[st.index - 1].coefficient);
    else if (st.kind == "wr") e.push_back(written_number(m, m.writes[st.index - 1]));
    else if (st.kind == "ds") e.push_back(m.displays[st.index - 1].coefficient);
    else if (st.kind == "fm") e = m.formulas[st.index - 1].coefficients;
    t.igtp.push_back(st.kind);
    t.ncsr.push_back(count(e.size()));
    t.csri.insert(t.csri.end(), e.begin(), e.end());
  }
  return t;
}

StatementFileHead statement_file_head(const ModelDescription& m) {
  const StatementTable t = statement_table(m);
  i4 nel = 0;
  element_positions(m, nel);
  i4 ncstn = 0;
  // ncstn is the total of argument sets over all coefficients, the length of CSTN in the table
  // file.
  for (const auto& c : m.coefficients) ncstn += count(c.sets.size());

  StatementFileHead h;
  h.benf.rec1[0] = map_starts(m).back() - 1;  // subset-map entries in use
  h.benf.rec1[1] = nel;                        // element names in use
  // The statement count and the number of coefficient entries, which are the lengths of IGTP and
  // CSRI.
  h.benf.rec3 = {count(m.statements.size()), count(t.csri.size()), 0};
  auto& b = h.bpnf;
  b.rec1[0] = !m.displays.empty();  // displays to be done
  b.rec1[7] = !m.writes.empty();    // writes to be done
  b.rec1[16] = true;                // extra statements allowed
  b.rec2 = {count(m.coefficients.size()), 0, 0, count(m.files.size()), count(m.sets.size()),
            count(m.subsets.size()), count(m.reads.size()), count(m.writes.size()), count(m.displays.size()),
            0, 0, ncstn, 0, 0, 0};
  b.rec3 = {0, count(m.displays.size()), count(m.writes.size()), 0, 0};
  b.info = m.info;
  b.stamp = m.stamp;
  return h;
}

i4 write_statement_head(const StatementFileHead& h, i4 u) {
  // put keeps the first status that is not kOk but lets every later write run, so a failure midway
  // still returns its own status after the rest are tried.
  i4 s = rt::kOk;
  auto put = [&](i4 status) { s = s != rt::kOk ? s : status; };
  put(write_section_header(u, "XSVN"));
  put(write_int_record(u, std::array<i4, 1>{h.version}));
  put(write_section_header(u, "BENF"));
  put(write_int_record(u, h.benf.rec1));
  put(write_int_record(u, h.benf.rec2));
  put(write_int_record(u, h.benf.rec3));
  put(write_section_header(u, "DXEN"));
  put(write_int_record(u, h.dxen));
  put(write_section_header(u, "BPNF"));
  put(write_logical_record(u, h.bpnf.rec1));
  put(write_int_record(u, h.bpnf.rec2));
  put(write_int_record(u, h.bpnf.rec3));
  put(write_text_record(u, h.bpnf.info.view()));
  put(write_text_record(u, h.bpnf.stamp.view()));
  return s;
}

std::vector<StatementGroup> statement_groups(const ModelDescription& m) {
  std::vector<StatementGroup> groups;
  for (std::size_t k = 0; k < m.statements.size(); ++k) {
    // The number is k + 1 even when earlier statements gave no group, so rd, wr and ds groups
    // carry their position in IGTP, not their place among the groups.
    StatementGroup g{group_of(m, m.statements[k], count(k + 1))};
    if (!g.records.empty()) groups.push_back(std::move(g));
  }
  return groups;
}

i4 write_statement_group(const StatementGroup& g, i4 u) {
  i4 s = rt::kOk;
  for (const StatementRecord& r : g.records) {
    // std::visit picks the writer for the record's alternative; an alternative not named in the
    // chain is written as a long-name record from its text.
    const i4 status = std::visit(
        [u](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, KindRecord>) return write_kind_record(u, x);
          else if constexpr (std::is_same_v<T, SetRecord>) return write_set_record(u, x);
          else if constexpr (std::is_same_v<T, SubsetRecord>) return write_subset_record(u, x);
          else if constexpr (std::is_same_v<T, DescriptionRecord>) return write_description_record(u, x);
          else return write_long_name_record(u, x.text);
        },
        r);
    s = s != rt::kOk ? s : status;
  }
  return s;
}

i4 write_statement_file(const StatementFileHead& head, const ModelDescription& m,
                        const std::vector<StatementGroup>& groups, i4 u) {
  i4 s = write_statement_head(head, u);
  auto put = [&](i4 status) { s = s != rt::kOk ? s : status; };
  // After the head comes BFE, with every set's elements in set order as 12-character text records,
  // then BCBC, with the groups in statement order.
  put(write_section_header(u, "BFE "));
  for (const auto& set : m.sets)
    for (const auto& e : set.elements) put(write_text_record(u, Text<12>(e).view()));
  put(write_section_header(u, "BCBC"));
  for (const StatementGroup& g : groups) put(write_statement_group(g, u));
  return s;
}

i4 write_statement_file(const ModelDescription& m, i4 u) {
  // Head and groups come from the same description, so the head's counts match what follows.
  return write_statement_file(statement_file_head(m), m, statement_groups(m), u);
}

namespace {

// The arrays of the table file as they are built.
class Arrays {
 public:
  // Strings of one length; an empty list is an array of no strings.
  void strings(std::string header, std::vector<std::string> v, i4 len, std::string lname) {
    TableArray a;
    a.header = std::move(header);
    a.long_name = std::move(lname);
    a.length = len;
    a.texts = std::move(v);
    list.push_back(std::move(a));
  }
  void letters(std::string header, std::size_t n, const std::string& letter, std::string lname) {
    // n copies of one letter as strings of length 1; CSOW, for example, has one "n" for each
    // coefficient.
    strings(std::move(header), std::vector<std::string>(n, letter), 1, std::move(lname));
  }
  // An nrows x ncols integer matrix, first index fastest.
  void ints(std::string header, std::vector<i4> v, i4 nrows, i4 ncols, std::string lname) {
    TableArray a;
    a.header = std::move(header);
    a.long_name = std::move(lname);
    a.strings = false;
    a.rows = nrows;
    a.cols = ncols;
    a.ints = std::move(v);
    list.push_back(std::move(a));
  }
  void column(std::string header, std::vector<i4> v, std::string lname) {
    // A column is an n x 1 matrix, so an empty vector makes a 0 x 1 array.
    const i4 n = count(v.size());
    ints(std::move(header), std::move(v), n, 1, std::move(lname));
  }
  std::vector<TableArray> list;
};

template <class T, class F>
auto each(const std::vector<T>& list, F f) {
  // decltype does not call f, so an empty list gives an empty vector without touching front().
  std::vector<decltype(f(list.front()))> out;
  for (const auto& x : list) out.push_back(f(x));
  return out;
}

// How much of each coefficient the model assigns: "s" for one that formulas
// fill in parts, "a" for the others.
std::vector<std::string> assigned(const ModelDescription& m) {
  std::vector<std::string> csas(m.coefficients.size(), "a");
  for (const auto& f : m.formulas) {
    i4 fills = 0;
    // Counts the formulas whose first coefficient is this one's, which needs every formula to list
    // at least one. Example: two formulas on coefficient 3 set CSAS entry 3 to "s"; one formula or
    // none leaves "a".
    for (const auto& g : m.formulas) fills += g.coefficients.front() == f.coefficients.front();
    if (fills > 1) csas[f.coefficients.front() - 1] = "s";
  }
  return csas;
}

}  // namespace

std::vector<TableArray> table_arrays(const ModelDescription& m) {
  const StatementTable t = statement_table(m);
  const std::size_t ncs = m.coefficients.size(), nst = m.sets.size();
  const std::size_t nfl = m.files.size(), nrd = m.reads.size();
  const std::vector<i4> zeros(ncs, 0);
  i4 nel = 0;
  Arrays w;

  // The arrays are written in this order, one per header: coefficients, sets, subsets, files,
  // reads, transfers and writes.
  w.strings("DTXT", {m.stamp}, 40, "Creation stamp of the Auxiliary files");
  w.strings("90CD", {"y"}, 1, "Code generation of the Auxiliary files");
  w.strings("IGTP", t.igtp, 2, "Kind of each statement");
  w.column("NCSR", t.ncsr, "Number of coefficient entries of each statement");
  w.column("CSRI", t.csri, "Coefficient entries of the statements");
  w.strings("CSNM", each(m.coefficients, [](auto& c) { return c.name; }), 12, "Coefficient names");
  w.column("CNIN", each(m.coefficients, [](auto& c) { return count(c.sets.size()); }), "Arguments of each coefficient");
  std::vector<i4> cstn;
  for (const auto& c : m.coefficients) cstn.insert(cstn.end(), c.sets.begin(), c.sets.end());
  w.column("CSTN", cstn, "Argument sets of the coefficients");
  w.letters("CSOW", ncs, "n", "Coefficients kept out of the value files");
  w.letters("CSTP", ncs, "r", "Coefficient types");
  w.column("CSPS", positions(m), "Coefficient positions");
  w.strings("CSAS", assigned(m), 1, "How much of each coefficient the model assigns");
  w.letters("CSNU", ncs, "n", "Coefficients needed for equations");
  w.column("CSMD", zeros, "Coefficient pass codes");
  w.column("CSMC", zeros, "Coefficient pass codes");
  w.column("CSDI", zeros, "Coefficient size codes");
  w.strings("CSLB", each(m.coefficients, [](auto& c) { return c.label; }), 80, "Coefficient labels");
  w.column("CSRP", zeros, "Coefficient report codes");
  w.column("TPCR", {1}, "Number of coefficient report letters");
  w.letters("CSRT", 1, "n", "Coefficient report letters");
  w.column("DWKP", zeros, "Coefficient work positions");
  w.column("NUCS", {count(ncs)}, "Number of the model's own coefficients");
  w.letters("CSRC", ncs, "n", "Coefficients needed to range-test initial values");

  w.strings("STNM", each(m.sets, [](auto& s) { return s.name; }), 12, "Set names");
  w.column("SZUB", each(m.sets, [](auto& s) { return s.maxsize; }), "Maximum set sizes");
  w.column("ELAD", element_positions(m, nel), "Element-name positions of the sets");
  w.strings("STLB", each(m.sets, [](auto& s) { return s.label; }), 80, "Set labels");
  w.strings("STEH", each(m.sets, [](auto& s) { return s.header; }), 4, "Headers of set elements");
  w.column("STEF", each(m.sets, [](auto& s) { return s.file; }), "Files of set elements");
  w.strings("ELST", each(m.sets, element_letter), 1, "Element status of the sets");
  w.letters("STTP", nst, "n", "Set types");
  const std::vector<i4> setzeros(nst, 0);
  w.column("STIS", setzeros, "Intertemporal first-index coefficients");
  w.column("STIE", setzeros, "Intertemporal last-index coefficients");
  w.column("STSI", setzeros, "Intertemporal first indices");
  w.column("STEI", setzeros, "Intertemporal last indices");
  w.strings("STTM", std::vector<std::string>(nst, ""), 6, "Intertemporal element stems");

  w.column("SSLS", each(m.subsets, [](auto& s) { return s.small; }), "Small sets of the subsets");
  w.column("SSBS", each(m.subsets, [](auto& s) { return s.big; }), "Big sets of the subsets");
  w.column("SSEF", each(m.subsets, [](auto& s) { return s.file; }), "Files of subset numbers");
  w.strings("SSEH", each(m.subsets, [](auto& s) { return s.header; }), 4, "Headers of subset numbers");
  w.column("SSMS", map_starts(m), "Subset-map starts");

  w.letters("FLSM", nfl, "y", "Files used by the run");
  w.strings("FLTP", each(m.files, [](auto& f) { return std::string(f.old ? "old" : "new"); }), 3, "File types");
  w.letters("FLST", nfl, "u", "File name status");
  w.strings("FLFM", each(m.files, [](auto& f) { return std::string(f.text ? "t" : f.gams ? "g" : "h"); }), 1,
            "File forms");
  w.strings("FLLN", each(m.files, [](auto& f) { return f.name; }), 20, "Logical file names");
  w.strings("FLAN", std::vector<std::string>(nfl, ""), 40, "Actual file names");
  w.strings("FLTO", std::vector<std::string>(nfl, "row"), 3, "Text file orders");
  w.letters("FLSP", nfl, " ", "Text file separators");
  w.column("FLDR", std::vector<i4>(nfl, 0), "Text file record lengths");
  w.letters("FLUS", nfl + 1, "n", "Files of updated data");

  w.column("RDDR", std::vector<i4>(nrd, 0), "Read codes");
  w.column("RDFN", each(m.reads, [](auto& r) { return r.file; }), "Files of the reads");
  std::vector<i4> rdag(nrd * 7, 0);
  for (std::size_t r = 0; r < nrd; ++r) {
    const auto& sets = m.coefficients[m.reads[r].coefficient - 1].sets;
    // RDAG is nrd x 7 with the read fastest: set k of read r's coefficient goes to r + k * nrd,
    // and the rest stay 0. Example: with nrd 2 and read 2's coefficient over sets 4 and 1, entries
    // 1 and 3 get 4 and 1.
    for (std::size_t k = 0; k < sets.size(); ++k) rdag[r + k * nrd] = sets[k];
  }
  w.ints("RDAG", rdag, count(nrd), 7, "Argument codes of the reads");
  w.letters("RDIN", nrd, "y", "Reads that pass their long names on");
  w.strings("RDHD", each(m.reads, [](auto& r) { return r.header; }), 4, "Headers of the reads");
  w.column("TRF1", {}, "Files read by transfers");
  w.column("TRF2", {}, "Files written by transfers");
  w.strings("TRHD", {}, 4, "Headers of transfers");
  w.column("WRFN", each(m.writes, [](auto& r) { return r.file; }), "Files of the writes");
  w.strings("WRHD", each(m.writes, [](auto& r) { return r.header; }), 4, "Headers of the writes");
  return std::move(w.list);
}

void write_table_arrays(const std::vector<TableArray>& arrays, i4 u, Chars err) {
  KLSEHA("off", err);
  // The check comes before each array, so the first array that leaves an error in err ends the
  // loop and the later ones are not written.
  for (const auto& a : arrays) {
    if (err.is_error()) return;
    const Text<70> lname(a.long_name);
    if (a.strings) {
      // Room for at least one string gives an empty list a declared size, while the count passed
      // is the real one, 0. The strings fill it from index 1.
      CharArray room(static_cast<std::size_t>(a.length), std::max<std::size_t>(a.texts.size(), 1));
      for (std::size_t k = 0; k < a.texts.size(); ++k) room(k + 1) = a.texts[k];
      PUTCV(u, a.header, room, count(room.count()), 1, count(a.texts.size()), a.length, lname.view(), err);
    } else {
      // Room of at least one entry in each extent, as the writer's declared dimensions.
      const i4 dim1 = std::max(a.rows, 1), dim2 = std::max(a.cols, 1);
      std::vector<i4> room(a.ints);
      // Zeros pad the copy to the declared size. For example, an empty column (0 x 1) is written
      // from one zero entry with 0 rows.
      room.resize(static_cast<std::size_t>(dim1) * static_cast<std::size_t>(dim2), 0);
      PUTIM(u, a.header, room, dim1, dim2, a.rows, a.cols, lname.view(), err);
    }
  }
}

void write_table_file(const ModelDescription& m, i4 u, Chars err) { write_table_arrays(table_arrays(m), u, err); }

namespace {

// Opens a new unformatted file, replacing an old one.
bool open_new(i4 unit, const std::string& path) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  o.form = rt::Form::Unformatted;
  return rt::open(unit, path, o) == rt::kOk;
}

}  // namespace

std::string write_auxiliary_files(const ModelDescription& m, const std::string& root, i4 unit) {
  // Both files use the same unit, and the .ziz is closed before the .vuv opens on it. The result
  // is empty on success; otherwise it is a message naming the file, and for the .vuv the trimmed
  // error text is added.
  if (!open_new(unit, root + ".ziz")) return "cannot create " + root + ".ziz";
  const i4 st = write_statement_file(m, unit);
  // st is the first failing status of any section of the statement file.
  if (st != rt::kOk || rt::close(unit) != rt::kOk) return "cannot write " + root + ".ziz";
  if (!open_new(unit, root + ".vuv")) return "cannot create " + root + ".vuv";
  Text<70> err;
  write_table_file(m, unit, err);
  if (err.is_error() || rt::close(unit) != rt::kOk)
    return "cannot write " + root + ".vuv: " + std::string(trimmed(err.view()));
  return "";
}

}  // namespace kel
