// Check-on-read: arrays read with their labelling and compared with the model.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/blocks/mmrdel.h"
#include "engine/statements/check_on_read.h"
#include "platform/files.h"
#include "statement_fixture.h"

namespace kel::test {
namespace {

// The unit the header file is written on and then read from.
constexpr i4 kCheckUnit = 31;

class CheckOnReadTest : public StatementTest {
 protected:
  // model.add returns each set's number, which read passes as the sets of the model's array.
  void SetUp() override {
    StatementTest::SetUp();
    com = model.add("COM", {"food", "agri", "serv"});
    reg = model.add("REG", {"usa", "eu"});
    one = model.add("ONE", {"only"});
  }

  // Writes the file's arrays, then reads header "V001" as V(COM, REG) with
  // the letters; the values land in dest.
  void read(std::string_view letters, const std::vector<i4>& sets = {}, const std::vector<i4>& elnums = {}) {
    // The file is closed after writing and opened again for reading, so each read starts at its
    // beginning.
    rt::close(kCheckUnit);
    open_header_file(kCheckUnit, "in.har", false);
    std::array<i4, 7> s{}, e{};
    // Unless told otherwise the model reads V(COM, REG); s and e have 7 slots and the unused ones
    // stay 0.
    const std::vector<i4> ms = sets.empty() ? std::vector<i4>{com, reg} : sets;
    for (std::size_t k = 0; k < ms.size(); ++k) s[k] = ms[k];
    // A nonzero entry in elnums picks one element of that argument's set, e.g. {0, 2} reads REG's
    // element 2.
    for (std::size_t k = 0; k < elnums.size(); ++k) e[k] = elnums[k];
    std::vector<float> work(6);
    Text<70> lname;
    QGGR7C(kCheckUnit, "V001", dest, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1, 1, 1, 1, 0, lname, 6, work, 1,
           letters, "V", static_cast<i4>(ms.size()), s, e, ModelSets::kRoom, model.numst, model.stnm, model.ssz,
           model.stelst, model.elad, model.mmel(), model.stel, MMRDEL.MMRDEL, MMRDEL.rdstel(), err);
  }
  // The array on file has dimensions 3 and 2 here; the table test rewrites it when it needs three
  // arguments.
  void file(const std::vector<FileArg>& args, std::string_view coef = "V") {
    open_header_file(kCheckUnit, "in.har", true);
    write_labelled(kCheckUnit, "V001", coef, values, {3, 2}, args);
  }

  FileArg COM{"COM", {"food", "agri", "serv"}};
  FileArg REG{"REG", {"usa", "eu"}};
  ModelSets model;
  i4 com = 0, reg = 0, one = 0;
  std::vector<float> values{1, 2, 3, 4, 5, 6};
  // dest starts at -1, so any value the read does not deliver shows.
  std::vector<float> dest = std::vector<float>(6, -1.0f);
};

// With the letters "wfny" a set name that differs only warns, one warning is counted, and the
// values are still read.
TEST_F(CheckOnReadTest, SetNameMismatchUnderExactWarnsAndKeepsTheValues) {
  file({COM, {"REGION", {"usa", "eu"}}});
  read("wfny");
  EXPECT_EQ(error(), "W-Check-on-read warning (see KLD-3, section 4.4)");
  const std::string out = term.take();
  EXPECT_NE(out.find("(%%WARNING. Set info mismatch reading from header 'V001')"), std::string::npos) << out;
  EXPECT_EQ(out.find("Set at argument"), std::string::npos) << "stage 2 writes no test message";
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(dest, values);
}

// One element name differs and the second letter f makes it fatal: the report names the element,
// the set and the argument, then traces back through QGCSE and QGGR7C.
TEST_F(CheckOnReadTest, ElementMismatchUnderFatalLetterStops) {
  file({{"COM", {"food", "AGRIC", "serv"}}, REG});
  read("wfny");
  EXPECT_EQ(error(), "E:Check-on-read fatal error");
  const std::string out = term.take();
  for (const char* line : {"Element number 2 in set at argument 1 on file", "is 'AGRIC' but expected 'agri'.",
                           "(Set is 'COM'.)", "(Element information mismatch reading from header 'V001')",
                           " To turn off check-on-read, see KLD-3 section 4.4.", "(ERROR RETURN FROM ROUTINE: QGCSE)",
                           "(ERROR RETURN FROM ROUTINE: QGGR7C)"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(warnings(), 0);
}

// One row per case: the file's arguments, the letters, and the error text
// and kind expected ("" for none).
struct Case {
  const char* what;
  std::vector<FileArg> args;
  const char* letters;
  const char* coef;
  const char* error;
  const char* kind;
};

// As the cases show, the four letters govern in turn the set names, the element names, the
// coefficient name and exactness, with f giving a fatal error and w a warning, and upper-case N
// still warning.
TEST_F(CheckOnReadTest, LettersAndLabellingTable) {
  const FileArg region{"REGION", {"usa", "eu"}};
  const FileArg com_case{"com", {"FOOD", "Agri", "serv"}};
  const FileArg reg_prefix{"RE", {"usa", "eu"}};
  const FileArg single{"ONE", {"only"}};
  // The first argument on the file is coded 'e' with 2.
  const FileArg fixed{"COM", {"agri"}, 'e', 2};
  const FileArg bad_names{"COM", {"x", "y", "z"}};
  const char* W = "W-Check-on-read warning (see KLD-3, section 4.4)";
  const char* F = "E:Check-on-read fatal error";
  const std::vector<Case> cases = {
      {"all off: nothing checked", {bad_names, region}, "nnnn", "X", "", ""},
      {"upper case is not all off: everything warns", {bad_names, REG}, "NNNN", "V", W, "Element"},
      {"matching labelling", {COM, REG}, "ffff", "V", "", ""},
      {"set case ignored, element case ignored", {com_case, REG}, "ffny", "V", "", ""},
      {"a prefix of a set name is another set", {COM, reg_prefix}, "fnny", "V", F, "Set"},
      {"not exact: an unexpected set, letter f", {COM, region}, "fnnn", "V", F, "Set"},
      {"not exact: an unexpected set, letter w", {COM, region}, "wnnn", "V", W, "Set"},
      {"not exact: an unexpected set, letter y", {COM, region}, "ynnn", "V", "", ""},
      {"not exact: a one-element set on the file drops out", {COM, single, REG}, "ffnn", "V", "", ""},
      {"not exact: a fixed element on the file drops out", {fixed, COM, REG}, "ffnn", "V", "", ""},
      {"exact: an extra argument is counted", {COM, single, REG}, "fnny", "V", F, "Number of arguments"},
      {"coefficient name", {COM, REG}, "nnfn", "W", F, "Coefficient"},
      {"coefficient name warns", {COM, REG}, "nnwn", "W", W, "Coefficient"},
      {"two tests: the set is reported before the coefficient", {COM, region}, "wnwy", "W", W, "Set"},
      {"set letter n, exact: the count is not tested", {COM, single, REG}, "nnny", "V", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt::close(kCheckUnit);
    file(c.args, c.coef);
    std::vector<i4> sizes;
    // Output from writing the file is dropped, so only the read's output is tested.
    term.take();
    // With three arguments the file is rewritten with a middle argument of size 1, or, when the
    // first argument is coded 'e', with that first argument of size 1 instead.
    if (c.args.size() == 3) {  // the file's array has a middle argument of size 1
      rt::close(kCheckUnit);
      open_header_file(kCheckUnit, "in.har", true);
      write_labelled(kCheckUnit, "V001", c.coef, values, {3, 1, 2}, c.args);
      if (c.args[0].code == 'e') {
        rt::close(kCheckUnit);
        open_header_file(kCheckUnit, "in.har", true);
        write_labelled(kCheckUnit, "V001", c.coef, values, {1, 3, 2}, c.args);
      }
    }
    err = " ";
    read(c.letters);
    EXPECT_EQ(error(), c.error);
    const std::string out = term.take();
    // Cases with an empty kind look for no mismatch report.
    if (*c.kind) {
      // A fatal report says "information mismatch" and a warning "info mismatch", e.g. "Set
      // information mismatch" for F.
      const std::string what = std::string(c.kind) + (*c.error == 'E' ? " information mismatch" : " info mismatch");
      EXPECT_NE(out.find(what), std::string::npos) << out;
    }
  }
}

// Letters "ffff" test nothing when the file's array carries no labelling, and the values are read.
TEST_F(CheckOnReadTest, UnlabelledArraysAreNotTested) {
  open_header_file(kCheckUnit, "in.har", true);
  write_unlabelled(kCheckUnit, "V001", values, {3, 2});
  read("ffff");
  EXPECT_EQ(error(), "");
  EXPECT_EQ(dest, values);
}

TEST_F(CheckOnReadTest, ModelSingleElementAgainstWholeSetUnderExact) {
  // The model reads V(COM, "eu"): the file holds the whole of REG there.
  file({COM, REG});
  values.resize(6);
  // elnums {0, 2} makes the model read REG's element 2 only, while the file labels that argument
  // with the whole set.
  read("wwny", {com, reg}, {0, 2});
  EXPECT_EQ(error(), "W-Check-on-read warning (see KLD-3, section 4.4)");
  EXPECT_NE(term.take().find("Set/Element info mismatch"), std::string::npos);
}

// The file lists 2 names for COM, which has 3 in the model, so QGCSE reports element 3 as
// different and returns false.
TEST_F(CheckOnReadTest, NamesOutsideTheFilesListCountAsDifferences) {
  // QGCSE called directly with a file list shorter than the model's set.
  CharArray fset(12, 7), codes(1, 7), list(12, 4);
  fset(1) = "COM";
  codes(1) = "k";
  list(1) = "food";
  list(2) = "agri";
  std::array<i4, 7> samest{1}, elpos{}, elstrt{1}, sets{com}, els{};
  bool result = true;
  QGCSE("fffn", "V001", "V", 1, sets, els, ModelSets::kRoom, model.numst, model.stnm, model.ssz, model.stelst,
        model.elad, model.mmel(), model.stel, true, 1, "V", true, fset, samest, codes, elpos, elstrt, 2, list, result,
        err);
  EXPECT_FALSE(result);
  EXPECT_EQ(error(), "E:Check-on-read fatal error");
  EXPECT_NE(term.take().find("Element number 3 in set at argument 1"), std::string::npos);
}

}  // namespace
}  // namespace kel::test
