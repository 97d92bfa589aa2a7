// Set mappings on text files: numbers and names with their comments, the
// range comment, and the faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_files/set_mappings.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// REG (r1 to r3) maps to AGG (a1, a2); sets 3 and 4 of 12-character names
// have no element names.
class SetMappings : public test::TextFileTest {
 protected:
  // r1 to r3 fill name positions 1 to 3, and a1 and a2 fill positions 4 and 5, matching setpos 1
  // and 4. Sets 3 and 4 have setpos 0.
  void SetUp() override {
    TextFileTest::SetUp();
    const char* names[] = {"r1", "r2", "r3", "a1", "a2"};
    for (std::size_t i = 0; i < 5; ++i) elnams(i + 1) = names[i];
    setnam(1) = "REG";
    setnam(2) = "AGG";
    setnam(3) = "DOMAINSET_12";
    setnam(4) = "TARGETSET_12";
  }
  // Writes the mapping to a new file, closes and removes it, and returns its text. dom and tgt are
  // set numbers from 1, and name is padded to 12 characters.
  std::string written(std::string_view form, i4 dom, i4 tgt, std::string_view name = "MAP1") {
    const i4 u = new_file("m.txt");
    err = " ";
    WRMPTX(form, u, Text<12>(name).view(), static_cast<i4>(imem.size()), imem, pos, dom, tgt, 4, sizes, setnam.ref(),
           setpos, 5, elnams.ref(), err);
    const std::string text = closed(u, "m.txt");
    rt::remove_file("m.txt");
    return text;
  }
  // pos counts the entries before the mapping's values. With pos 1 the three values are imem[1] to
  // imem[3] (2, 1 and 2), and the 9s on either side are never written.
  std::vector<i4> imem{9, 2, 1, 2, 9};
  i4 pos = 1;
  std::vector<i4> sizes{3, 2, 3, 2};
  std::vector<i4> setpos{1, 4, 0, 0};
  CharArray setnam{12, 4}, elnams{12, 5};
};

TEST_F(SetMappings, NumbersWithTheirComments) {
  EXPECT_EQ(written("i", 1, 2), " 3 integer longname\n \"Mapping MAP1 from REG(3) to AGG(2)\" ;\n"
                                "2         ! r1           maps to a2\n"
                                "1         ! r2           maps to a1\n"
                                "2         ! r3           maps to a2\n");
  // For sets without element names, each comment names the elements by number and set.
  EXPECT_EQ(written("i", 3, 4, "MAPPINGNAME1"),
            " 3 integer longname\n \"Mapping MAPPINGNAME1 from DOMAINSET_12(3) to TARGETSET_12(2)\" ;\n"
            "2         ! Element number 1 of set DOMAINSET_12 maps to element number 2 of set TARGETSET_12\n"
            "1         ! Element number 2 of set DOMAINSET_12 maps to element number 1 of set TARGETSET_12\n"
            "2         ! Element number 3 of set DOMAINSET_12 maps to element number 2 of set TARGETSET_12\n");
  EXPECT_THAT(written("i", 1, 4), HasSubstr("\n2         ! r1           maps to element number 2 of set TARGETSET_12\n"));
  EXPECT_THAT(written("i", 3, 2), HasSubstr("\n2         ! Element number 1 of set DOMAINSET_12 maps to a2\n"));
  // r2 now maps to 0 and r3 to 7, both outside 1 to 2. In number form these values are still
  // written, each with a warning comment, and err stays blank.
  imem[2] = 0;
  imem[3] = 7;
  const std::string text = written("i", 1, 2);
  EXPECT_THAT(text, HasSubstr("\n0         ! %% Value not in the required range 1 to 2\n"
                              "7         ! %% Value not in the required range 1 to 2\n"));
  EXPECT_EQ(text.find("\n0 ") + 1 + 52, text.find("2\n7"));  // the size in column 53
  EXPECT_TRUE(err.blank());
}

// In name form each target name is padded to 15 columns before its comment.
TEST_F(SetMappings, NamesWithTheirComments) {
  EXPECT_EQ(written("c", 1, 2), " 3 strings length 12 longname\n \"Mapping MAP1 from REG(3) to AGG(2)\" ;\n"
                                "a2             ! r1           maps to a2\n"
                                "a1             ! r2           maps to a1\n"
                                "a2             ! r3           maps to a2\n");
  EXPECT_THAT(written("c", 3, 2), HasSubstr("\na2             ! Element number 1 of set DOMAINSET_12 maps to a2\n"));
}

// With an empty domain, only the count line and the long name are written.
TEST_F(SetMappings, ADomainOfNoElements) {
  sizes[0] = 0;
  EXPECT_EQ(written("i", 1, 2), " 0 integer longname\n \"Mapping MAP1 from REG(0) to AGG(2)\" ;\n");
}

TEST_F(SetMappings, FaultsBeforeAnyLine) {
  // Target set 4 has no element names, so the name form is refused and nothing is written.
  EXPECT_EQ(written("c", 1, 4), "");
  EXPECT_EQ(error(), "E-Unexpected CODESK for WRTP c");
  EXPECT_EQ(written("x", 1, 2), "");
  EXPECT_EQ(error(), "E-Unexpected WRTP");
  out();
  // Names cannot be written for a value outside the target set: all are tested first.
  imem[3] = 3;
  // Because every value is checked before the first line, one out-of-range value leaves the file
  // empty. The terminal then names the value, the mapping, the element and the range.
  EXPECT_EQ(written("c", 1, 2), "");
  EXPECT_EQ(error(), "E-Value out of range");
  EXPECT_THAT(out(), HasSubstr(screen(" \n %% Value 3 of mapping 'MAP1' at element 'r3' is not between 1 and 2.\n")));
  imem[3] = 2;
  // With pos 3 the values would take imem[3] to imem[5], one entry past the five held.
  pos = 3;  // the values would run past the memory
  EXPECT_EQ(written("i", 1, 2), "");
  EXPECT_EQ(error(), "E-Unexpected NMEM");
  pos = 1;
  // imem[1] is the first value, so only the two header lines are written.
  imem[1] = -1;  // a negative number: the lines before it stay
  EXPECT_EQ(written("i", 1, 2), " 3 integer longname\n \"Mapping MAP1 from REG(3) to AGG(2)\" ;\n");
  EXPECT_EQ(error(), "E-Negative integer not allowed here");
}

}  // namespace
}  // namespace kel
