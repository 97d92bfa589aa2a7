// A fixture for the read, write and display statements: a small model with
// sets COM (food, agri, serv), REG (usa, eu), the subsets MAN of COM
// (agri, serv) and EU of REG (eu), a coefficient store of the test's own, a statement file
// written with the statement-record codec, and the run driver's tables.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/auxiliary/statement_records.h"
#include "engine/statements/statement_frame.h"
#include "statement_fixture.h"

namespace kel::test {

// The test's coefficient store: coefficient c holds values (real) or
// ivalues (integer); reads and writes through the store are counted.
struct TestCoefficient {
  bool integer = false;
  std::vector<float> values;
  std::vector<i4> ivalues;
};
extern std::vector<TestCoefficient> test_store;
extern int store_copies_in;

class FrameTest : public StatementTest {
 protected:
  static constexpr i4 kAxsun = 40, kRdun = 41, kWrun = 42, kRdtun = 43;
  static constexpr i4 kMmnfl = 3, kMmnrd = 8, kMmncs = 6, kMmnig = 20;

  void SetUp() override;
  void TearDown() override;

  // Statement groups, written to the statement file until run() opens it.
  void group(const KindRecord& kind, const DescriptionRecord& d, std::string_view lname = "",
             const PartRecord* part = nullptr, const MappingRecord* map = nullptr);
  // A read of coefficient csno (name) from logical file lfno at header.
  DescriptionRecord read_of(i4 csno, std::string_view name, std::vector<i4> sets, i4 lfno, std::string_view header,
                            i4 readno) const;
  // A write of coefficient csno to logical file lfno at header.
  DescriptionRecord write_of(i4 csno, std::string_view name, std::vector<i4> sets, i4 lfno,
                             std::string_view header) const;
  // Carries out nst statements of the statement file through SSSCRS.
  void run(i4 nst = 1);
  // Closes the statement file written so far and opens it for reading.
  void read_statements();
  // The arguments as the run driver passes them (pass 1 of solution 1).
  SsscrsArgs args();
  // The store lends its real coefficients' values for statements to work on
  // in place (as the model's own store does).
  void lend_storage_in_place();
  // Pass settings.
  void preliminary_pass();
  void first_pass();

  ModelSets model;
  i4 com = 0, reg = 0, man = 0, eu = 0;
  std::vector<i4> ssmp{2, 3, 2};
  std::vector<i4> ssmpst = std::vector<i4>(11, 0), ssios = std::vector<i4>(10, 0);
  CharArray afn{512, kMmnfl * 9}, afs{1, kMmnfl * 9}, flfm{1, kMmnfl};
  std::vector<i4> flrls = std::vector<i4>(kMmnfl, 0);
  CharArray doig{1, kMmnig}, igtp{2, kMmnig};
  CharArray rdtxor{1, kMmnrd}, rdlnm{70, kMmnrd}, rdin{1, kMmnrd};
  std::vector<i4> rdcsno = std::vector<i4>(kMmnrd, 0), rdag = std::vector<i4>(kMmnrd * 7, 0),
                  rdfln = std::vector<i4>(kMmnrd, 0);
  std::vector<i4> cspos = std::vector<i4>(kMmncs, 0), csszas = std::vector<i4>(kMmncs * 7, 0),
                  csupos = std::vector<i4>(kMmncs, 0);
  CharArray cslb{80, kMmncs};
  i4 lfnord = 0, lfnowr = 0;
  Text<1> lffowr;
  bool wrdone = false;
  i4 wrigno = 0;
  i4 dsp[8] = {80, 58, 6, 0, 0, 1, 1, 15};
  i4 kpass = 1;
  bool fstsol = true, latpas = false, echo = true, dowr = true;
  bool statements_open = false;
};

}  // namespace kel::test
