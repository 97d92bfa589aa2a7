/*
 * Helpers for the engine's Auxiliary file tests: paths to the built Auxiliary files and the model
 * description, units opened unformatted for reading or replacement, and a table file written from
 * the model's arrays after a caller's change. table_file reads the model, hands its arrays to the
 * change, writes them through unit 77 and closes that unit before returning the path. Head::args
 * points the fields of its QgraxsArgs at the Head's own members, and Tables::args hands the
 * Tables' members to its QgrxtArgs, so each block is tied to the object that filled it.
 */
#include "auxiliary_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/status.h"
#include "support/test_support.h"

namespace kel::test {

// The suffix is joined to the build directory's keldrovan., so "ziz" gives keldrovan.ziz there.
std::string built_auxiliary_file(std::string_view suffix) {
  return std::string(KEL_BINARY_DIR) + "/keldrovan." + std::string(suffix);
}

std::string model_description_path() { return std::string(KEL_SOURCE_DIR) + "/tools/keldrovan.model"; }

// A description that cannot be read is recorded as a test failure with its problem text, and m is
// returned all the same.
ModelDescription the_model() {
  ModelDescription m;
  std::string problem;
  EXPECT_TRUE(read_model_description(model_description_path(), m, problem)) << problem;
  return m;
}

// A failed open ends only this helper through ASSERT_EQ, so the calling test runs on and must
// check for the failure itself.
void open_old_unformatted(i4 unit, const std::string& path) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Old;
  o.form = rt::Form::Unformatted;
  o.action = rt::Action::Read;
  ASSERT_EQ(rt::open(unit, path, o), rt::kOk) << path;
}

// Replace makes the file afresh even when it exists; no action is set, unlike the read-only opener
// above.
void open_new_unformatted(i4 unit, const std::string& path) {
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Replace;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(unit, path, o), rt::kOk) << path;
}

// Unit 77 is fixed, so two calls at once would share it; errors from writing the arrays are
// recorded as test failures.
std::string table_file(const std::string& path, const std::function<void(std::vector<TableArray>&)>& change) {
  constexpr i4 kUnit = 77;
  std::vector<TableArray> arrays = table_arrays(the_model());
  change(arrays);
  open_new_unformatted(kUnit, path);
  Text<70> err;
  write_table_arrays(arrays, kUnit, err);
  EXPECT_TRUE(err.blank()) << err.view();
  rt::close(kUnit);
  return path;
}

// A header that no array has is recorded as a test failure.
TableArray& array_at(std::vector<TableArray>& arrays, std::string_view header) {
  auto it = std::find_if(arrays.begin(), arrays.end(), [&](const TableArray& a) { return a.header == header; });
  EXPECT_NE(it, arrays.end()) << header;
  return *it;
}

QgraxsArgs Head::args(i4 unit) {
  QgraxsArgs a;
  a.axsun = unit;
  a.version = 51;
  for (std::size_t k = 0; k < 14; ++k) a.benf1[k] = &benf1[k];
  for (std::size_t k = 0; k < 5; ++k) a.benf2[k] = &benf2[k];
  for (std::size_t k = 0; k < 3; ++k) a.benf3[k] = &benf3[k];
  for (std::size_t k = 0; k < 8; ++k) a.dxen[k] = &dxen[k];
  for (std::size_t k = 0; k < 15; ++k) a.bpnf1[k] = &bpnf1[k];
  for (std::size_t k = 0; k < 12; ++k) a.bpnf2[k] = &bpnf2[k];
  for (std::size_t k = 0; k < 5; ++k) a.bpnf3[k] = &bpnf3[k];
  a.info = CharArrayRef(info.data(), info.size(), 1);
  a.stamp = CharArrayRef(stamp.data(), stamp.size(), 1);
  // Entries beyond the loops, bpnf1[15], bpnf1[16] and bpnf2[12] to bpnf2[14], get fields of their
  // own, so bpnf1 needs at least 17 entries and bpnf2 at least 15.
  a.bpnf2_13 = &bpnf2[12];
  a.bpnf1_16 = &bpnf1[15];
  a.bpnf1_17 = &bpnf1[16];
  // The copy fields point at the separate slots copies[0] to copies[6] and lcopies[0] to
  // lcopies[2], not at the values named in them.
  a.copy_bpnf2_9 = &copies[0];
  a.copy_numwr = &copies[1];
  a.copy_bpnf2_13 = &copies[2];
  a.copy_numig = &copies[3];
  a.copy_numfl = &copies[4];
  a.numtr = &bpnf2[13];
  a.copy_numtr = &copies[5];
  a.copy2_bpnf2_13 = &copies[6];
  a.copy_bpnf1_1 = &lcopies[0];
  a.copy_bpnf1_8 = &lcopies[1];
  a.copy_bpnf1_16 = &lcopies[2];
  a.bpnf2_15 = &bpnf2[14];
  a.switch_if_no_bpnf2_15 = &sw;
  return a;
}

// The caller "qg" and the sizes mmncs 46, dcsstn 114 and dcsrt 1 are fixed here; only ncsrt and
// nucs are passed by address.
QgrxtArgs Tables::args(i4 unit) {
  QgrxtArgs a;
  a.unit = unit;
  a.caller = "qg";
  a.stamp = CharArrayRef(stamp.data(), stamp.size(), 1);
  a.mmncs = 46;
  a.numcs = numcs;
  a.csnam = csnam;
  a.csnind = csnind;
  a.dcsstn = 114;
  a.ncsstn = ncsstn;
  a.csstn = csstn;
  a.csow = csow;
  a.cstp = cstp;
  a.cspos = cspos;
  a.csnu = csnu;
  a.csdi = csdi;
  a.csstrt = csstrt;
  a.dwkp = dwkp;
  a.csas = csas;
  a.csmpdm = csmpdm;
  a.csmpcd = csmpcd;
  a.csrp = csrp;
  a.dcsrt = 1;
  a.ncsrt = &ncsrt;
  a.csrt = csrt;
  a.nucs = &nucs;
  a.mmnst = mmnst;
  a.numst = numst;
  a.stnm = stnm;
  a.szub = szub;
  a.elad = elad;
  a.stlb = stlb;
  a.stelst = stelst;
  a.sttp = sttp;
  a.stelhd = stelhd;
  a.stiscn = stiscn;
  a.stiecn = stiecn;
  a.stisin = stisin;
  a.stiein = stiein;
  a.stistm = stistm;
  a.stelfn = stelfn;
  a.mmnss = mmnss;
  a.numss = numss;
  a.ssltsn = ssltsn;
  a.ssbgsn = ssbgsn;
  a.ssmpst = ssmpst;
  a.ssenfn = ssenfn;
  a.ssenhd = ssenhd;
  a.mmnfl = mmnfl;
  a.numfl = numfl;
  a.flsm = flsm;
  a.fltyp = fltyp;
  a.flstat = flstat;
  a.flfm = flfm;
  a.fllnam = fllnam;
  a.flanam = flanam;
  a.fltoo = fltoo;
  a.flspsp = flspsp;
  a.flrls = flrls;
  a.fludst = fludst;
  a.mmnrd = mmnrd;
  a.numrd = numrd;
  a.rddr = rddr;
  a.rdfln = rdfln;
  a.rdcsno = rdcsno;
  a.rdhd = rdhd;
  a.mmntr = mmntr;
  a.numtr = numtr;
  a.trhd = trhd;
  a.trfln1 = trfln1;
  a.trfln2 = trfln2;
  a.mmnwr = mmnwr;
  a.numwr = numwr;
  a.wrfln = wrfln;
  a.wrhd = wrhd;
  a.csszas = csszas;
  a.csupos = csupos;
  a.mmnig = mmnig;
  a.numig = numig;
  a.igtp = igtp;
  // The names cross here: the fields ncsrig and csrig take the members ncsr and csri, while the
  // member ncsrig goes to ncsrig_total.
  a.ncsrig = ncsr;
  a.csrig = csri;
  a.dcsrig = dcsrig;
  a.ncsrig_total = ncsrig;
  a.cslb = cslb;
  a.rdag = rdag;
  a.rdin = rdin;
  return a;
}

}  // namespace kel::test
