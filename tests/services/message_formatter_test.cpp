/*
 * Tests the message formatter KLTOG and its front ends KLTO, KLTO1, KLTO2 and KLTOAC by comparing
 * the exact text that reaches the captured terminal or a unit opened at a set width. Each call to
 * out() returns the terminal text written since the previous call and clears it, so every check
 * sees only its own message. Terminal lines start with one blank and wrap at 79 characters. A
 * unit's width must be set through the unit table before the file is opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "services/message_formatter.h"
#include "services/unit_table.h"
#include "services_fixture.h"

namespace kel {
namespace {

class FormatterTest : public test::ServicesTest {
 protected:
  // Takes a free unit from the table with "new", then gives it a width through an action word such
  // as "w80". The file is then opened in replace mode, so reruns start from an empty file. The
  // width set here decides where 'f' and 'b' output wraps.
  i4 open_unit(const std::string& name, const char* width_action) {
    Text<70> err;
    i4 unit = 0;
    KLUNIT("new", unit, err);
    KLUNIT(width_action, unit, err);
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    EXPECT_EQ(rt::open(unit, name, o), 0);
    return unit;
  }
  std::string read(i4 unit, const std::string& name) {
    // The formatter's output may still be buffered, so the unit is flushed before the file is read
    // back.
    rt::flush(unit);
    return test::read_file(name);
  }
  // One template piece with its values, to the terminal.
  std::string show(std::string_view tmpl, std::string_view text = " ", i4 n = 0, float r = 0.0f) {
    Text<70> err;
    // The template is the first of three pieces; the other two are "\\x", which adds nothing
    // between pieces. The text, integer and real given fill the first %t or %s, %i and %r.
    KLTOG("t", 0, tmpl, "\\x", "\\x", text, " ", " ", n, 0, r, 0.0f, err);
    EXPECT_EQ(err, "") << tmpl;
    return out();
  }
};

TEST_F(FormatterTest, PlainMessageGoesToTheTerminalAndTheLog) {
  Text<70> err;
  i4 log = open_unit("run.log", "w80");
  // Logging is switched on to this unit with "b", so KLTO writes each line to the terminal and to
  // the log alike.
  KLSLOG(true, log, "b", err);
  KLTO("(The program has completed without error.)", err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out(), " (The program has completed without error.)\n");
  EXPECT_EQ(read(log, "run.log"), " (The program has completed without error.)\n");
}

TEST_F(FormatterTest, PlaceholdersAndEscapes) {
  // %t drops the value's trailing blanks and %s keeps them. An all-blank %t value shows as a
  // single blank.
  const std::string xxcr = "XXCR" + std::string(8, ' ');
  const struct {
    const char* tmpl;
    std::string text;
    i4 n;
    float r;
    std::string shown;
  } cases[] = {
      {"header '%t' has %i characters.", xxcr, 4, 0, " header 'XXCR' has 4 characters.\n"},
      {"header '%s' has %i characters.", xxcr, 4, 0, " header 'XXCR        ' has 4 characters.\n"},
      {"[%i]", " ", -45, 0, " [-45]\n"},
      {"[%t]", "   ", 0, 0, " [ ]\n"},
      {"[%r]", " ", 0, 12.5f, " [12.500000]\n"},
      {"[%r]", " ", 0, -2.0f, " [-2.0000000]\n"},
      {"[%r]", " ", 0, 0.0f, " [0.0000000]\n"},
      {"[%r]", " ", 0, 1.0e9f, " [1.00000000E+09]\n"},
      {"[%r]", " ", 0, 0.03125f, " [3.12500000E-02]\n"},
      {"100\\% \\\\ done", " ", 0, 0, " 100% \\ done\n"},
      {"a\\tb", " ", 0, 0, " a\tb\n"},
      {"\\n", " ", 0, 0, "  \n  \n"},
      {"text\\n", " ", 0, 0, " text\n  \n"},
      {"\\x", " ", 0, 0, "  \n"},
      {"%t", "    ", 0, 0, "  \n"},
      {"abc\\fdef", " ", 0, 0, " abc\n\f\n def\n"},
  };
  // Each case is shown on its own. A \\n at the end leaves an empty line shown as two blanks, and
  // \\f puts the form feed on a line of its own.
  for (const auto& c : cases) EXPECT_EQ(show(c.tmpl, c.text, c.n, c.r), c.shown) << c.tmpl;
  // The front ends pass their reals as 0.0.
  Text<70> err;
  // KLTO1 passes one text and one integer, so its %r shows 0.0 in the same fixed form.
  KLTO1("[%t %i %r]", "abc", -3, err);
  EXPECT_EQ(out(), " [abc -3 0.0000000]\n");
  EXPECT_EQ(err, "");
}

TEST_F(FormatterTest, PiecesJoinWithoutASeparator) {
  Text<70> err;
  const std::string whole = "Value %t is\\n number %i of %i.";
  const std::string expected = " Value abc is\n  number 3 of 7.\n";
  // Every cut of the template is tried, so the joined output must match whatever the cut. Cuts
  // right after a backslash or percent are skipped because the escape letter has to sit in the
  // same piece.
  for (std::size_t cut = 1; cut < whole.size(); ++cut) {
    const std::string a = whole.substr(0, cut), b = whole.substr(cut);
    if (a.back() == '\\' || a.back() == '%') continue;  // an escape never spans two pieces
    KLTOG("t", 0, a, "\\x", b, "abc", " ", " ", 3, 7, 0.0f, 0.0f, err);
    EXPECT_EQ(out(), expected) << cut;
  }
  // KLTO2 takes two pieces, with texts "abc" and " " and integers 3 and 7.
  KLTO2("Value %t is", "\\n number %i of %i.", "abc", " ", 3, 7, err);
  EXPECT_EQ(out(), expected);
  EXPECT_EQ(err, "");
}

TEST_F(FormatterTest, TemplateErrorsGiveTheirTexts) {
  const struct {
    const char* p1;
    const char* p2;
    const char* text;
  } cases[] = {
      {"", "\\x", "E - Error in format message"},
      {"abc\\", "\\x", "E Missing escape character"},
      {"\\q", "\\x", "E Error in escape character"},
      {"\\N", "\\x", "E Error in escape character"},
      {"abc%", "\\n", "E Missing percent character"},  // the escape letter must be in the same piece
      {"%q", "\\x", "E - Error in percent character"},
      {"%%", "\\x", "E - Error in percent character"},
      {"%T", "\\x", "E - Error in percent character"},
      {"%i%i", "%i", "E - Too many integer strings"},
      {"%r%r%r", "\\x", "E - Too many real strings"},
      {"%t%s%t", "%t", "E -Too many character strings"},
  };
  // Two integers, two reals and three texts are passed, so a third %i or %r, or a fourth %t or %s
  // counted across all pieces, is refused. Each failure also writes the fatal-error block naming
  // KLTOG and the error text.
  for (const auto& c : cases) {
    Text<70> err;
    KLTOG("t", 0, c.p1, c.p2, "\\x", "a", "b", "c", 1, 2, 1.0f, 2.0f, err);
    EXPECT_EQ(err, c.text) << c.p1;
    const std::string o = out();
    EXPECT_NE(o.find("A fatal error has occurred"), std::string::npos) << c.p1;
    EXPECT_NE(o.find("(ERROR RETURN FROM ROUTINE: KLTOG )\n (" + std::string(c.text) + ")"), std::string::npos);
    if (std::string_view(c.p1).substr(0, 3) == "abc") {
      EXPECT_EQ(o.substr(0, 5), " abc\n") << c.p1;  // the text before the error is still written
    }
  }
}

TEST_F(FormatterTest, DestinationErrors) {
  Text<70> err;
  // With 'b' and unit 0 the call fails before anything is written, so the template never reaches
  // the terminal.
  KLTOG("b", 0, "never shown", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  EXPECT_EQ(err, "E Unit number = 0 for 'b' output in KLTOG");
  EXPECT_EQ(out().find("never shown"), std::string::npos);
  const i4 zero = open_unit("zero.txt", "w0");
  err = "";
  KLTOG("f", zero, "never shown", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  EXPECT_EQ(err, "E Output width not positive integer");
  err = "";
  KLTOG("u", 93, "never shown", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  EXPECT_EQ(err, "E - LUNIT does not exist");
  err = "";
  // An unknown destination letter is an error, and nothing reaches the unit's file.
  KLTOG("z", zero + 0, "x", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
  EXPECT_TRUE(err.is_error());
  EXPECT_EQ(read(zero, "zero.txt"), "");
}

TEST_F(FormatterTest, LinesBreakBetweenItemsAndAtBreakMarks) {
  const std::string v50(50, 'v'), v40(40, 'w');
  Text<70> err;
  // The two items need 1 + 50 + 40 = 91 characters, more than 79, so the second item starts its
  // own line instead of being cut.
  KLTOG("t", 0, "%t%t", "\\x", "\\x", v50, v40, " ", 0, 0, 0.0f, 0.0f, err);
  EXPECT_EQ(out(), " " + v50 + "\n " + v40 + "\n");

  const std::string id(70, 'm');
  // The line would overflow, so it is broken at \\b. The blank after the mark starts the next
  // line.
  EXPECT_EQ(show("(Model identifier is\\b '%t'.)", id), " (Model identifier is\n  '" + id + "'.)\n");
}

TEST_F(FormatterTest, LongItemsAreCutAtABlankInTheRightHalfOfTheLine) {
  // Blanks at 61 and 122: each piece ends at the last blank within 39..79 of its start.
  const std::string a(60, 'a'), b(60, 'b'), c(78, 'c');
  EXPECT_EQ(show("%t", a + " " + b + " " + c), " " + a + "\n " + b + "\n " + c + "\n");
  // The only blank lies before the window: cut at exactly 79 characters.
  const std::string ten(10, 'a'), rest(189, 'b');
  const std::string item = ten + " " + rest;
  // The only blank is at 11, before the window that starts at 39. The 200 characters therefore go
  // out as 79, 79 and the last 42.
  EXPECT_EQ(show("%t", item), " " + item.substr(0, 79) + "\n " + item.substr(79, 79) + "\n " + item.substr(158) + "\n");
  const std::string hundred(100, 'x');
  // With no blank at all, the 100 characters become 79 plus 21.
  EXPECT_EQ(show("%t", hundred), " " + hundred.substr(0, 79) + "\n " + hundred.substr(79) + "\n");
}

TEST_F(FormatterTest, CommentBlocksMarkTheirContinuationLines) {
  // Lines cut from a value after a comment line begin with "!"; the found blank follows it.
  const std::string a(50, 'a'), b(49, 'b');
  // The 100-character value is cut at its blank. The second line keeps that blank after the "!".
  EXPECT_EQ(show(" !note\\n%t", a + " " + b), "  !note\n !" + a + "\n ! " + b + "\n");
  // A last line that is not marked gets " !" in front.
  EXPECT_EQ(show(" !note\\nplain text"), "  !note\n  !plain text\n");
}

TEST_F(FormatterTest, CommentMarksNeverPushALinePastTheUnitWidth) {
  Text<70> err;
  const i4 unit = open_unit("comments.txt", "w79");
  // The last line of a comment block with its " !" would be 81 characters.
  const std::string a(40, 'a'), b(38, 'b');
  // The 40 + 1 + 38 = 79 characters fit the width alone but not with " !" added, so they are split
  // at the blank into two marked lines.
  KLTOG("f", unit, " !note\\n%t", "\\x", "\\x", a + " " + b, " ", " ", 0, 0, 0.0f, 0.0f, err);
  EXPECT_EQ(err, "");
  // A break after a comment mark carries " !" before 78 characters.
  const std::string y(78, 'y'), z(10, 'z');
  KLTOG("f", unit, "!\\b%t%t", "\\x", "\\x", y, z, " ", 0, 0, 0.0f, 0.0f, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(read(unit, "comments.txt"), " !note\n !" + a + "\n !" + b + "\n!\n !" + y.substr(0, 77) + "\n !y\n!" + z + "\n");
  // Output for 'f' goes only to the unit, never to the terminal.
  EXPECT_EQ(out(), "");
}

TEST_F(FormatterTest, BothDestinationsWrapEachAtItsOwnWidth) {
  Text<70> err;
  const i4 unit = open_unit("wide.txt", "w132");
  std::string words;
  for (int i = 0; i < 12; ++i) words += "word" + std::to_string(10 + i) + " ";  // 12 words of 7 characters
  // The 84 characters of words fit after "Words: " on the 132-wide unit, so the file gets a single
  // line with the trailing blank dropped.
  KLTOG("b", unit, "Words: %t.", "\\x", "\\x", words, " ", " ", 0, 0, 0.0f, 0.0f, err);
  EXPECT_EQ(err, "");
  const std::string line = "Words: " + words.substr(0, 83) + ".";
  EXPECT_EQ(read(unit, "wide.txt"), line + "\n");
  // On the terminal the value does not fit after "Words: " and is cut at its last blank before 79.
  EXPECT_EQ(out(), " Words:\n " + words.substr(0, 76) + "\n " + words.substr(77, 6) + ".\n");
}

TEST_F(FormatterTest, ArrayElementsOneMessageEach) {
  Text<70> err;
  CharArray a(12, 4);
  a(1) = "one";
  a(2) = "two";
  a(3) = "three";
  a(4) = "four";
  // Elements are shown from the given first index for the given count, each as its own message:
  // here elements 2 and 3. A count of 0 writes nothing.
  KLTOAC("t", 0, 4, a, 2, 2, err);
  EXPECT_EQ(out(), " two\n three\n");
  KLTOAC("t", 0, 4, a, 3, 0, err);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(err, "");
  // A first index of 0, or a range running past the fourth element, is refused with the position
  // texts shown.
  KLTOAC("t", 0, 4, a, 0, 1, err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 120");
  err = "";
  KLTOAC("t", 0, 4, a, 3, 3, err);
  EXPECT_EQ(err, "E--TYPE: 1  POSITION: 130");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: KLTOAC)"), std::string::npos);
}

TEST_F(FormatterTest, EnteredInAFatalErrorSituationTheRunStops) {
  // Entering KLTO with an error already in err stops the run with status 1. The test therefore
  // runs it in a child process and reads the status that comes back.
  const int status = test::run_in_child([] {
    Text<70> err("E-earlier failure");
    KLTO("not shown", err);
  });
  EXPECT_EQ(status, 1);
  const std::string o = out();
  EXPECT_NE(o.find("  \n (Stopping because KLTOG called in a fatal error situation.)\n E-earlier failure\n"),
            std::string::npos)
      << "[" << o << "]";
  EXPECT_EQ(o.find("not shown"), std::string::npos);
}

}  // namespace
}  // namespace kel
