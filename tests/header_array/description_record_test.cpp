/*
 * Tests the checks on a header and its long name (CKHLN) and the reading of one description record
 * (RDR2HA). The fixture captures the terminal and opens its files on unit 21. The header cases
 * show that a header must have exactly four characters and must not be all blank. A long name over
 * 70 characters is cut, with one counted warning. Each description case frames a single record,
 * reads it, and compares the error text, the sizes left behind, and that exactly one record was
 * used.
 */
#include "header_array/description_record.h"

#include <array>

#include "ha_fixture.h"

namespace kel::test {
namespace {

using DescriptionTest = HaTest;

// Compares the whole terminal text, so any change to the message's blank lines, indentation or the
// two bracketed closing lines fails here.
TEST_F(DescriptionTest, HeaderOfTwoCharactersIsRefusedWithItsLines) {
  Text<70> ndname;
  Text<70> err;
  CKHLN("AB", "x", ndname, err);
  EXPECT_EQ(term.take(),
            "  \n"
            "  Headers on Header Array files must have exactly 4 characters,\n"
            "   but, in one call to subroutine 'CKHLN', the\n"
            "    header 'AB' has 2 characters.\n"
            "  \n"
            " (ERROR RETURN FROM ROUTINE: CKHLN )\n"
            " (E-UNEXPECTED HEADER LENGTH)\n");
}

TEST_F(DescriptionTest, HeaderAndLongNameChecks) {
  struct Case {
    std::string header;
    std::string lname;
    std::string expected_err;
    std::string shown;  // a piece of the terminal output
  };
  // "ABC " passes and "ABCD " fails, so trailing blanks count toward the four characters rather
  // than being trimmed; "a b1" shows that lower case and an inner blank are accepted.
  const std::vector<Case> cases = {
      {"AB", "name", "E-UNEXPECTED HEADER LENGTH", "header 'AB' has 2 characters."},
      {"ABC ", "name", "", ""},
      {"ABCD ", "name", "E-UNEXPECTED HEADER LENGTH", "header 'ABCD' has 5 characters."},
      {"    ", "name", "E-INVALID HEADER", "contained only blank characters."},
      {"a b1", "name", "", ""},
  };
  for (const auto& c : cases) {
    // ndname starts as "old" so that a passing case proves CKHLN overwrote it with the long name.
    Text<70> ndname("old");
    Text<70> err;
    CKHLN(c.header, c.lname, ndname, err);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.header;
    const std::string out = shown();
    // A passing case must print nothing, and a failing case must show both its detail line and the
    // CKHLN return line.
    if (c.expected_err.empty()) {
      EXPECT_EQ(ndname.view(), Text<70>("name").view());
      EXPECT_EQ(out, "");
    } else {
      EXPECT_NE(out.find(c.shown), std::string::npos) << out;
      EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: CKHLN )"), std::string::npos) << out;
    }
  }
}

TEST_F(DescriptionTest, LongNameOfSeventyOneCharactersIsCutWithACountedWarning) {
  // 71 characters with a final 'Z', so finding 70 'n' in ndname shows that the cut keeps the first
  // 70.
  const std::string lname = std::string(70, 'n') + "Z";
  Text<70> ndname;
  Text<70> err;
  CKHLN("ABCD", lname, ndname, err);
  EXPECT_EQ(trimmed(err.view()), "W-Long name truncated");
  EXPECT_EQ(ndname.view(), std::string(70, 'n'));
  // SetUp reset the warning count to zero, so a count of one means this call added exactly one
  // warning.
  EXPECT_EQ(warnings(), 1);
  const std::string out = shown();
  EXPECT_NE(out.find("%%WARNING **"), std::string::npos) << out;
  EXPECT_NE(out.find("long name has 71 characters."), std::string::npos) << out;
  EXPECT_NE(out.find("** END OF WARNING **"), std::string::npos) << out;

  // 70 characters exactly: no message, text untouched.
  Text<70> err2("unchanged");
  // err2 starts out non-blank and still reads "unchanged" afterwards, so a name of exactly 70
  // characters neither warns nor clears the error text.
  CKHLN("ABCD", std::string(70, 'm'), ndname, err2);
  EXPECT_EQ(trimmed(err2.view()), "unchanged");
  EXPECT_EQ(term.take(), "");

  // A buffer of 60 characters for the long name is refused first.
  Text<60> short_buffer;
  Text<70> err3;
  // The buffer is refused even though the name "x" would fit in it.
  CKHLN("ABCD", "x", short_buffer, err3);
  EXPECT_EQ(trimmed(err3.view()), "E-UNEXPECTED LONG NAME LENGTH");
}

TEST_F(DescriptionTest, DescriptionRecordsGoodAndDamaged) {
  struct Case {
    const char* what;
    Rec record;
    std::string expected_err;
  };
  // description() writes a blank lead, the type, the storage method, 70 'L', the number of sizes
  // and then the sizes. The numbered failures are all of check type 3, told apart by position.
  // Storage and type texts are compared with case, so "full" and "2i" are refused.
  const std::vector<Case> cases = {
      {"1C, no strings", description("1C", {0, 12}), ""},
      {"2I, 0 x 5", description("2I", {0, 5}), ""},
      {"RE, 7 sizes", description("RE", {2, 3, 4, 1, 1, 1, 5}), ""},
      {"NDIM 0", description("RE", {}), check_text("E 3 105")},
      {"NDIM 8", description("RE", {1, 2, 3, 4, 5, 6, 7, 8}), check_text("E 3 110")},
      {"lead not blank", description("2I", {1, 1}, "FULL", "  x "), check_text("E 3 120")},
      {"1C, 3 dims", description("1C", {1, 2, 3}), check_text("E 3 230")},
      {"1C, -1 strings", description("1C", {-1, 12}), check_text("E 3 240")},
      {"1C, length 0", description("1C", {5, 0}), check_text("E 3 250")},
      {"2R, 1 dim", description("2R", {4}), check_text("E 3 330")},
      {"2I, -2 rows", description("2I", {-2, 4}), check_text("E 3 340")},
      {"2R, -1 columns", description("2R", {2, -1}), check_text("E 3 350")},
      {"storage full", description("2I", {1, 1}, "full"), "E-UNEXPECTED STORAGE METHOD"},
      {"storage of 1C", description("1C", {1, 1}, "SPSE"), "E-UNEXPECTED STORAGE METHOD"},
      {"storage of RL", description("RL", {1, 1, 1, 1, 1, 1, 1}, "SPSE"), "E-UNEXPECTED STORAGE METHOD"},
      {"type 2i", description("2i", {1, 1}), "E-UNEXPECTED DATA TYPE"},
      {"record too short", Rec().text("    2IFULL"), "E--READ ERROR"},
  };
  for (const auto& c : cases) {
    open_bytes("d.har", frame({c.record}));
    Text<2> dtype;
    Text<4> stmeth;
    Text<70> lname;
    // Every size starts at -9 so that an entry left untouched would show.
    std::array<std::int32_t, 7> dims{-9, -9, -9, -9, -9, -9, -9};
    std::int32_t ndim = -1;
    Text<70> err;
    RDR2HA(kUnit, dtype, stmeth, 7, ndim, dims, lname, err);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.what;
    if (c.expected_err.empty()) {
      EXPECT_EQ(lname.view(), std::string(70, 'L')) << c.what;
    }
    // With 7 sizes all are copied; with NDIM 8, only the first 7 land in the 7-slot array before
    // error E 3 110 is set.
    if (std::string_view(c.what) == "RE, 7 sizes") {
      EXPECT_EQ(dims, (std::array<std::int32_t, 7>{2, 3, 4, 1, 1, 1, 5}));
    }
    if (std::string_view(c.what) == "NDIM 8") {
      EXPECT_EQ(dims, (std::array<std::int32_t, 7>{1, 2, 3, 4, 5, 6, 7}));
    }
    // Even a damaged record must leave the unit after that one record, so the next read meets the
    // end of the file.
    EXPECT_EQ(next_record_start(), "EOF") << c.what;  // exactly one record read
    // Drops this case's output so it cannot leak into the next case's captured text.
    term.take();
  }
}

TEST_F(DescriptionTest, EndOfFileIsReportedWithTheUnit) {
  open_bytes("e.har", "");
  Text<2> dtype;
  Text<4> stmeth;
  Text<70> lname;
  std::array<std::int32_t, 7> dims{};
  std::int32_t ndim = 0;
  Text<70> err;
  RDR2HA(kUnit, dtype, stmeth, 7, ndim, dims, lname, err);
  EXPECT_EQ(trimmed(err.view()), "E--END OF FILE DURING READ");
  const std::string out = shown();
  EXPECT_NE(out.find("** END OF FILE reached during"), std::string::npos) << out;
  // 21 is kUnit, so the message names the unit that was actually read.
  EXPECT_NE(out.find("a read statement from unit number 21."), std::string::npos) << out;
}

}  // namespace
}  // namespace kel::test
