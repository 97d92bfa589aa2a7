// The table of Command-file statements and the reading of the Command file
// against it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "command_file_fixture.h"
#include "services/log_files.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Table = test::CommandFileTest;

// Each accepted statement in its first form: the first alternative of every
// list, one word for "*" and "...".
constexpr std::array<std::string_view, 90> kStatements = {
    "equations file = x ;", "solution file = x ;", "exogenous x ;", "endogenous x ;", "rest exogenous ;",
    "use environment file x ;", "take closure from environment file x ;", "modify closure from environment file x ;",
    "swap x ;", "cumulatively-retained endogenous x ;", "shock x ;", "Harwell parameter = x ;",
    "save environment file x ;", "verbal description = x ;", "method = johansen ;", "steps = x ;", "SSL = NONE ;",
    "SUP = NONE ;", "display file = x ;", "extrapolation accuracy file = yes ;", "file x = x ;", "updated file x ;",
    "intermediate file x = x ;", "model = x ;", "version = x ;", "identifier = x ;", "XAC-retained x ;",
    "log file = x ;", "simulation = YES ;", "CPU = yes ;", "EAA = yes ;", "NRP = yes ;", "NEQ = yes ;", "NDS = yes ;",
    "NWR = yes ;", "NUD = yes ;", "NIR = yes ;", "IZ1 = yes ;", "KZ2 = yes ;", "DWS = yes ;", "RQF = x ;",
    "TWC = yes ;", "NWE = yes ;", "subintervals = x ;", "Auxiliary files = x ;", "BCV file = x ;", "NSC = yes ;",
    "DPN = yes ;", "D1C = yes ;", "DOI = yes ;", "NEL = yes ;", "NSE = yes ;", "M28 = yes ;", "xwrite x ;",
    "xdisplay x ;", "xfile x ;", "xset x ;", "xsubset x ;", "NAS = yes ;", "NWT = yes ;", "SUI = yes ;",
    "automatic accuracy = yes ;", "accuracy figures = x ;", "minimum subinterval length = x ;",
    "range test updated values = updated ;", "scale equations = yes ;",
    "statements to shock variable with none exogenous are ok = yes ;", "debug options = x ;",
    "levels results = YES ;", "closure information file = x ;", "SVI file = x ;", "start with x = x ;",
    "check-on-read coefficients = yes ;", "ashock x ;", "assertions = YES ;", "subtotal x ;", "slc file = YES ;",
    "xtransfer x from file x to updated x ;", "tshock x ;", "duplicate headers = DELETE ;", "randomize = YES ;",
    "set elements read style = QUELT ;", "complementarity steps_approx_run = x ;", "auto_shocks = YES ;",
    "CVL file = x ;", "UDC file = x ;", "AVC file = x ;", "final_level x ;",
    "structurally singular solve modified equations = yes ;", "initialise coefficients = x ;",
};

// All 90 forms in one file must be stored as typed. Statements are kept end to end with no
// separator, so the counted size is the sum of their lengths without the newlines. No '%%' warning
// may appear.
TEST_F(Table, StoresEveryAcceptedStatementAsTyped) {
  std::string file, all;
  for (const std::string_view s : kStatements) {
    file += std::string(s) + "\n";
    all += s;
  }
  EXPECT_EQ(read_cmf(file), std::string(70, ' '));
  EXPECT_EQ(KLCM.NUMCM, 90);
  // counted_chars is the character total that the counting reading leaves in CMST[0].
  EXPECT_EQ(counted_chars, static_cast<i4>(all.size()));
  EXPECT_EQ(stored(), all);
  EXPECT_THAT(out(), Not(HasSubstr("%%")));
}

// Abbreviated keywords and values are stored as their full lowercase words. For example, 'SIM = N
// ;' becomes 'simulation = no ;', and 'W' after check-on-read becomes 'warn'.
TEST_F(Table, StoresTheFullWordsOfAbbreviationsWhateverTheirCase) {
  struct Case {
    std::string_view typed, stored;
  };
  for (const Case& c : {Case{"sim = n ;", "simulation = no ;"}, Case{"SIM = N ;", "simulation = no ;"},
                        Case{"initialis coeff = 2 ;", "initialise coefficients = 2 ;"},
                        Case{"check-on-read ALL = W ;", "check-on-read all = warn ;"}}) {
    SCOPED_TRACE(c.typed);
    // SetUp resets the run state, because each case reads a fresh file inside the same test.
    SetUp();
    EXPECT_EQ(read_cmf(std::string(c.typed) + "\n"), std::string(70, ' '));
    EXPECT_EQ(stored(), c.stored);
  }
}

// 'auto' begins both 'automatic accuracy' and 'auto_shocks' in the table, so it is ambiguous.
// 'initial coefficients' is refused as unknown, even though 'initialis coeff' is accepted in the
// test above.
TEST_F(Table, RefusesFirstWordsThatFitNoneOrSeveralStatements) {
  struct Case {
    std::string_view typed, fault;
  };
  for (const Case& c : {Case{"auto = yes ;", "Ambiguous keyword"}, Case{"initial coefficients = 1 ;", "Unknown keyword"},
                        Case{"nosuch = 1 ;", "Unknown keyword"}}) {
    SCOPED_TRACE(c.typed);
    SetUp();
    // Every case fails with the same error text; only the terminal output tells the faults apart.
    EXPECT_THAT(read_cmf(std::string(c.typed) + "\n"), HasSubstr("E-Error in command file input"));
    EXPECT_THAT(out(), HasSubstr(c.fault));
  }
}

TEST_F(Table, TakesThePathMethodOnlyUnderItsDebugSwitch) {
  EXPECT_THAT(read_cmf("method = path ;\n"), HasSubstr("E-Error in command file input"));
  // The file's own debug options are acted on only after both readings.
  SetUp();
  EXPECT_THAT(read_cmf("debug options = 130 ;\nmethod = path ;\n"), HasSubstr("E-Error in command file input"));
  SetUp();
  // Setting the switch directly, before the readings, lets the abbreviated 'method = p' through,
  // and it is stored as its full word.
  QGDEBG.at(kMethodPathSwitch) = true;
  EXPECT_EQ(read_cmf("method = p ;\n"), std::string(70, ' '));
  EXPECT_EQ(stored(), "method = path ;");
}

// An empty file is not an error. It yields zero statements and zero counted characters, and the
// storing reading sizes its store from these.
TEST_F(Table, AnEmptyFileHoldsNoStatements) {
  EXPECT_EQ(read_cmf(""), std::string(70, ' '));
  EXPECT_EQ(KLCM.NUMCM, 0);
  EXPECT_EQ(counted_chars, 0);
}

// A value outside a statement's choices is not checked while counting, so the count succeeds with
// one statement and only the storing reading reports the fault. The test runs once with a LOG file
// open and once without.
TEST_F(Table, ABadStatementPassesTheCountButFailsTheStoringReading) {
  for (const bool log_open : {false, true}) {
    SCOPED_TRACE(log_open);
    SetUp();
    if (log_open) {
      Text<70> err;
      // Opening the LOG file writes a banner; the out() call after it discards that text so later
      // checks see only the readings' output.
      KLTLOG("banner", err);
      ASSERT_FALSE(err.is_error()) << err.str();
      out();
    }
    EXPECT_EQ(count_cmf("CPU = maybe ;\n"), std::string(70, ' '));
    EXPECT_EQ(KLCM.NUMCM, 1);
    // The counting reading writes no error text of any kind.
    EXPECT_THAT(out(), Not(HasSubstr("error")));

    const std::string err = store_cmf();
    EXPECT_EQ(trimmed(err), "E-Error in command file input");
    const std::string shown = out();
    EXPECT_THAT(shown, HasSubstr("There is at least one error in your Command file."));
    EXPECT_THAT(shown, HasSubstr("(ERROR RETURN FROM ROUTINE: QGRCMF)"));
    // The pointer to the LOG file appears exactly when a LOG file is open.
    EXPECT_EQ(test::contains(shown, "To see the error(s), look at the LOG file"), log_open);
    EXPECT_EQ(test::contains(shown, "(Search for %% in this LOG file.)"), log_open);
  }
}

}  // namespace
}  // namespace kel
