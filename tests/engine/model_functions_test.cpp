// The functions formulas can call, the messages of arithmetic problems in
// formulas.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/functions/formula_errors.h"
#include "engine/functions/model_functions.h"
#include "services/services_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ModelFunctions, ZeroSubstitutes) {
  // Zero, negative zero included, becomes 1 for ID01 or the given value for ID0V; any other value
  // passes through. NaN also passes through, since it does not compare equal to zero.
  EXPECT_EQ(ID01(0.0f), 1.0f);
  EXPECT_EQ(ID01(-0.0f), 1.0f);
  EXPECT_EQ(ID01(-2.5f), -2.5f);
  EXPECT_EQ(ID0V(0.0f, 7.5f), 7.5f);
  EXPECT_EQ(ID0V(-0.0f, 7.5f), 7.5f);
  EXPECT_EQ(ID0V(2.0f, 7.5f), 2.0f);
  EXPECT_TRUE(std::isnan(ID01(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(ID0V(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
}

TEST(ModelFunctions, NormalDistributionAndDensity) {
  EXPECT_NEAR(QGFCMN(0.0f), 0.5f, 1e-7f);
  for (float x : {0.1f, 0.5f, 1.0f, 1.96f, 3.0f, 5.0f}) {
    SCOPED_TRACE(x);
    // Checks that QGFCMN(-x) equals 1 - QGFCMN(x), as for the standard normal distribution
    // function.
    EXPECT_NEAR(QGFCMN(-x), 1.0f - QGFCMN(x), 1e-7f);
    // The fit agrees with the complementary error function to about 1e-7.
    EXPECT_NEAR(QGFCMN(x), 0.5 * std::erfc(-x / std::sqrt(2.0)), 2e-7);
    // QGFNOR is compared with the standard normal density.
    EXPECT_NEAR(QGFNOR(x), std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI), 1e-7);
  }
  // At the extremes the result is exact: 1 at 10 and 0 at -40, while -10 is still above 0 but
  // below 1e-20.
  EXPECT_EQ(QGFCMN(10.0f), 1.0f);
  EXPECT_LT(QGFCMN(-10.0f), 1e-20f);
  EXPECT_EQ(QGFCMN(-40.0f), 0.0f);
  // 0.3989423 is 1 / sqrt(2 pi) rounded to a float.
  EXPECT_EQ(QGFNOR(0.0f), 0.3989423f);
}

class FormulaErrors : public test::ServicesTest {
 protected:
  Text<70> err;
};

TEST_F(FormulaErrors, EachProblemGivesItsMessageAndErrorText) {
  struct Case {
    std::string kind;
    i4 code;
    std::string message, occurred, error;
  };
  // The kinds fm, ud, eq and bs each name the stage in the line after the message. A blank kind
  // gives no such line. Code 1, the write error, gives none either, and its error text begins "E="
  // rather than "E-".
  const std::vector<Case> cases{
      {"fm", 2, " %% Division by zero (when this is not allowed).", "(This occurred while doing a formula.)",
       "E-Division by zero"},
      {"ud", 3, " %% Division of zero by zero when this is not allowed.", "(This occurred while doing an update.)",
       "E-Unexpected division of zero by zero"},
      {"eq", 14, " %% Negative number raised to non-integer power.", "(This occurred while doing a submatrix.)",
       "E-Negative raised to non-integer power"},
      {"bs", 32, " %% Attempt to take log of zero or of a negative number.",
       "(This occurred while doing a backsolve.)", "E-log of zero or of a negative number"},
      {"fm", 21, " %% Zero raised to the power zero.", "(This occurred while doing a formula.)",
       "E-Zero raised to power zero"},
      {"  ", 24, " %% Integer raised to negative power in an integer expression.", "",
       "E-integer raised to negative power in int expression"},
      {"fm", 1, " %% Error writing to disk.  Is the disk full?", "", "E=Write error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    err = " ";
    QGIER(c.kind, c.code, err);
    EXPECT_EQ(trimmed(err.view()), c.error);
    const std::string text = out();
    EXPECT_THAT(text, HasSubstr(c.message));
    if (c.occurred.empty()) {
      EXPECT_THAT(text, Not(HasSubstr("This occurred")));
    } else {
      EXPECT_THAT(text, HasSubstr(c.message + "\n    " + c.occurred + "\n"));  // the terminal adds a blank
    }
    // These problems are reported without a routine return line.
    EXPECT_THAT(text, Not(HasSubstr("ERROR RETURN")));
  }
}

TEST_F(FormulaErrors, UnknownKindOrCodeIsAnInternalError) {
  // Code 5 is not a known problem for a formula, and "xx" is not a known kind; both are fatal
  // internal errors.
  for (const auto& [kind, code, error] : {std::tuple{"fm", 5, "E-Unexpected IER"}, std::tuple{"xx", 2, "E-Unexpected IGTYPE"}}) {
    SCOPED_TRACE(error);
    QGIER(kind, code, err);
    EXPECT_EQ(trimmed(err.view()), error);
    const std::string text = out();
    EXPECT_LT(text.find("A fatal error has occurred"), text.find("(ERROR RETURN FROM ROUTINE: QGIER)"));
    // An internal error shows the fatal line before QGIER's return line and no problem message.
    EXPECT_THAT(text, Not(HasSubstr("%% ")));  // no problem message
  }
}

}  // namespace
}  // namespace kel
