// The model's tables (DXINC5) allocated small for the parser tests, with
// sets entered as the Auxiliary files would enter them and their element
// names in an element scratch file open on ELUN.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/auxiliary/model_description.h"
#include "engine/blocks/dxinc5.h"
#include "engine/tables/allocation.h"
#include "parser_fixture.h"
#include "run/blocks/qgextc.h"
#include "run/blocks/qgexti.h"
#include "run/blocks/qgtpei.h"
#include "services/direct_access.h"

namespace kel::test {

class TablesTest : public ParserTest {
 protected:
  static constexpr i4 kSets = 20, kSubsets = 20, kStatements = 30, kFiles = 10, kWrites = 20, kTransfers = 10;

  void SetUp() override {
    ParserTest::SetUp();
    Text<70> e;
    ALLST("p", kSets, e);
    ALLSS("p", kSubsets, e);
    ALLIG(kStatements, e);
    ALLFL(kFiles, e);
    ALLWR(kWrites, e);
    ALLTR(kTransfers, e);
    ASSERT_FALSE(e.is_error()) << e.view();
    KLUNIT("new", UNITS1.ELUN, e);
    bool opened = false;
    OPDPFN(UNITS1.ELUN, "test.el2", "new", "unformatted", 12, 0, 0, opened, e);
    ASSERT_TRUE(opened);
    out();  // the opener's notice
  }
  // A set with element status and names (stored in the scratch file when
  // listed); its number.
  i4 add_set(std::string_view name, std::string_view status, const std::vector<std::string>& elements = {},
             std::string_view type = "n") {
    auto& m = DXINC5;
    const i4 s = ++m.NUMST;
    const auto i = static_cast<std::size_t>(s);
    m.STNM.ref()(i) = name;
    m.STELST.ref()(i) = status;
    m.STTP.ref()(i) = type;
    m.SZUB[i - 1] = static_cast<i4>(elements.size());
    m.ELAD[i - 1] = elements.empty() ? 0 : QGTPEI.NELUSE + 1;
    Text<70> e;
    for (const std::string& el : elements) QBPTRC(UNITS1.ELUN, ++QGTPEI.NELUSE, Text<12>(el).view(), e);
    EXPECT_FALSE(e.is_error());
    return s;
  }
  // Subset entry "small in big".
  void add_subset(i4 small, i4 big) {
    auto& m = DXINC5;
    ++m.NUMSS;
    m.SSLTSN[static_cast<std::size_t>(m.NUMSS - 1)] = small;
    m.SSBGSN[static_cast<std::size_t>(m.NUMSS - 1)] = big;
  }
  // A logical file: origin "old" or "new", form "h", "t" or "g"; its number.
  i4 add_file(std::string_view name, std::string_view origin, std::string_view form = "h") {
    auto& m = DXINC5;
    const auto i = static_cast<std::size_t>(++numfl);
    m.FLLNAM.ref()(i) = name;
    m.FLTYP.ref()(i) = origin;
    m.FLFM.ref()(i) = form;
    return numfl;
  }
  // The model's files, sets, subsets, reads and writes, as its Auxiliary files give them.
  void load_model() {
    ModelDescription model;
    std::string problem;
    ASSERT_TRUE(read_model_description(KEL_SOURCE_DIR "/tools/keldrovan.model", model, problem)) << problem;
    for (const ModelFile& f : model.files) add_file(f.name, f.old ? "old" : "new", f.text ? "t" : "h");
    for (const ModelSet& s : model.sets) {
      const std::string status = s.how == "listed" ? "f" : s.how == "read" ? "r" : s.how == "union" ? "U" : "C";
      add_set(s.name, status, s.elements);
    }
    for (const ModelSubset& s : model.subsets) add_subset(s.small, s.big);
    for (const ModelRead& r : model.reads) {
      ++numrd;
      QGEXTI.RDFLN[static_cast<std::size_t>(numrd - 1)] = r.file;
      QGEXTC.rdhd()(static_cast<std::size_t>(numrd)) = r.header;
    }
    for (const ModelWrite& w : model.writes) {
      const auto i = static_cast<std::size_t>(++DXINC5.NUMWR);
      DXINC5.WRFLN[i - 1] = w.file;
      DXINC5.WRHD.ref()(i) = w.header;
    }
  }
  // The number of the set named name.
  i4 set_number(std::string_view name) {
    for (i4 s = 1; s <= DXINC5.NUMST; ++s)
      if (trimmed(DXINC5.STNM.ref().get(static_cast<std::size_t>(s))) == name) return s;
    return 0;
  }

  i4 numfl = 0;  // the logical files in use
  i4 numrd = 0;  // the reads in use

  // Element record p of the scratch file.
  std::string element(i4 p) {
    Text<12> name;
    Text<70> e;
    QBGTRC(UNITS1.ELUN, p, name, e);
    return name.str();
  }
};

}  // namespace kel::test
