/*
 * Gives the read, write and display statement tests a four-set model, a coefficient store backed
 * by test_store, and a statement file open for writing. group, read_of and write_of write
 * statement groups until read_statements reopens the file to read. run then hands the fixture's
 * tables to SSSCRS through args(). The in, out and size callbacks copy values between the caller's
 * memory and test_store, and count each copy back in.
 */
#include "frame_fixture.h"

#include <memory>

#include "engine/blocks/dxinc4.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/tables/allocation.h"
#include "platform/files.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpri.h"
#include "services/error_trace.h"

namespace kel::test {

// Index csno-1 holds coefficient csno; SetUp fills it and TearDown empties it.
std::vector<TestCoefficient> test_store;
// Counts calls to in, so tests can tell whether values were copied back to the store.
int store_copies_in = 0;

namespace {

// Coefficient numbers count from 1. Any number outside 1..size gives nullptr, which every callback
// treats as an error or as size 0.
TestCoefficient* coefficient(i4 csno) {
  return csno >= 1 && static_cast<std::size_t>(csno) <= test_store.size()
             ? &test_store[static_cast<std::size_t>(csno - 1)]
             : nullptr;
}

// Sets the error and traces it under "TSTORE".
void unexpected(Chars err) {
  err = "E-Unexpected CSNO";
  PERETM("TSTORE", err);
}

// An unknown coefficient has size 0 rather than an error.
i4 size(i4 csno, Chars) {
  const TestCoefficient* c = coefficient(csno);
  if (c == nullptr) return 0;
  return static_cast<i4>(c->integer ? c->ivalues.size() : c->values.size());
}

void out(i4, std::span<const i4>, i4 csno, i4, std::span<float> rcmem, i4, std::span<i4> icmem, Chars err) {
  const TestCoefficient* c = coefficient(csno);
  if (c == nullptr) return unexpected(err);
  if (c->integer)
    std::copy(c->ivalues.begin(), c->ivalues.end(), icmem.begin());
  else
    std::copy(c->values.begin(), c->values.end(), rcmem.begin());
}

// Copies back exactly as many values as the coefficient holds, whatever the spans' lengths.
void in(i4, std::span<const i4>, i4 csno, i4, std::span<const float> rcmem, i4, std::span<const i4> icmem,
        Chars err) {
  TestCoefficient* c = coefficient(csno);
  if (c == nullptr) return unexpected(err);
  ++store_copies_in;
  if (c->integer)
    std::copy(icmem.begin(), icmem.begin() + static_cast<std::ptrdiff_t>(c->ivalues.size()), c->ivalues.begin());
  else
    std::copy(rcmem.begin(), rcmem.begin() + static_cast<std::ptrdiff_t>(c->values.size()), c->values.begin());
}

// No statement here is expected to update a coefficient through the store, so any call is an
// error.
void updates(i4, std::span<const i4>, i4, i4, std::span<float>, Chars err) { unexpected(err); }

// Only a known real coefficient lends its values. Integer or unknown ones give an empty span.
std::span<float> in_place(i4, std::span<const i4>, i4 csno) {
  TestCoefficient* c = coefficient(csno);
  if (c == nullptr || c->integer) return {};
  return c->values;
}

}  // namespace

void FrameTest::SetUp() {
  StatementTest::SetUp();
  // COM, REG, MAN (agri, serv of COM) and EU (eu of REG) are numbered in the order they are added.
  com = model.add("COM", {"food", "agri", "serv"});
  reg = model.add("REG", {"usa", "eu"});
  man = model.add("MAN", {"agri", "serv"});
  eu = model.add("EU", {"eu"});
  ssmpst[0] = 1;
  ssmpst[1] = 3;
  for (std::size_t k = 1; k <= afs.count(); ++k) afs(k) = "n";
  // Logical files 1 and 2 are in.har and out.har, both Header Array ("h"); file 3 is text ("t").
  afn(1) = std::string_view(dir.file("in.har"));
  afn(2) = std::string_view(dir.file("out.har"));
  flfm(1) = "h";
  flfm(2) = "h";
  flfm(3) = "t";
  for (std::size_t k = 1; k <= doig.count(); ++k) doig(k) = "y";
  // Each size is the product of its sets' sizes. For example, I3(COM, REG, REG) is 3*2*2 = 12.
  test_store = {{false, {1, 2, 3, 4, 5, 6}, {}},  // 1 V(COM, REG)
                {false, {7, 8, 9}, {}},            // 2 W(COM)
                {true, {}, {2, 1, 2}},             // 3 M(COM): a mapping into REG
                {true, {}, {1, 2, 3, 4}},          // 4 N(REG, REG)
                {true, {}, std::vector<i4>(12)},   // 5 I3(COM, REG, REG)
                {false, {0, 0}, {}}};              // 6 X(REG)
  store_copies_in = 0;
  // in_place is left unset here; lend_storage_in_place adds it.
  coefficient_store() = {size, out, in, updates};
  Text<70> e;
  ALLRCM("p", 1, e);
  ALLICM("p", 1, e);
  QGPREI.wanted = true;
  QGTPRI.prelim = true;
  // Tests start in pass 1 of the first solution. preliminary_pass switches them.
  first_pass();
  open_header_file(kAxsun, "st.ziz", true);
  statements_open = true;
}

void FrameTest::lend_storage_in_place() { coefficient_store().in_place = in_place; }

void FrameTest::TearDown() {
  test_store.clear();
  StatementTest::TearDown();
}

void FrameTest::preliminary_pass() {
  QGPREI.PRELIM = true;
  QGPREI.assigned = false;
  kpass = 0;
  fstsol = false;
}

void FrameTest::first_pass() {
  QGPREI.PRELIM = false;
  QGPREI.assigned = true;
  kpass = 1;
  fstsol = true;
}

// Writes the kind record, then any mapping record, the description, the long name and the part
// record, in that order. The long name is written only for "wr" and "wm" kinds, and lnlen is set
// from lname, whatever d holds.
void FrameTest::group(const KindRecord& kind, const DescriptionRecord& d, std::string_view lname,
                      const PartRecord* part, const MappingRecord* map) {
  ASSERT_EQ(write_kind_record(kAxsun, kind), 0);
  if (map) {
    ASSERT_EQ(write_mapping_record(kAxsun, *map), 0);
  }
  DescriptionRecord with_length = d;
  with_length.lnlen = static_cast<i4>(lname.size());
  ASSERT_EQ(write_description_record(kAxsun, with_length), 0);
  if (text_eq(kind.kind.view(), "wr") || text_eq(kind.kind.view(), "wm")) {
    ASSERT_EQ(write_long_name_record(kAxsun, lname), 0);
  }
  if (part) {
    ASSERT_EQ(write_part_record(kAxsun, d.ACTP.view(), d.N, *part), 0);
  }
}

// csno must be in 1..test_store.size(), since CSTP is taken from the store without a check.
DescriptionRecord FrameTest::read_of(i4 csno, std::string_view name, std::vector<i4> sets, i4 lfno,
                                     std::string_view header, i4 readno) const {
  DescriptionRecord d;
  d.CSNO = csno;
  d.name = name;
  d.N = static_cast<i4>(sets.size());
  for (std::size_t k = 0; k < sets.size(); ++k) d.sets[k] = sets[k];
  d.lfno = lfno;
  d.header = header;
  d.upheader = header;
  d.READNO = readno;
  d.pass = "y";
  const TestCoefficient& c = test_store[static_cast<std::size_t>(csno - 1)];
  d.CSTP = c.integer ? "i" : "r";
  return d;
}

DescriptionRecord FrameTest::write_of(i4 csno, std::string_view name, std::vector<i4> sets, i4 lfno,
                                      std::string_view header) const {
  // A write is a read with READNO 0 and pass "n".
  DescriptionRecord d = read_of(csno, name, std::move(sets), lfno, header, 0);
  d.pass = "n";
  return d;
}

void FrameTest::read_statements() {
  // The switch happens once per test: statements_open is set only in SetUp, so later calls do
  // nothing.
  if (!statements_open) return;
  rt::close(kAxsun);
  open_header_file(kAxsun, "st.ziz", false);
  statements_open = false;
}

void FrameTest::run(i4 nst) {
  read_statements();
  SsscrsArgs a = args();
  a.NST = nst;
  SSSCRS(a, err);
}

// The fixture's scalars are passed by address, so whatever SSSCRS sets in lfnord, lfnowr, dsp,
// wrdone and wrigno can be checked after run().
SsscrsArgs FrameTest::args() {
  SsscrsArgs a;
  a.FSTSOL = fstsol;
  a.DOWR = dowr;
  a.LATPAS = latpas;
  a.ECHO1 = echo;
  a.AXSUN = kAxsun;
  a.RDUN = kRdun;
  a.WRUN = kWrun;
  a.MMNST = ModelSets::kRoom;
  a.SSZ = model.ssz;
  a.SZUB = model.szub;
  a.LFNORD = &lfnord;
  a.LFNOWR = &lfnowr;
  // LFFOWR is constructed in place over lffowr's characters, so SSSCRS writes into the fixture's
  // own Text<1>.
  std::construct_at(&a.LFFOWR, lffowr.chars());
  a.MMNFL = kMmnfl;
  a.AFN = afn;
  a.AFS = afs;
  a.NUMFL = 2;
  a.FLRLS = flrls;
  a.DSPWID = &dsp[0];
  a.DSPLPG = &dsp[1];
  a.DSPDEC = &dsp[2];
  a.MMRECL = 8000;
  a.KPASS = kpass;
  a.MMNRD = kMmnrd;
  a.RDTXOR = rdtxor;
  a.RDLNM = rdlnm;
  a.NUMST = model.numst;
  a.STLB = model.stlb;
  a.STELHD = model.stelhd;
  a.STNM = model.stnm;
  a.STELST = model.stelst;
  a.ELAD = model.elad;
  // MMEL comes from the model, so it grows with the sets added in SetUp.
  a.MMEL = model.mmel();
  a.STEL = model.stel;
  a.DSPNEW = &dsp[3];
  a.DSPOMI = &dsp[4];
  a.DSPROW = &dsp[5];
  a.DSPPAG = &dsp[6];
  a.DSPLIN = &dsp[7];
  a.DSSMP = static_cast<i4>(ssmp.size());
  a.SSMP = ssmp;
  a.MMNIG = kMmnig;
  a.DOIG = doig;
  a.MMNSS = 10;
  a.SSIOS = ssios;
  a.SSMPST = ssmpst;
  a.WRDONE = &wrdone;
  a.WRIGNO = &wrigno;
  a.MMNCS = kMmncs;
  a.CSPOS = cspos;
  a.CSSZAS = csszas;
  a.CSUPOS = csupos;
  a.NUMRD = kMmnrd;
  a.RDCSNO = rdcsno;
  a.CSLB = cslb;
  a.RDAG = rdag;
  a.IGTP = igtp;
  a.FLFM = flfm;
  a.RDFLN = rdfln;
  a.RDIN = rdin;
  return a;
}

}  // namespace kel::test
