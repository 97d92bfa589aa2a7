// Element names written as arrays: one set's elements to Header Array, text
// and GAMS files, and every set with known elements to a Header Array file
// at its own header or a header made from its number.
#include "engine/output/set_elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "header_array/real_array_fixture.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/terminal_text.h"
#include "services/unit_table.h"
#include "statement_fixture.h"
#include "support/header_array_files.h"
#include "support/test_support.h"

namespace kel::test {
namespace {

using test::kNotice;
// The unit of sets.har, which is opened for writing before each test.
constexpr i4 kElementsUnit = 30;

class SetElementsTest : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    open_header_file(kElementsUnit, "sets.har", true);
  }
  // Sets S1 .. Sn of two names each, all known.
  void sets(i4 n) {
    for (i4 s = 1; s <= n; ++s) {
      const std::string k = std::to_string(s);
      // Names are a<k> and b<k>, so set 3 holds a3 and b3.
      model.add("S" + k, {"a" + k, "b" + k});
    }
  }
  void all_sets(i4 last, std::string_view form = "h") {
    // A last of 0 writes every set with known elements; a positive last stops after that set.
    QGWASE(form, kElementsUnit, last, ModelSets::kRoom, model.numst, model.stnm, model.ssz, model.stelst, model.elad,
           model.stlb, model.stelhd, model.mmel(), model.stel, err);
  }
  void one_set(std::string_view form, i4 unit, i4 set) {
    QGWSE(form, unit, set, ModelSets::kRoom, model.stnm, model.ssz, model.stelst, model.elad, model.mmel(),
          model.stel, "REGN", "Set REG Regions", err);
  }
  // The headers of the file, once closed.
  std::vector<std::string> headers() {
    // Closing the unit first lets the file be read back whole.
    rt::close(kElementsUnit);
    return headers_of(dir.file("sets.har"));
  }
  ArrayOnFile array(std::string_view header) { return array_on_file(dir.file("sets.har"), header); }

  ModelSets model;
};

TEST_F(SetElementsTest, AllSetsWithKnownElements) {
  model.add("A", {"a1", "a2"});
  // B's elements are not known, so no array 0002 is written for it.
  model.add_unnamed("B", 3);
  model.add("C", {"c1"});
  model.add("D", {"d1", "d2", "d3"});
  model.stlb(3) = "Label of C";
  all_sets(0);
  EXPECT_EQ(error(), "");
  EXPECT_TRUE(in_order(term.take(), {"\n  (Writing all sets with known elements.)\n", "(Set 'A')", "(Set 'C')",
                                     "(Set 'D')"}));
  // Each header is the set's number in four digits.
  EXPECT_EQ(headers(), (std::vector<std::string>{"0001", "0003", "0004"}));
  EXPECT_EQ(array("0003").type, "1C");
  // The long name joins "Set", the set name padded to 12 characters and the set's label.
  EXPECT_EQ(array("0003").lname, "Set " + n12("C") + " Label of C");
  EXPECT_EQ(array("0004").strings, (std::vector<std::string>{"d1", "d2", "d3"}));
  // Element names are stored 12 characters long.
  EXPECT_EQ(array("0004").dim2, 12);
}

TEST_F(SetElementsTest, HeadersOwnOrMadeFromTheNumber) {
  struct Case {
    std::string_view what;
    std::vector<std::pair<std::size_t, std::string_view>> own;
    i4 last;
    std::vector<std::string> headers;
  };
  // The own headers ABCD and abcd match when case is ignored, so sets 3 and 7 both fall back to
  // number headers past the last set: 3 + 12 = 0015 and 7 + 12 = 0019. Set 5's own header 0002 is
  // kept and pushes set 2 to 2 + 12 = 0014. With last 3, set 7 is never reached, so set 3 keeps
  // ABCD.
  const Case cases[] = {
      {"shared in another case", {{3, "ABCD"}, {7, "abcd"}}, 0,
       {"0001", "0002", "0015", "0004", "0005", "0006", "0019", "0008", "0009", "0010", "0011", "0012"}},
      {"a number taken by an own header", {{5, "0002"}}, 0,
       {"0001", "0014", "0003", "0004", "0002", "0006", "0007", "0008", "0009", "0010", "0011", "0012"}},
      {"up to set 3", {{3, "ABCD"}, {7, "abcd"}}, 3, {"0001", "0002", "ABCD"}},
  };
  for (const Case& c : cases) {
    model = ModelSets();
    sets(12);
    for (const auto& [set, head] : c.own) model.stelhd(set) = head;
    rt::close(kElementsUnit);
    // The file is written afresh for each case.
    open_header_file(kElementsUnit, "sets.har", true);
    all_sets(c.last);
    EXPECT_EQ(error(), "") << c.what;
    EXPECT_EQ(headers(), c.headers) << c.what;
  }
  EXPECT_TRUE(shown("\n (Writing all sets with known elements up to set 'S3'.)\n"));
}

TEST_F(SetElementsTest, TheLongNameTakesFiftyThreeCharactersOfTheLabel) {
  model.add("REG", {"AUS"});
  const std::string label(60, 'x');
  model.stlb(1) = label;
  all_sets(0);
  EXPECT_EQ(headers(), std::vector<std::string>{"0001"});
  // "Set ", the name padded to 12 and a blank take 17 characters. That leaves 53 for the label, 70
  // in all.
  EXPECT_EQ(array("0001").lname, "Set REG          " + label.substr(0, 53));
}

TEST_F(SetElementsTest, AllSetsRefusals) {
  sets(3);
  // Text form is refused when writing all sets.
  all_sets(0, "t");
  EXPECT_EQ(error(), "E-Unexpected FLFORM");
  EXPECT_TRUE(in_order(term.take(), {"(Writing all sets with known elements.)", kNotice, "(E-Unexpected FLFORM)"}));
  // A header made from a number that cannot be written: the internal-write
  // report, without the notice.
  rt::arm_fault(rt::FaultOp::InternalWrite, -1, 1, 5004);
  // With the internal write failing at IOSTAT 5004, the refusal comes before any "(Set '" line is
  // shown.
  err = " ";
  all_sets(0);
  EXPECT_EQ(error(), "E-Internal write error");
  const std::string text = term.take();
  EXPECT_TRUE(in_order(text, {"(Writing all sets with known elements.)", "** ERROR during internal write.",
                              "(IOSTAT value is 5004.)", "(ERROR RETURN FROM ROUTINE: QGWASE)"}));
  EXPECT_EQ(text.find(kNotice), std::string::npos);
  EXPECT_EQ(text.find("(Set '"), std::string::npos);
  struct Case {
    i4 last;
    std::string_view text;
  };
  model.elad[1] = model.mmel();  // set 2's second name beyond the names
  // A last beyond the 3 sets, or below 0, is a SETNO problem. With last 0, the call reaches the
  // broken ELAD of set 2.
  for (const Case& c : {Case{4, "E-SETNO problem"}, Case{-1, "E-SETNO problem"}, Case{0, "E-Unexpected ELAD"}}) {
    err = " ";
    all_sets(c.last);
    EXPECT_EQ(error(), c.text) << c.last;
    EXPECT_TRUE(in_order(term.take(), {kNotice, "(ERROR RETURN FROM ROUTINE: QGWASE)"}));
  }
  // None of the refused calls left a header in the file.
  EXPECT_TRUE(headers().empty());
}

TEST_F(SetElementsTest, OneSetToEachForm) {
  const i4 reg = model.add("REG", {"AUS", "USA"});
  i4 text = 0;
  KLUNIT("new", text, err);
  rt::OpenOptions o;
  o.status = rt::OpenStatus::New;
  ASSERT_EQ(rt::open(text, "sets.txt", o), 0);
  one_set("h", kElementsUnit, reg);
  one_set("t", text, reg);
  one_set("g", text, reg);
  EXPECT_EQ(error(), "");
  rt::close(text);
  // Text form gives a count line, one name per line and a blank line. GAMS form wraps the names
  // between "SET REG /" and "/;".
  EXPECT_EQ(read_file(dir.file("sets.txt")), " 2 strings length 12 ;\nAUS\nUSA\n \nSET REG /\n \nAUS\nUSA\n \n/;\n");
  EXPECT_EQ(headers(), std::vector<std::string>{"REGN"});
  EXPECT_EQ(array("REGN").lname, "Set REG Regions");
  EXPECT_EQ(array("REGN").strings, (std::vector<std::string>{"AUS", "USA"}));
  EXPECT_EQ(array("REGN").dim2, 12);
}

TEST_F(SetElementsTest, OneSetRefusals) {
  const i4 reg = model.add("REG", {"AUS", "USA"});
  const i4 unknown = model.add_unnamed("UNK", 2);
  const i4 far = model.add("FAR", {"F1", "F2"});
  model.elad[static_cast<std::size_t>(far - 1)] = model.mmel();  // its second name beyond STEL
  struct Case {
    std::string_view form;
    i4 set;
    std::string_view text;
  };
  // The refusals are an unknown form, a set with status 'u', set numbers 0 and one past the room,
  // and a set whose names overrun STEL, in both h and g form.
  for (const Case& c : {Case{"x", reg, "E-Unexpected FLFORM"}, Case{"h", unknown, "E-Unexpected STELST u"},
                        Case{"h", 0, "E-SETNO problem"}, Case{"h", ModelSets::kRoom + 1, "E-SETNO problem"},
                        Case{"h", far, "E-Unexpected ELAD"}, Case{"g", far, "E-Unexpected ELAD"}}) {
    err = " ";
    one_set(c.form, kElementsUnit, c.set);
    EXPECT_EQ(error(), c.text);
    EXPECT_TRUE(in_order(term.take(), {kNotice, "(ERROR RETURN FROM ROUTINE: QGWSE)"})) << c.text;
  }
  EXPECT_TRUE(headers().empty());
}

}  // namespace
}  // namespace kel::test
