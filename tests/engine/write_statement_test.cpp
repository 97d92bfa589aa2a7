// Write statements to Header Array files: set information, long names,
// set mappings, appending, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/blocks/dxinc4.h"
#include "frame_fixture.h"
#include "header_array/real_array_fixture.h"
#include "platform/files.h"
#include "run/blocks/cd9077.h"
#include "run/terminal_text.h"
#include "support/header_array_files.h"
#include "services/run_state.h"
#include "services/unit_table.h"

namespace kel::test {
namespace {

// The file starts empty before any pass runs, so written() sees only what the groups in each test
// write.
class WriteStatementTest : public FrameTest {
 protected:
  // The run driver made the new file before the passes.
  void SetUp() override {
    FrameTest::SetUp();
    write_file(dir.file("out.har"), "");
  }
  // The arrays of out.har: header, type and long name, after closing it.
  struct Array {
    std::string header, type, lname;
    std::vector<std::string> records;
  };
  // A 4-character record starts a new array. The first record after it of at least 80 characters
  // supplies the type (characters 4 and 5) and the trimmed long name (70 characters from offset
  // 10). Every record after the header is kept.
  std::vector<Array> written() {
    rt::close(kWrun);
    std::vector<Array> out;
    for (const std::string& r : records_of(read_file(dir.file("out.har")))) {
      if (r.size() == 4) {
        out.push_back({r, "", "", {}});
      } else if (!out.empty()) {
        if (out.back().type.empty() && r.size() >= 80) {
          out.back().type = r.substr(4, 2);
          out.back().lname = std::string(trimmed(r.substr(10, 70)));
        }
        out.back().records.push_back(r);
      }
    }
    return out;
  }
  std::string long_name_of(const DescriptionRecord& d, std::string_view lname = "",
                           const PartRecord* part = nullptr) {
    // This writes one "wr" group numbered 3 and runs it.
    group({"wr", 3}, d, lname, part);
    run();
    EXPECT_EQ(error(), "");
    const auto arrays = written();
    // The "?" result makes a write that produced nothing fail every long-name comparison.
    return arrays.empty() ? "?" : arrays.back().lname;
  }
};

TEST_F(WriteStatementTest, LongNamesOfHeaderArrayWrites) {
  cslb(1) = "Label of V";
  // No long name given, whole coefficient with a label: the label.
  EXPECT_EQ(long_name_of(write_of(1, "V", {com, reg}, 2, "VOUT")), "Label of V");
}

TEST_F(WriteStatementTest, LongNameOfAPartIsGeneratedWithTheLabel) {
  cslb(1) = "Label of V";
  PartRecord c;
  c.IEINT = {0, 0};
  DescriptionRecord d = write_of(1, "V", {com, reg}, 2, "VOUT");
  d.ACTP = "c";
  // IEINT {0,0} fixes neither argument, and ACTP "c" makes this a part. Its generated name is the
  // coefficient with its sets, then the label.
  EXPECT_EQ(long_name_of(d, "", &c), "V(COM:REG) Label of V");
}

TEST_F(WriteStatementTest, LongNameGivenOrBlank) {
  EXPECT_EQ(long_name_of(write_of(1, "V", {com, reg}, 2, "VOUT"), "Given name"), "Given name");
  // A fresh statement file and no recorded write file let the next group run as though it were the
  // first.
  rt::close(kAxsun);
  open_header_file(kAxsun, "st.ziz", true);
  statements_open = true;
  lfnowr = 0;
  // This special text yields a blank long name.
  EXPECT_EQ(long_name_of(write_of(1, "V", {com, reg}, 2, "VOUT"), " % Blank long name %"), "");
  rt::close(kAxsun);
  open_header_file(kAxsun, "st.ziz", true);
  statements_open = true;
  lfnowr = 0;
  // A blank long name falls back to the coefficient and its sets; cslb was not set in this test,
  // so no label follows.
  EXPECT_EQ(long_name_of(write_of(1, "V", {com, reg}, 2, "VOUT"), "      "), "V(COM:REG)");
}

TEST_F(WriteStatementTest, LongNameOfAMatchingEarlierRead) {
  igtp(1) = "rd";
  igtp(2) = "rd";
  rdfln = {1, 1};
  rdin(1) = "y";
  rdin(2) = "y";
  rdcsno = {1, 1};
  rdag[0] = -2;  // read 1: V("agri", REG)
  rdag[kMmnrd] = reg;
  rdag[1] = com;  // read 2: V(COM, REG)
  rdag[1 + kMmnrd] = reg;
  rdlnm(1) = "From read one";
  rdlnm(2) = "From read two";
  // Read 1's arguments differ from the write's (COM, REG) and read 2's match, so read 2's long
  // name is taken.
  EXPECT_EQ(long_name_of(write_of(1, "V", {com, reg}, 2, "VOUT")), "From read two");
}

TEST_F(WriteStatementTest, TheDefaultLongNameOfALongLabelIsCut) {
  const i4 big = model.add_unnamed("ABCDEFGHIJKL", 1);
  test_store.push_back({false, {5}, {}});  // coefficient 7 over six such sets
  const std::string label = "(ABCDEFGHIJKL:ABCDEFGHIJKL:ABCDEFGHIJKL:ABCDEFGHIJKL:ABCDEFGHIJKL:ABCDEFGHIJKL)";
  // The default name is "LONGCOEFNAME" (12) plus a bracketed list of six 12-character set names
  // and five colons (79), 91 characters in all, so it is cut to 70.
  EXPECT_EQ(long_name_of(write_of(7, "LONGCOEFNAME", {big, big, big, big, big, big}, 2, "LONG")),
            ("LONGCOEFNAME" + label).substr(0, 70));
}

// A write of V(COM, REG) fixed at the given elements; the array written.
class FixedElementWrite : public WriteStatementTest {
 protected:
  // Each IEINT entry fixes its argument at that element; 0 leaves the argument free.
  Array write_fixed(std::array<i4, 2> ieint) {
    PartRecord c;
    c.IEINT = {ieint[0], ieint[1]};
    DescriptionRecord d = write_of(1, "V", {com, reg}, 2, "VFIX");
    d.ACTP = "c";
    group({"wr", 3}, d, "Part", &c);
    run();
    EXPECT_EQ(error(), "");
    const auto arrays = written();
    EXPECT_EQ(arrays.size(), 1u);
    return arrays.empty() ? Array{} : arrays[0];
  }
};

TEST_F(FixedElementWrite, SetInformationOfAFixedElement) {
  const Array array = write_fixed({2, 0});
  EXPECT_EQ(array.type, "RE");
  ASSERT_GE(array.records.size(), 2u);
  const std::string& info = array.records[1];
  // blanks, NELLST, ACONLY, ACDIM, name, ELSTOR, 2 set names, 2 codes, 2 positions, NELTRD, the "e" name
  EXPECT_EQ(info.substr(32, 24), n12("COM") + n12("REG"));
  // Fixing the first argument gives "ek": the letter e marks a fixed argument and k a free one.
  EXPECT_EQ(info.substr(56, 2), "ek");
  // The two positions follow the IEINT values, then NELTRD is 1.
  EXPECT_EQ(ints_at(info, 58, 3), (std::vector<i4>{2, 0, 1}));
  EXPECT_EQ(info.substr(70, 12), n12("agri"));
  EXPECT_EQ(real_at(array.records.back(), array.records.back().size() - 8), 2.0f);
}

// The name stored for an argument fixed at one element is that element's,
// wherever its set's names stand in STEL; the record keeps its number.
TEST_F(FixedElementWrite, SetInformationOfAnElementOfALaterSet) {
  const Array array = write_fixed({0, 2});
  ASSERT_GE(array.records.size(), 2u);
  const std::string& info = array.records[1];
  // With the second argument fixed the letters swap to "ke", and the stored name is REG's element
  // 2, "eu".
  EXPECT_EQ(info.substr(56, 2), "ke");
  EXPECT_EQ(ints_at(info, 58, 3), (std::vector<i4>{0, 2, 1}));
  EXPECT_EQ(info.substr(70, 12), n12("eu"));
}

TEST_F(WriteStatementTest, SetMappings) {
  MappingRecord m;
  m.letter = "c";
  m.name = "MAP";
  m.domain = com;
  m.range = reg;
  // Letter "c" writes the mapping as character type "1C", holding the names of the range elements;
  // letter "i" writes it as integer type "2I". Both long names give the set sizes, COM(3) and
  // REG(2).
  group({"wm", 3}, write_of(3, "M", {com}, 2, "MAPC"), "", nullptr, &m);
  m.letter = "i";
  group({"wm", 4}, write_of(3, "M", {com}, 2, "MAPI"), "", nullptr, &m);
  run(2);
  ASSERT_EQ(error(), "");
  const auto arrays = written();
  ASSERT_EQ(arrays.size(), 2u);
  EXPECT_EQ(arrays[0].type, "1C");
  EXPECT_EQ(arrays[0].lname, "Mapping MAP from COM(3) to REG(2)");
  EXPECT_NE(arrays[0].records.back().find(n12("eu") + n12("usa") + n12("eu")), std::string::npos);
  EXPECT_EQ(arrays[1].type, "2I");
  EXPECT_EQ(arrays[1].lname, "Mapping MAP from COM(3) to REG(2)");
}

TEST_F(WriteStatementTest, AMappingValueOutsideTheRangeSet) {
  // The value 3 at agri lies outside 1..2, the size of the range set REG, so the write is refused
  // with that element named.
  test_store[2].ivalues = {2, 3, 1};
  MappingRecord m;
  m.letter = "c";
  m.name = "MAP";
  m.domain = com;
  m.range = reg;
  group({"wm", 3}, write_of(3, "M", {com}, 2, "MAPC"), "", nullptr, &m);
  run();
  EXPECT_EQ(error(), "E-Value out of range");
  EXPECT_NE(flat(term.take()).find("Value 3 of mapping 'MAP' at element 'agri' is not between 1 and 2."),
            std::string::npos);
}

TEST_F(WriteStatementTest, TwoWritesToOneFileAppend) {
  group({"wr", 3}, write_of(1, "V", {com, reg}, 2, "VOUT"), "first");
  group({"wr", 4}, write_of(2, "W", {com}, 2, "WOUT"), "second");
  run(2);
  ASSERT_EQ(error(), "");
  // wrigno ends at the group number of the last write, 4.
  EXPECT_EQ(wrigno, 4);
  EXPECT_TRUE(wrdone);
  const auto arrays = written();
  ASSERT_EQ(arrays.size(), 2u);
  EXPECT_EQ(arrays[0].header + arrays[1].header, "VOUTWOUT");
  EXPECT_NE(term.take().find("Writing 'W'"), std::string::npos);
}

TEST_F(WriteStatementTest, ALentStorageIsWrittenAsItsCopyInRcmemWouldBe) {
  PartRecord s;  // W(MAN)
  s.sets = {man};
  s.NSSMAP = {1};
  s.chain = {1};
  DescriptionRecord w = write_of(2, "W", {com}, 2, "WOUT");
  w.ACTP = "S";
  // Each pair of groups is written twice, so the two run(2) calls read the same pair one after the
  // other.
  for (int lent = 0; lent < 2; ++lent) {
    group({"wr", 3}, write_of(1, "V", {com, reg}, 2, "VOUT"), "whole");
    group({"wr", 4}, w, "part", &s);
  }
  run(2);
  ASSERT_EQ(error(), "");
  // RCMEM is zeroed after the storage is lent; identical output from the second run therefore
  // cannot have come from RCMEM.
  lend_storage_in_place();
  DXINC4.RCMEM.assign(DXINC4.RCMEM.size(), 0.0f);
  run(2);
  ASSERT_EQ(error(), "");
  // The writes leave RCMEM all zero, and the checks below require arrays 2 and 3 to equal arrays 0
  // and 1 record for record.
  EXPECT_EQ(std::count(DXINC4.RCMEM.begin(), DXINC4.RCMEM.end(), 0.0f), static_cast<long>(DXINC4.RCMEM.size()));
  const auto arrays = written();
  ASSERT_EQ(arrays.size(), 4u);
  EXPECT_EQ(arrays[2].header + arrays[3].header, "VOUTWOUT");
  EXPECT_EQ(arrays[2].records, arrays[0].records);
  EXPECT_EQ(arrays[3].records, arrays[1].records);
}

TEST_F(WriteStatementTest, NothingIsWrittenInThePreliminaryPass) {
  // In the preliminary pass the group is read and wrdone is set, but no file is opened and nothing
  // is written.
  preliminary_pass();
  group({"wr", 3}, write_of(1, "V", {com, reg}, 2, "VOUT"), "first");
  run();
  EXPECT_EQ(error(), "");
  EXPECT_TRUE(wrdone);
  EXPECT_EQ(read_file(dir.file("out.har")), "");
  EXPECT_EQ(lfnowr, 0);
  EXPECT_EQ(term.take().find("Writing"), std::string::npos);
}

TEST_F(WriteStatementTest, AllSetsOnlyToHeaderArrayFiles) {
  DescriptionRecord d = write_of(1, "ALLSETS", {}, -1, "    ");
  // CSNO -3 with CSTP "S" asks for all sets, and text form "t" is refused for that.
  d.CSNO = -3;
  d.CSTP = "S";
  d.form = "t";
  group({"wr", 3}, d);
  run();
  EXPECT_EQ(error(), "E-Problem when CSTP=S");
}


// Writes to the GAMS file of logical file 3 and the set-element writes.
class GamsWriteTest : public WriteStatementTest {
 protected:
  // Logical file 3 becomes an empty GAMS-form file out.gms; logical file 2 is still out.har.
  void SetUp() override {
    WriteStatementTest::SetUp();
    afn(3) = std::string_view(dir.file("out.gms"));
    flfm(3) = "g";
    write_file(dir.file("out.gms"), "");
    i4 unit = kWrun;
    KLUNIT("w80", unit, err);  // the write unit as the unit table hands it out
    KLSEHA("on", err);
    CD9077.newer = true;  // as in every run of the program: all sets are written
  }
  DescriptionRecord gams_write_of(i4 csno, std::string_view name, std::vector<i4> sets) const {
    DescriptionRecord d = write_of(csno, name, std::move(sets), 3, "    ");
    d.form = "g";
    return d;
  }
  DescriptionRecord set_write(i4 set, i4 lfno, std::string_view form, std::string_view header) const {
    DescriptionRecord d;
    d.CSNO = -set;
    d.name = model.stnm.get(static_cast<std::size_t>(set));
    d.CSTP = "s";
    d.lfno = lfno;
    d.form = form;
    d.header = header;
    return d;
  }
  std::string gams() {
    rt::close(kWrun);
    return read_file(dir.file("out.gms"));
  }
};

TEST_F(GamsWriteTest, CoefficientsAndPartsFixedAtElementsGoWhole) {
  // V's zero element agri/usa is left out of the listing, and the N store gives only eu/usa a
  // non-zero value.
  test_store[0].values = {1, 0, 3, 4, 5, 0.5f};
  test_store[3].ivalues = {0, 2, 0, 0};
  group({"wr", 3}, gams_write_of(1, "V", {com, reg}));
  group({"wr", 4}, gams_write_of(4, "N", {reg, reg}));
  PartRecord c;
  DescriptionRecord part = gams_write_of(2, "W", {com});
  part.ACTP = "c";
  c.IEINT = {3};
  // W fixed at element 3 is still written whole, all three values, as the "size 3" message below
  // confirms.
  group({"wr", 5}, part, "", &c);
  run(3);
  ASSERT_EQ(error(), "");
  // Values are written with the first set varying fastest, one quoted element tuple per line.
  EXPECT_EQ(gams(),
            " \nPARAMETER V( COM, REG)  /\n \n"
            "\"food\".\"usa\"    0.100000000000E+01\n"
            "\"serv\".\"usa\"    0.300000000000E+01\n"
            "\"food\".\"eu\"    0.400000000000E+01\n"
            "\"agri\".\"eu\"    0.500000000000E+01\n"
            "\"serv\".\"eu\"    0.500000000000E+00\n \n/;\n"
            " \nPARAMETER N( REG, REG)  /\n \n\"eu\".\"usa\"    0.200000000000E+01\n \n/;\n"
            " \nPARAMETER W( COM)  /\n \n"
            "\"food\"    0.700000000000E+01\n\"agri\"    0.800000000000E+01\n\"serv\"    0.900000000000E+01\n \n/;\n");
  EXPECT_TRUE(shown_all({"Writing 'V'", "(Written real array, size 3x2.)", "Writing 'N'",
                         "(Written real array, size 2x2.)", "(Written real array, size 3.)"}));
}

TEST_F(GamsWriteTest, APartThroughSubsetsIsRefusedBeforeAnythingIsWritten) {
  DescriptionRecord d = gams_write_of(1, "V", {com, reg});
  // ACTP "S" with a subset in the part record is refused by QGSCRS.
  d.ACTP = "S";
  PartRecord p;
  p.IEINT = {0, 0};
  p.sets = {man, reg};
  p.NSSMAP = {1, 0};
  p.chain = {1};
  group({"wr", 3}, d, "", &p);
  run();
  EXPECT_EQ(error(), "E-Unexpected ACTP");
  EXPECT_TRUE(shown_all({"A fatal error has occurred while running this program.",
                         "(ERROR RETURN FROM ROUTINE: QGSCRS)"}));
  // The GAMS file stays empty because the refusal came before any output.
  EXPECT_EQ(gams(), "");
}

TEST_F(GamsWriteTest, TheElementsOfOneSetAndOfAllSets) {
  model.stlb(static_cast<std::size_t>(reg)) = "Regions";
  // The set REG goes to the GAMS file as a SET list, and COM goes to out.har under header COMS.
  group({"wr", 3}, set_write(reg, 3, "g", "    "));
  group({"wr", 4}, set_write(com, 2, "h", "COMS"));
  // This third group writes every set with known elements to out.har under generated headers 0001
  // to 0004.
  DescriptionRecord all = set_write(model.numst, 2, "h", "    ");
  all.CSTP = "S";
  all.name = "ALLSETS";
  group({"wr", 5}, all);
  run(3);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(gams(), " \nSET REG /\n \nusa\neu\n \n/;\n");
  const std::string text = term.take();
  EXPECT_TRUE(in_order(text, {"Writing elements of set 'REG'", "Writing elements of set 'COM'",
                              "(Writing all sets with known elements.)", "(Set 'COM')", "(Set 'EU')"}));
  rt::close(kWrun);
  const std::string out = dir.file("out.har");
  // out.har ends up holding COMS first and then the four generated headers, in the order they were
  // written.
  EXPECT_EQ(headers_of(out), (std::vector<std::string>{"COMS", "0001", "0002", "0003", "0004"}));
  EXPECT_EQ(array_on_file(out, "COMS").type, "1C");
  EXPECT_EQ(array_on_file(out, "COMS").lname, "Set COM");
  // The long name of a set array is "Set" and the set name padded to a fixed width, followed by
  // the set's label.
  EXPECT_EQ(array_on_file(out, "0002").lname, "Set REG          Regions");
  EXPECT_EQ(array_on_file(out, "0002").strings, (std::vector<std::string>{"usa", "eu"}));
}

}  // namespace
}  // namespace kel::test
