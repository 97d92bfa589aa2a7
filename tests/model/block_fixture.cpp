#include "block_fixture.h"

#include <algorithm>
#include <memory>

#include "engine/tables/growth.h"
#include "model/model_subsets.h"
#include "services/error_trace.h"

namespace kel::test {

namespace {

BlockTest* current = nullptr;
i4 set_calls = 0, scrs_calls = 0, reads_done = 0;
// Indexed by storage number from 1; each allocation is reported once, on the first call recorded
// after it.
std::vector<bool> seen(47, false);

// The storages allocated since the previous recorded call, as " +n" each.
std::string new_storages() {
  std::string s;
  for (i4 n = 1; n <= kNumStorages; ++n)
    if (keldrovan_c1.storage(n)->allocated && !seen[static_cast<std::size_t>(n)]) {
      seen[static_cast<std::size_t>(n)] = true;
      s += " +" + std::to_string(n);
    }
  return s;
}

void record(std::string what) { current->calls.push_back(what + new_storages()); }

void ssst(const SsstArgs& s, Chars) {
  const i4 k = ++set_calls;
  *s.SETNO = k;
  // Set k takes its size from the test's sizes, so a pass may make at most twelve SSST calls, the
  // length of that array.
  s.SSZ[static_cast<std::size_t>(k) - 1] = current->sizes[static_cast<std::size_t>(k) - 1];
  record("SSST " + std::to_string(k));
}

void qgincp(i4 need, i4& curval, std::string_view dname, Chars err) {
  record("QGINCP " + std::to_string(need));
  // Records the need, then forwards to the real QGINCP so the growth itself still happens.
  QGINCP(need, curval, dname, err);
}

void qgniss(std::string_view, i4, i4 ssno, i4, std::span<i4> ssmp, i4, CharArrayRef, std::span<const i4> ssz,
            std::span<const i4>, std::span<const i4>, i4, CharArrayRef, i4, CharArrayRef, CharArrayRef, i4&, i4, i4,
            bool, i4, std::span<i4> ssmpst, Chars) {
  record("QGNISS " + std::to_string(ssno));
  // The map's length is the size of the subset's small set, read from ssz, and it is written from
  // the 1-based start ssmpst[ssno-1]. A test map shorter than that length makes at() throw.
  const i4 small = model_subset(ssno).small;
  const i4 n = ssz[static_cast<std::size_t>(small) - 1];
  const auto it = current->maps.find(ssno);
  const i4 start = ssmpst[static_cast<std::size_t>(ssno) - 1];
  for (i4 i = 1; i <= n; ++i)
    ssmp.subspan(static_cast<std::size_t>(start - 1))[static_cast<std::size_t>(i) - 1] =
        it == current->maps.end() ? i : it->second.at(static_cast<std::size_t>(i) - 1);
}

void ssscrs(const SsscrsArgs& s, Chars err) {
  const i4 k = ++scrs_calls;
  record("SSSCRS");
  if (k == current->fail_at) {
    // Assigning to a Chars writes the text into the caller's buffer.
    err = std::string_view(current->fail_text);
    // Only an error text is traced with PERETM; either way this call fills nothing.
    if (err.is_error()) PERETM("SSSCRS", err);
    return;
  }
  if (reads_done < 20) {
    // reads_done advances on every call other than the failing one, even when the test gave no
    // values for that storage. Reads past the twentieth fill nothing.
    const i4 csno = current->reads[static_cast<std::size_t>(reads_done++)];
    const auto it = current->data.find(csno);
    if (it != current->data.end()) {
      std::vector<i4> icmem(1);
      // The values go in through the real SSRITC, so its size checks apply to them.
      SSRITC(s.MMNST, s.SSZ, csno, static_cast<i4>(it->second.size()), it->second, 1, icmem, err);
    }
  }
}

// Assignment to a Chars copies text (see ssscrs), so rebinding a parameter to another buffer
// constructs a new Chars in its place instead.
void bind(Chars& parameter, Chars variable) { std::construct_at(&parameter, variable); }

}  // namespace

void BlockTest::SetUp() {
  ModelTest::SetUp();
  // Start values again, for tests that run several cases in one fixture.
  sizes = {3, 2, 2, 1, 1, 3, 4, 5, 1, 1, 2, 3};
  // ssz and ssmpst restart at 0, so each test begins with no set sizes or map starts from a
  // previous case.
  std::fill(ssz.begin(), ssz.end(), 0);
  std::fill(ssmpst.begin(), ssmpst.end(), 0);
  mmnst = mmnss = 12;
  mmnig = 138;
  nssmp = kpass = 0;
  echo = prelim_pass = true;
  fstpas = false;
  zdzz = zdnz = 9.0f;
  calls.clear();
  maps.clear();
  data.clear();
  for (i4 k = 1; k <= 20; ++k) reads[static_cast<std::size_t>(k) - 1] = k;
  fail_at = 0;
  fail_text.clear();
  err = " ";
  current = this;
  // The counters are file-level, so they are zeroed here as well as at each pass.
  new_pass();
  model_block_callees() = ModelBlockCallees{&ssst, &qgincp, &qgniss, &ssscrs};
  // Cleared here, so the first recorded call reports every storage allocated by then.
  std::fill(seen.begin(), seen.end(), false);
  for (std::size_t n = 1; n <= doig.count(); ++n) doig(n) = "y";
  // A one-entry SSMP, marked allocated, with DSSMP matching its length.
  DXINC6.SSMP.assign(1, 0);
  DXINC6.DSSMP = 1;
  DXINC6.allocated = true;
  a.RDUN = &rdun;
  a.MMRECL = &one;
  a.MMNST = &mmnst;
  a.NUMST = &numst;
  a.SSZ = ssz;
  a.SZUB = szub;
  a.LFNORD = &lfnord;
  a.LFNOWR = &lfnowr;
  // lffowr and txootm are text buffers, so their parameters are rebound through bind rather than
  // assigned.
  bind(a.LFFOWR, lffowr.chars());
  a.RDFSNO = &rdfsno;
  a.WRFSNO = &wrfsno;
  bind(a.TXOOTM, txootm.chars());
  a.MMNRD = &mmnrd;
  a.ECHO1 = &echo;
  a.KSOL = &one;
  a.LASTSL = &one;
  a.WRGATE = &one;
  a.ZDZZ = &zdzz;
  a.ZDNZ = &zdnz;
  a.MMNFL = &mmnfl;
  a.NUMFL = &numfl;
  a.AFN = afn.ref();
  a.AFS = afs.ref();
  a.MMNIG = &mmnig;
  a.DOIG = doig.ref();
  a.NSSMP = &nssmp;
  a.PRELIM = &prelim_pass;
  a.AXSUN = &axsun;
  a.WRUN = &wrun;
  a.CWKUN = &zero;
  a.WKRECL = &zero;
  a.DSPUN = &zero;
  a.DSPWID = a.DSPLPG = a.DSPDEC = &zero;
  a.DODS = &off;
  a.DOWR = &echo;
  a.DSPASS = a.WRPASS = &off;
  a.KPASS = &kpass;
  a.LASTPS = &one;
  a.SERTAB = &off;
  a.DSPNEW = a.DSPOMI = a.DSPROW = a.DSPPAG = a.DSPLIN = a.TXTWID = &zero;
  a.STLB = stlb.ref();
  a.STELHD = stelhd.ref();
  a.STNM = stnm.ref();
  a.ELAD = elad;
  a.STIST = stist;
  a.STELST = stelst.ref();
  a.MMNCS = &mmncs;
  a.CSPOS = cspos;
  a.NUMRD = &numrd;
  a.MMNSS = &mmnss;
  a.SSIOS = ssios;
  a.SSMPST = ssmpst;
  a.FSTSOL = &fstpas;
  a.FSTPAS = &fstpas;
  a.LATPAS = &off;
  a.UDLAST = &off;
}

void BlockTest::TearDown() {
  // current is cleared before the base TearDown, so it never points at a finished fixture.
  current = nullptr;
  ModelTest::TearDown();
}

void BlockTest::new_pass() { set_calls = scrs_calls = reads_done = 0; }

void BlockTest::pass(bool prelim) {
  new_pass();
  prelim_pass = prelim;
  // A preliminary pass is pass 0 and not the first pass. The main pass is pass 1, and fstpas,
  // bound to both FSTSOL and FSTPAS, marks it first.
  kpass = prelim ? 0 : 1;
  fstpas = !prelim;
  zdzz = zdnz = 0.0f;  // as the main program sets them before the blocks
  M00001(a, err);
  // M00002 runs only when M00001 left no error in err.
  if (!err.is_error()) M00002(a, err);
}

std::vector<std::string> BlockTest::calls_of(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.starts_with(prefix)) out.push_back(c);
  return out;
}

}  // namespace kel::test
