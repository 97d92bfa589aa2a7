/*
 * Tests the run state in KLRUN, a block of one-letter positions read by rcon and integer words
 * read by runi. The block loads as zero, start fills it with '?' and -1, and reset clears it.
 * Before each test the ServicesTest fixture stores the start-up values, so getters first read
 * those back. Later tests plant letters no setter stores, to see which getters keep them and which
 * reset them to 'n', and how each reports through the error text and the terminal.
 */
#include <gtest/gtest.h>

#include "services/error_trace.h"
#include "services/run_state.h"
#include "services_fixture.h"

namespace kel {
namespace {

using test::ServicesTest;

// Opening line of the fatal-error notice; finding it in the captured terminal output shows that a
// getter printed the notice.
constexpr std::string_view kNotice = "A fatal error has occurred while running this program.";

// Uses a block of its own rather than KLRUN, so it needs no fixture; positions 1 to 128 and words
// 1 to 50 are the ranges that start fills.
TEST(RunStateLoad, BlocksAreZeroAtLoadAndStartUpFillsThem) {
  KlrunBlock b;
  EXPECT_EQ(b.rcon(1), '\0');
  EXPECT_EQ(b.runi(50), 0);
  b.start();
  for (int p = 1; p <= 128; ++p) EXPECT_EQ(b.rcon(p), '?');
  for (int w = 1; w <= 50; ++w) EXPECT_EQ(b.runi(w), -1);
  b.reset();
  EXPECT_EQ(b.rcon(128), '\0');
  EXPECT_EQ(b.runi(1), 0);
}

// Each getter must leave err blank and print nothing when its position holds a value the setters
// store.
TEST_F(ServicesTest, SwitchesAndIntegersReadBackTheirStartValues) {
  Text<70> err;
  bool on = false, report = false;
  KLREC(on, err);
  EXPECT_TRUE(on);
  KLCMDF(on, err);
  EXPECT_FALSE(on);
  Text<5> word;
  KLEHA(word, err);
  EXPECT_EQ(word, "on");
  KLEFO(on, err);
  EXPECT_TRUE(on);
  KLECI(on, err);
  EXPECT_TRUE(on);
  KLTLF(on, err);
  EXPECT_TRUE(on);
  KLCLF(on, report, err);
  EXPECT_TRUE(on && report);
  Text<1> letter;
  i4 unit = 77;
  KLLOG(letter, unit, err);
  EXPECT_EQ(letter, "n");
  KLSTI(letter, unit, err);
  EXPECT_EQ(letter, "n");
  EXPECT_EQ(unit, 77);  // no unit for "n"
  KLSIF(on, unit, err);
  EXPECT_FALSE(on);
  KLRPT(on, unit, err);
  EXPECT_FALSE(on);
  KLISTP(on);
  EXPECT_FALSE(on);
  Text<6> compiler;
  KLCCMP(compiler);
  EXPECT_EQ(compiler, "LF95");
  Text<8> name;
  KLPRN(name);
  // The name comes back padded with blanks to the eight-character width of the Text.
  EXPECT_EQ(name.str(), "QGPROG  ");
  i4 v = 0;
  KLPVI(v);
  EXPECT_EQ(v, 32000);
  // The "hm" action reads the warning count, which set_run_defaults set to zero through "st".
  KLWRN("hm", v);
  EXPECT_EQ(v, 0);
  // Position 8 waits for the command line; unused positions and words stay unset.
  EXPECT_EQ(KLRUN.rcon(8), '?');
  EXPECT_EQ(KLRUN.rcon(4), '?');
  EXPECT_EQ(KLRUN.runi(3), -1);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out(), "");
}

// These getters leave an unexpected letter in place, hand back their output unchanged, and put
// their own text over any earlier error.
TEST_F(ServicesTest, StrictGetterKeepsTheLetterAndAlwaysReports) {
  struct Case {
    int pos;
    void (*get)(bool&, Chars);
    const char* text;
    const char* trace;
  };
  const Case cases[] = {
      {7, KLCMDF, "E-UNEXPECTED VALUE OF KLRCON(7:7)", "(ERROR RETURN FROM ROUTINE: KLCMDF)"},
      {15, KLEFO, "E-UNEXPECTED VALUE OF KLRCON(15:15)", "(ERROR RETURN FROM ROUTINE: KLEFO )"},
      {17, KLECI, "E-UNEXPECTED VALUE OF KLRCON(17:17)", "(ERROR RETURN FROM ROUTINE: KLECI )"},
  };
  for (const auto& c : cases) {
    KLRUN.rcon(c.pos) = 'q';
    // An earlier error does not quiet them: the notice and the trace are printed as well.
    Text<70> err("E-earlier failure");
    bool on = true;
    c.get(on, err);
    EXPECT_TRUE(on);
    EXPECT_EQ(KLRUN.rcon(c.pos), 'q');
    EXPECT_EQ(err, c.text);
    const std::string o = out();
    EXPECT_NE(o.find(kNotice), std::string::npos) << c.text;
    EXPECT_NE(o.find(c.trace), std::string::npos);
    EXPECT_NE(o.find(std::string("(") + c.text + ")"), std::string::npos);
  }
  KLRUN.rcon(13) = 'q';
  Text<70> err;
  Text<5> word("same");
  KLEHA(word, err);
  EXPECT_EQ(word, "same");
  EXPECT_EQ(err, "E-UNEXPECTED VALUE OF KLRCON(13:13)");
}

// These getters reset an unexpected letter to 'n', but write and set err only when err holds no
// error yet; a warning text counts as no error.
TEST_F(ServicesTest, ResettingGetterResetsToNAndReportsOnlyOnAFirstError) {
  struct Case {
    int pos;
    const char* text;
    bool notice;
  };
  const Case cases[] = {
      {1, "E-UNEXPECTED VALUE OF KLRCON(1:1)", false},
      {8, "E-Unexpected Report info in KLRCON(8:8)", true},
      {9, "E-Unexpected STI info in KLRCON(9:9)", true},
      {10, "E-Unexpected Report info in KLRCON(10:10)", true},
      {11, "E-Unexpected SIF info in KLRCON(11:11)", true},
      {12, "E-Unexpected Report info in KLRCON(12:12)", true},
      {19, "E-Unexpected LOG info in KLRCON(19:19)", true},
      {23, "E-Unexpected Report info in KLRCON(23:23)", true},
  };
  // Calls the getter that reads position pos and checks what it hands back after the reset; the
  // calls for positions 8, 10 and 23 check nothing they return.
  auto call = [](int pos, Chars err) {
    bool a = true, b = true;
    i4 u = 0;
    Text<1> letter("z");
    switch (pos) {
      case 1: KLREC(a, err); EXPECT_FALSE(a); break;
      case 8: KLSIL(a, err); break;
      case 9: KLSTI(letter, u, err); EXPECT_EQ(letter, "n"); break;
      case 10: KLTLF(a, err); break;
      case 11: KLSIF(a, u, err); EXPECT_FALSE(a); break;
      case 12: KLCLF(a, b, err); EXPECT_FALSE(b); break;
      case 19: KLLOG(letter, u, err); EXPECT_EQ(letter, "n"); break;
      case 23: KLRPT(a, u, err); break;
    }
  };
  for (const auto& c : cases) {
    // On the way out of a failure: reset, but nothing written and the first error kept.
    KLRUN.rcon(c.pos) = '#';
    Text<70> err("E-first");
    call(c.pos, err);
    EXPECT_EQ(KLRUN.rcon(c.pos), 'n') << c.pos;
    EXPECT_EQ(err, "E-first");
    EXPECT_EQ(out(), "");
    // With no failure yet: the getter's text, the notice (not for KLREC) and the trace.
    if (c.pos == 19) KLSLOG(false, 0, " ", err);  // the trace must reach the terminal
    KLRUN.rcon(c.pos) = '#';
    err = "W-a warning";
    call(c.pos, err);
    EXPECT_EQ(KLRUN.rcon(c.pos), 'n');
    EXPECT_EQ(err, c.text);
    const std::string o = out();
    // Position 1, read by KLREC, gives its text and trace but not the fatal notice.
    EXPECT_EQ(o.find(kNotice) != std::string::npos, c.notice) << c.pos;
    EXPECT_NE(o.find(std::string("(") + c.text + ")"), std::string::npos) << o;
  }
}

// Each refused call sets err to its own text and prints a trace naming the setter.
TEST_F(ServicesTest, SettersWithAnAlphabetRefuseBeforeChangingAnything) {
  Text<70> err;
  KLSSTI("u", 21, err);
  KLSSTI("x", 99, err);
  EXPECT_EQ(err, "E-Unexpected ISSTI");
  EXPECT_EQ(KLRUN.rcon(9), 'u');
  EXPECT_EQ(KLRUN.runi(1), 21);
  std::string o = out();
  EXPECT_NE(o.find(kNotice), std::string::npos);
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLSSTI)"), std::string::npos);

  err = "";
  KLSLOG(true, 44, "x", err);
  EXPECT_EQ(err, "E-Unexpected OUTCH");
  EXPECT_EQ(KLRUN.rcon(19), 'n');
  EXPECT_EQ(KLRUN.runi(3), -1);
  o = out();
  EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLSLOG)"), std::string::npos);

  err = "";
  KLSEHA("ON", err);  // words are compared with case counting
  EXPECT_EQ(err, "E-Unexpected EHA");
  EXPECT_EQ(KLRUN.rcon(13), 'y');
  out();
  err = "";
  KLSEHA("local", err);
  EXPECT_EQ(KLRUN.rcon(13), 'l');
  // Log mode off stores "n" whatever the mode letter.
  KLSLOG(false, 55, "x", err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(KLRUN.rcon(19), 'n');
  EXPECT_EQ(KLRUN.runi(3), -1);
}

TEST_F(ServicesTest, SwitchesWithUnitsAndCounters) {
  Text<70> err;
  Text<1> kind;
  i4 unit = 0;
  KLSSTI("a", 12, err);
  KLSTI(kind, unit, err);
  EXPECT_EQ(kind, "a");
  EXPECT_EQ(unit, 12);
  // Storing 'n' with unit 13 does not overwrite word 1, so runi(1) stays 12 and KLSTI hands back
  // no unit, leaving unit at 0.
  KLSSTI("n", 13, err);
  unit = 0;
  KLSTI(kind, unit, err);
  EXPECT_EQ(kind, "n");
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(KLRUN.runi(1), 12);

  bool convert = false, report = true;
  KLSCLF(true, false);
  KLCLF(convert, report, err);
  EXPECT_TRUE(convert);
  EXPECT_FALSE(report);

  // The count starts at zero, and each "in" adds n: 0 + 3 + 3 gives 6. The unknown action "xx"
  // changes neither the count nor n.
  i4 n = 3;
  KLWRN("in", n);
  KLWRN("in", n);
  n = 99;
  KLWRN("xx", n);
  EXPECT_EQ(n, 99);
  KLWRN("hm", n);
  EXPECT_EQ(n, 6);

  // After start wipes the defaults, KLPVI gives 1 rather than 32000.
  KLRUN.start();
  KLPVI(n);
  EXPECT_EQ(n, 1);  // never set

  // KLSPRN upper-cases the name and pads it to eight characters; a longer name is cut to its first
  // eight without an error.
  KLSPRN("abc", err);
  Text<8> name;
  KLPRN(name);
  EXPECT_EQ(name.str(), "ABC     ");
  KLSPRN("twelve_chars", err);
  KLPRN(name);
  EXPECT_EQ(name.str(), "TWELVE_C");
  EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace kel
