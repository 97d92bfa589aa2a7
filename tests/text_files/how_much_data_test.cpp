// The "how much data" information: its grammar, the syntax help and the
// faults of the parser, and the check of the type found.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "text_files/how_much_data.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Holds every output of one TXHMDF call. nsizes starts at -1 so that an untouched count is not
// mistaken for 0. type is seeded by parse() before the call. sizes and kinds have seven slots,
// matching the 1 to 7 sizes the grammar allows, and argnam holds seven names of 12 characters.
struct Parsed {
  std::array<i4, 7> sizes{};
  i4 nsizes = -1;
  Text<1> type;
  Text<3> order;
  bool nothing = false, wellfm = false, hdfnd = false, lnfnd = false, cffnd = false;
  Text<4> header;
  Text<70> lname;
  Text<12> coefnm;
  std::array<i4, 7> kinds{};
  CharArray argnam{12, 7};
};

// SetUp registers two set names, REG and COM, in a table of 62 slots. Coefficient arguments are
// checked against these names, so an argument such as XYZ is refused as an unknown set.
class HowMuchData : public test::TextFileTest {
 protected:
  void SetUp() override {
    TextFileTest::SetUp();
    setnam(1) = "REG";
    setnam(2) = "COM";
  }
  // Parses the file's content; expected is the type to check ("" for none).
  Parsed parse(std::string_view content, std::string_view expected = "", bool chkcof = false, i4 nsets = 2) {
    // The content goes into a fresh h.txt opened for reading, and the unit is closed after the
    // call, so no parse sees a file position left by an earlier one.
    const i4 u = old_file("h.txt", content);
    Parsed p;
    // type is input as well as output. With no expected type it is seeded with "?" and the check
    // flag passed is false. With one, it carries the expected letter, and it keeps that letter
    // even when the file holds another type.
    p.type = expected.empty() ? "?" : expected;
    // err is blanked before each call, so a fault set by an earlier parse cannot satisfy this
    // parse's err.blank() checks.
    err = " ";
    // 62 is the capacity of setnam, matching its 62 slots. nsets says how many of them are filled:
    // 2 by default, and 0 where coefficients must be refused.
    TXHMDF(u, p.sizes, p.nsizes, !expected.empty(), p.type, p.order, p.nothing, p.wellfm, p.hdfnd, p.header, p.lnfnd,
           p.lname, chkcof, p.cffnd, 62, nsets, setnam.ref(), p.coefnm, p.kinds, p.argnam.ref(), err);
    rt::close(u);
    return p;
  }
  CharArray setnam{12, 62};
};

TEST_F(HowMuchData, WellFormedInformation) {
  struct Case {
    std::string_view text;
    std::array<i4, 7> sizes;
    i4 nsizes;
    std::string_view type, order;
  };
  // Sizes not given are filled with 1 up to seven entries. Type defaults to "r" and order to
  // "row". Anything after the semicolon is ignored, and "!" starts a comment to the end of the
  // line. "3 strings length 12" becomes sizes 3 and 12 with type "c", and a single size of 0 is
  // accepted.
  const Case cases[] = {
      {"2 3  real ;\n", {2, 3, 1, 1, 1, 1, 1}, 2, "r", "row"},
      {"2 3 ;\n", {2, 3, 1, 1, 1, 1, 1}, 2, "r", "row"},
      {"2,3 REAL Row_Order ;\n", {2, 3, 1, 1, 1, 1, 1}, 2, "r", "row"},
      {"! a comment line\n\n 2 3 ! sizes\n real row_order\n ; 9 9 ignored\n", {2, 3, 1, 1, 1, 1, 1}, 2, "r", "row"},
      {" 4 3  integer col_order;\n", {4, 3, 1, 1, 1, 1, 1}, 2, "i", "col"},
      {" 2,3, real spreadsheet;\n", {2, 3, 1, 1, 1, 1, 1}, 2, "r", "sso"},
      {"1 2 3 4 5 6 7 ;\n", {1, 2, 3, 4, 5, 6, 7}, 7, "r", "row"},
      {"3 strings length 12 ;\n", {3, 12, 1, 1, 1, 1, 1}, 2, "c", "row"},
      {"0 real;\n", {0, 1, 1, 1, 1, 1, 1}, 1, "r", "row"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.text);
    EXPECT_TRUE(p.wellfm) << c.text;
    EXPECT_FALSE(p.nothing);
    EXPECT_EQ(p.sizes, c.sizes) << c.text;
    EXPECT_EQ(p.nsizes, c.nsizes) << c.text;
    EXPECT_EQ(p.type, c.type) << c.text;
    EXPECT_EQ(p.order, c.order) << c.text;
    EXPECT_TRUE(err.blank());
  }
  // A well-formed parse writes nothing to the screen.
  EXPECT_EQ(out(), "");
}

TEST_F(HowMuchData, HeaderLongNameAndCoefficient) {
  // The header is compared with str(), so its trailing blanks in "AB  " must survive. The long
  // name crosses a line break and keeps the ";" and "," inside its quotes without ending the
  // information.
  Parsed p = parse(" 2 3  real row_order header \"AB  \" longname\n \"Values of a ; b, c\" ;\n");
  EXPECT_TRUE(p.wellfm);
  EXPECT_TRUE(p.hdfnd);
  EXPECT_EQ(p.header.str(), "AB  ");
  EXPECT_TRUE(p.lnfnd);
  EXPECT_EQ(p.lname, "Values of a ; b, c");
  // With chkcof true the coefficient is parsed and echoed on the screen. kinds gets 1 and -2 for
  // the two arguments and 0 for the five unused slots, and argnam(2) holds food without its
  // quotes.
  p = parse("2 3 coefficient ABC(REG,\"food\":COM) ;\n", "r", true);
  EXPECT_TRUE(p.wellfm);
  EXPECT_TRUE(p.cffnd);
  EXPECT_EQ(p.coefnm, "ABC");
  EXPECT_EQ(p.kinds, (std::array<i4, 7>{1, -2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::string(trimmed(p.argnam.ref().get(2))), "food");
  EXPECT_EQ(out(), screen(" \n Coefficient = ABC (REG,\"food\":COM).\n"));
  // With nsets 0 the coefficient is not taken: cffnd stays false, yet the information still counts
  // as well formed and only a note is shown.
  p = parse("2 3 coefficient ABC (REG,COM) ;\n", "r", true, 0);  // no sets: the part is absent
  EXPECT_TRUE(p.wellfm);
  EXPECT_FALSE(p.cffnd);
  EXPECT_THAT(out(), HasSubstr("\n  No sets defined for coefficients.\n"));
}

TEST_F(HowMuchData, NothingOnTheFile) {
  // An empty file, and one holding only comments and blank lines, both set nothing and wellfm with
  // no error and no output.
  for (std::string_view text : {"", "! only\n\n   ! comments\n"}) {
    const Parsed p = parse(text);
    EXPECT_TRUE(p.nothing);
    EXPECT_TRUE(p.wellfm);
    EXPECT_TRUE(err.blank());
  }
  EXPECT_EQ(out(), "");
}

// The help shown for a fault, ending with its message; the help for real
// and integer data, for strings, or both while the type is open.
std::string help(std::string_view type, std::string_view message) {
  // The real/integer part is added unless the type is "c", and the strings part unless the type is
  // "r" or "i". An open type "" therefore gets both parts, followed by the common tail that ends
  // with the fault's message.
  std::string h;
  if (type != "c")
    h += " For real or integer data, the expected format is\n"
         "   <sizes>  <type>  <order>  <header>  <longname> ;\n"
         "  where <sizes> is a list of 1 to 7 positive integers,\n"
         "        <type> is either 'real' or 'integer', and\n"
         "        <order> is either 'row_order', 'col_order' or 'spreadsheet'.\n";
  if (type != "r" && type != "i")
    h += " For character string data, the expected format is\n"
         "   <n1>  strings length <n2>  <header> <longname> ;\n"
         "       where <n1> and <n2> are positive integers specifying respectively\n"
         "     the number of strings and the length of each string.\n";
  h += "  <header> and <longname> are optional.\n"
       " \n"
       " They take the form HEADER \"....\" and LONGNAME \".....\" respectively.\n"
       " In all cases a semicolon ';' is required at the end.\n"
       " Detailed syntax and examples are in KLD-4, Chapter 6.\n"
       " \n"
       "  When reading \"amount of data\" information from a text file,\n"
       "  " + std::string(message) + ".\n";
  return h;
}

TEST_F(HowMuchData, FaultsShowTheHelpAndTheLine) {
  // expected: the type checked ("" none); help: the type the help is for
  // (the type found so far when none is checked, "" while it is open).
  struct Case {
    std::string_view text, expected, help, message;
  };
  // "2 3 4 integer" fails because integer data take at most 2 sizes. A number after a type or
  // order word is refused. A header name may have at most 4 characters, and an empty pair of
  // quotes counts as two adjacent quote marks.
  const Case cases[] = {
      {"1 2 3 4 5 6 7 8 ;\n", "", "", "found more than 7 sizes"},
      {"2 3 4 integer ;\n", "", "i", "more than 2 sizes were specified for integer data"},
      {"real 3 ;\n", "r", "r", "found an integer after one of order, type etc was specified"},
      {"2 header \"ABCDE\" ;\n", "r", "r", "found header name with more than 4 characters"},
      {"2 header \"\" ;\n", "r", "r", "did not expect two adjacent \""},
      {"2 header AB ;\n", "r", "r", "was expecting \""},
      {"2 longname \"AB ;\n", "r", "r", "was expecting closing \""},
      {"2 3 strings length 12 ;\n", "", "c", "more than one size was given before the word 'strings'"},
      {"3 strings long 12 ;\n", "c", "c", "expecting 'length'"},
      {"3 strings length L ;\n", "c", "c", "expecting integer to indicate length of each string"},
      {"2 real real ;\n", "", "r", "type was specified twice"},
      {"2 real strings ;\n", "", "r", "Type already specified in character case"},
      {"2 row_order col_order ;\n", "", "", "order found specified twice"},
      {"real ;\n", "r", "r", "no sizes were specified"},
      {"2 coefficient ;\n", "r", "r", "no coefficient name was specified"},
      {"!! a\n", "", "", "encoutered unexpected word '!'"},
      {"2 3 matrix ;\n", "i", "i", "encoutered unexpected word 'matrix'"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.text, c.expected);
    // Every fault leaves wellfm false, and the parser resets order to "xxx". When no type was
    // being checked it also resets type to "x".
    EXPECT_FALSE(p.wellfm) << c.text;
    EXPECT_TRUE(err.blank()) << c.text;  // recovery mode
    EXPECT_EQ(p.order, "xxx");
    if (c.expected.empty()) {
      EXPECT_EQ(p.type, "x");
    }
    // The screen echoes the file's first line without its newline. For "!! a" the echo shows "!
    // a", with one "!" fewer.
    std::string_view line = c.text.substr(0, c.text.size() - 1);
    if (line == "!! a") line = "! a";
    EXPECT_EQ(out(), screen(help(c.help, c.message) + "Line: " + std::string(line) + "\n \n")) << c.text;
  }
}

TEST_F(HowMuchData, ATypeOtherThanTheOneExpected) {
  // A type other than the one checked gives a short message with no syntax help. A file with no
  // type word counts as real, so checking for "i" fails as well.
  const Parsed p = parse("3 integer ;\n", "r");
  EXPECT_FALSE(p.wellfm);
  EXPECT_EQ(p.type, "r");
  EXPECT_EQ(out(), screen(" \nExpected real data but found integer data on the file.\nLine: 3 integer ;\n \n"));
  parse("3 ;\n", "i");  // no type given is real
  EXPECT_THAT(out(), HasSubstr("Expected integer data but found real data on the file."));
  bool same = true;
  // KLCDT given the letter "x", which is not one of the types, sets an error rather than a
  // mismatch.
  KLCDT("r", "x", same, err);
  EXPECT_EQ(error(), "E-Unexpected NEWTPE");
}

TEST_F(HowMuchData, LinesOfMoreThan500Characters) {
  const std::string values = "2 3 real ;";
  // 491 blanks plus the 10 characters of "2 3 real ;" end in column 501, one past the limit. The
  // line is refused, then echoed, then followed by an empty line.
  const std::string padded = std::string(491, ' ') + values;  // ends in column 501
  Parsed p = parse(padded + "\n");
  EXPECT_FALSE(p.wellfm);
  std::string shown = out();
  EXPECT_THAT(shown, HasSubstr(screen(" \n %% Unable to read the file since the\n"
                                      " above line from the file has more than 500 characters.\n"
                                      "  Please modify the file to break this line into shorter lines.\n")));
  EXPECT_THAT(shown, HasSubstr("2 3 real ;\n  \n"));  // the line, then an empty line
  // Text past column 512 is seen too: the line is refused, not cut.
  p = parse("2 3" + std::string(520, ' ') + "real ;\n");
  EXPECT_FALSE(p.wellfm);
  // Clears the captured screen so that the next parse's output starts empty.
  out();
  // A comment before column 501 leaves a line that fits.
  p = parse(values + "  ! " + std::string(600, 'x') + "\n");
  // The "!" sits in column 13, so only "2 3 real ;" counts, and the 600 x's past column 500 do not
  // make the line too long.
  EXPECT_TRUE(p.wellfm);
  EXPECT_EQ(p.nsizes, 2);
}

TEST_F(HowMuchData, EndOfFileInsideTheInformationAndOutsideRecoveryMode) {
  // The end of file arrives before the semicolon: wellfm is false, but nothing stays false because
  // some information was found.
  Parsed p = parse("2 3 real\n");
  EXPECT_FALSE(p.wellfm);
  EXPECT_FALSE(p.nothing);
  EXPECT_EQ(out(), screen(" \n  End of file reached unexpectedly while reading data from a text file.\nLine: 2 3 real\n \n"));
  // Leaving recovery mode turns the same kind of fault into an error in err, with a trace naming
  // TXHMDF.
  KLSREC(false);
  p = parse("2 3 matrix ;\n");
  EXPECT_EQ(error(), "E-Unexpected input in non-recovery mode");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: TXHMDF)"));
  const i4 u = old_file("x.txt", "2 ;\n");
  (void)u;
  Parsed q;
  err = " ";
  // Unit 0, a capacity of 1 and no sets are passed, and the call is expected to set the error
  // "Unexpected ACTUN".
  TXHMDF(0, q.sizes, q.nsizes, false, q.type, q.order, q.nothing, q.wellfm, q.hdfnd, q.header, q.lnfnd, q.lname, false,
         q.cffnd, 1, 0, setnam.ref(), q.coefnm, q.kinds, q.argnam.ref(), err);
  EXPECT_EQ(error(), "E-Unexpected ACTUN");
}

TEST_F(HowMuchData, CoefficientFaults) {
  Parsed p = parse("2 coefficient ABC(REG,XYZ) ;\n", "r", true);
  EXPECT_FALSE(p.wellfm);
  // The "?" marker sits in column 6 of "(REG,XYZ)", under the X of the unknown name.
  EXPECT_EQ(out(), screen(" \n Coefficient = ABC (REG,XYZ).\n(REG,XYZ)\n     ?\nUnknown set name 'XYZ'.\n"
                          " Error in set names for coefficient information\nLine: 2 coefficient ABC(REG,XYZ) ;\n \n"));
  parse("2 coefficient ABC(REG ;\n", "r", true);
  EXPECT_EQ(out(), screen(" Expecting closing )\nLine: 2 coefficient ABC(REG ;\n \n"));
  parse("2 coefficient ABC() ;\n", "r", true);
  EXPECT_THAT(out(), HasSubstr(" Did not expect adjacent brackets ()\n"));
}

}  // namespace
}  // namespace kel
