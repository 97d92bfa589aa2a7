/*
 * Checks the installation parameter lookups: KLBNF1 gives an integer for a key, and KLBNFC copies
 * a text value into the caller's buffer and gives its full length. An unknown key sets the error
 * text and is reported on the terminal, but only KLBNF1's report is that of a fatal error.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/install_params.h"
#include "services_fixture.h"

namespace kel {
namespace {

using test::ServicesTest;

TEST_F(ServicesTest, IntegerParametersByKey) {
  // Trailing blanks after a key still match it, as the padded read-length key shows.
  const struct {
    std::string_view key;
    i4 value;
  } cases[] = {
      {"ff", 12},           {"tab", 9},        {"mmrlch", 30000},       {"page length", 58},
      {"max read length", 512}, {"max read length     ", 512}, {"mxrecl", 32000}, {"ctrlz", 26},
      {"dirsep", 47},  // "/" on this system
  };
  for (const auto& c : cases) {
    Text<70> err;
    i4 v = -1;
    KLBNF1(c.key, v, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(v, c.value) << c.key;
  }
  Text<70> err;
  i4 v = -1;
  // Keys are matched with their case, so the upper-case form is unknown; the value is left at -1.
  KLBNF1("TAB", v, err);
  EXPECT_EQ(err, "E-Unexpected key");
  EXPECT_EQ(v, -1);
  const std::string o = out();
  EXPECT_NE(o.find("A fatal error has occurred"), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLBNF1)"), std::string::npos);
}

TEST_F(ServicesTest, TextParametersByKey) {
  Text<70> err;
  std::string value(12, '#');
  i4 n = 0;
  // The value is blank-padded to the buffer's width, and n is the value's full length even when
  // the buffer cuts it short, as the five-character buffer below shows.
  KLBNFC("min int", value, n, err);
  EXPECT_EQ(value, "-2147483647 ");
  EXPECT_EQ(n, 11);
  std::string shortv(5, '#');
  KLBNFC("min int", shortv, n, err);
  EXPECT_EQ(shortv, "-2147");
  EXPECT_EQ(n, 11);
  KLBNFC("npch", value, n, err);
  EXPECT_EQ(value[0], '\x01');
  EXPECT_EQ(n, 1);
  EXPECT_EQ(err, "");
  // An unknown key is named on the terminal here without the fatal-error text that KLBNF1 prints.
  KLBNFC("nokey", value, n, err);
  EXPECT_EQ(err, "E-Unexpected key");
  const std::string o = out();
  EXPECT_EQ(o.substr(0, 29), "  \n  Unexpected KEY 'nokey'.\n");
  EXPECT_EQ(o.find("A fatal error has occurred"), std::string::npos);
}

}  // namespace
}  // namespace kel
