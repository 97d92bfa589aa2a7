// Reading real values from text: words, repeat counts, commas, comments,
// faults with their "?" markers, long lines, and the terminal's prompts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "text_files/real_values.h"
#include "text_files/text_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

// Each case gives a word and either the repeat count and value KLCTMR returns, or the message and
// the column (from 1) it marks. A repeat count of 0 is accepted, while NaN and an infinity are
// refused as real numbers.
TEST(RealWords, RepeatCountsAndRealsWithTheirFaults) {
  struct Case {
    std::string_view word;
    bool ok;
    i4 count;
    float value;
    std::string_view message;
    i4 pos;
  };
  const Case cases[] = {
      {"1.5", true, 1, 1.5f, "", 0},
      {"-2.5e1", true, 1, -25.0f, "", 0},
      {"1d-2", true, 1, 0.01f, "", 0},
      {"4*0.5", true, 4, 0.5f, "", 0},
      {"0*7", true, 0, 7.0f, "", 0},
      {"3*", false, 0, 0, "Expecting a real number.", 2},
      {"*3", false, 0, 0, "Expecting a (positive) integer.", 1},
      {"x*3", false, 0, 0, "Expecting a (positive) integer.", 1},
      {"12*x", false, 0, 0, "Expecting a real number.", 4},
      {"NaN", false, 0, 0, "Expecting a real number.", 1},
      {"-Inf", false, 0, 0, "Expecting a real number.", 1},
  };
  for (const Case& c : cases) {
    // ok, count and pos start at values the call must overwrite, so each one is shown to be set by
    // KLCTMR and not left as it was.
    bool ok = !c.ok;
    i4 count = -1, pos = 0;
    float value = 0.0f;
    Text<80> message, err;
    KLCTMR(c.word, ok, count, value, message, pos, err);
    EXPECT_EQ(ok, c.ok) << c.word;
    if (c.ok) {
      EXPECT_EQ(count, c.count) << c.word;
      EXPECT_EQ(value, c.value) << c.word;
    } else {
      EXPECT_EQ(message, c.message) << c.word;
      EXPECT_EQ(pos, c.pos) << c.word;
    }
  }
}

// Each run puts a guard of -9 on both sides of the run it reads, so any write outside the run
// shows in the first or last entry.
class RealValues : public test::TextFileTest {
 protected:
  // Reads a run of count values from the file's content into v(2), v(3), ...
  // (v(1) and the entries behind the run keep their mark).
  bool run(std::string_view content, i4 count = 4) {
    // For the default count of 4, v holds 6 entries: v[0] and v[5] are the guards and v[1] to v[4]
    // are the run.
    v.assign(static_cast<std::size_t>(count) + 2, -9.0f);
    const i4 u = old_file("v.txt", content);
    bool done = false;
    err = " ";
    // Position 2 (from 1) is the run's first entry, v[1], and v.size() is passed as the array's
    // length.
    KLINRA(u, "kl", static_cast<i4>(v.size()), v, 2, count, 1, done, err);
    rt::close(u);
    return done;
  }
  // Drops the two guards, leaving exactly the count entries of the run.
  std::vector<float> values() const { return {v.begin() + 1, v.end() - 1}; }
  std::vector<float> v;
};

// Every text holds four values across newlines, commas (including a trailing one), tabs, blank
// lines and comment lines, and a 0*7 that adds no value.
TEST_F(RealValues, RunsOverLinesWithCommasRepeatsAndComments) {
  for (std::string_view text : {"1 2\n3 4\n", "1, 2, 3, 4\n", "1 , 2\n 3,4,\n", "1 ! one\n! a comment line\n\n2*2 3\n",
                                "0*7 1 2 3 4\n", "1\t2\t3\t4\n"}) {
    ASSERT_TRUE(run(text)) << text;
    std::vector<float> want{1, 2, 3, 4};
    // In that text 2*2 stands for two 2s, so the run is 1, 2, 2, 3.
    if (text.find("2*2") != std::string_view::npos) want = {1, 2, 2, 3};
    EXPECT_EQ(values(), want) << text;
    EXPECT_EQ(v.front(), -9.0f);
    EXPECT_EQ(v.back(), -9.0f);
  }
  ASSERT_TRUE(run("4*0.5\n"));
  EXPECT_EQ(values(), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
  // With a count of 0 the empty file is never read, so done is true and nothing reaches the
  // terminal.
  ASSERT_TRUE(run("", 0));  // a run of none reads no line
  EXPECT_EQ(out(), "");
}

TEST_F(RealValues, FaultsShowTheLineWithAMarker) {
  struct Case {
    std::string_view text, marker, message;
  };
  // In 2*1 3*2 the total reaches 5 at 3*2, and the marker falls in column 7, under that word's 2.
  // In 1 2\t1e50 the marker line copies the tab so that its ? lines up under 1e50, a value too
  // large for a 4-byte real.
  const Case cases[] = {
      {"1,,2 3", "  ?", "Expecting one or more real numbers."},
      {",1 2 3 4", "?", "Expecting one or more real numbers."},
      {"1 2 3*", "     ?", "Expecting one or more real numbers."},
      {"1 *3 2 3", "  ?", "Expecting one or more real numbers."},
      {"1 x*3 2", "  ?", "Expecting one or more real numbers."},
      {"1 2 3 4 5", "        ?", "Expecting 4 real numbers but found (at least) 5."},
      {"2*1 3*2", "      ?", "Expecting 4 real numbers but found (at least) 5."},
      {"1 2\t1e50", "   \t?", "Expecting one or more real numbers."},
  };
  for (const Case& c : cases) {
    // Each fault shows a blank line, the line read, the marker and the message, each behind the
    // terminal's blank column. done is false but err stays blank, so this is no error return.
    EXPECT_FALSE(run(std::string(c.text) + "\n")) << c.text;
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(out(), screen(" \n" + std::string(c.text) + "\n" + std::string(c.marker) + "\n" + std::string(c.message) +
                            "\n"))
        << c.text;
  }
  // Although 2*1 3*2 is refused, its first four values have already been stored.
  run("2*1 3*2\n");
  EXPECT_EQ(values(), (std::vector<float>{1, 1, 2, 2}));  // the first four are stored all the same
  // Repeat counts whose sum passes the largest 4-byte integer: never stored past the run.
  EXPECT_FALSE(run("2000000000*1 2000000000*1\n"));
  EXPECT_EQ(values(), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(v.back(), -9.0f);
  EXPECT_THAT(out(), HasSubstr("Expecting 4 real numbers but found (at least) 4000000000."));
  // A long line of a file shows only the offending word.
  EXPECT_FALSE(run(std::string(90, ' ') + "1 2 3 x7\n"));
  EXPECT_EQ(out(), screen("x7\n ?\nExpecting one or more real numbers.\n"));
  // With recovery mode off, the same kind of fault becomes an error return with this message in
  // err.
  KLSREC(false);
  EXPECT_FALSE(run("1 2 3 x\n"));
  EXPECT_EQ(error(), "E-Unexpected input in non-recovery mode");
}

// The "ft" style reads all four values in one read over as many lines as it needs and leaves the
// rest of the last line unread. Too few values end the read at the end of the file.
TEST_F(RealValues, TheSingleFreeFormReadAndTheStylesRefused) {
  v.assign(4, 0.0f);
  i4 u = old_file("v.txt", "1,2\n3 4 the rest of the line unread\n");
  bool done = false;
  KLINRA(u, "ft", 4, v, 1, 4, 1, done, err);
  rt::close(u);
  EXPECT_TRUE(done);
  EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4}));
  u = old_file("v.txt", "1,2\n");
  KLINRA(u, "ft", 4, v, 1, 4, 1, done, err);
  rt::close(u);
  EXPECT_FALSE(done);
  EXPECT_TRUE(err.blank());
  // A file that is too short gives done false and a terminal message, with err blank.
  EXPECT_EQ(out(), screen(" \n  End of file reached unexpectedly while reading data from a text file.\n"));
  // An unknown style, and "ft" at unit 0 (the terminal), are both error returns naming KLINRA.
  for (const auto& [unit, style, text] : {std::tuple{7, "xx", "E-Unexpected STYLE"}, std::tuple{0, "ft", "E-Bad terminal STYLE"}}) {
    err = " ";
    KLINRA(unit, style, 4, v, 1, 4, 1, done, err);
    EXPECT_EQ(error(), text);
    EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: KLINRA)"));
  }
}

TEST_F(RealValues, LinesOfMoreThan500Characters) {
  // 5 characters and 495 blanks make 500 columns, so the 4 falls in column 501, one past the
  // limit.
  const std::string at501 = "1 2 3" + std::string(495, ' ') + "4";  // "4" in column 501
  EXPECT_FALSE(run(at501 + "\n"));
  const std::string shown = out();
  EXPECT_THAT(shown, HasSubstr(screen(" \n (Reading real data from a text file.)\n"
                                      " %% Line is too long. Line length should not exceed 500.\n"
                                      " Positions 1 to 70 in this line are\n '1 2 3")));
  // Columns 460 to 500 are the 41 blanks before the 4 in column 501.
  EXPECT_THAT(shown, HasSubstr("Positions 460 to 510 in this line are\n  '" + std::string(41, ' ') + "4"));
  // Split in two, each line stays within 500 columns, and the same four values are read.
  EXPECT_TRUE(run("1 2 3\n" + std::string(495, ' ') + "4\n"));  // the same values over two lines
  // Text past column 510 is seen too: the line is refused, not cut short.
  EXPECT_FALSE(run("1 2 3 4" + std::string(512, ' ') + "5\n"));
  // Only empties the captured terminal before the next run.
  out();
  // A comment may begin anywhere.
  EXPECT_TRUE(run("1 2 3 4 !" + std::string(600, 'x') + "\n"));
}

// Twelve values of a 3 by 4 array go into w[1] to w[12], and w[0] and w[13] keep -1. Five answers
// cover four columns because the bad second answer is asked for again.
TEST_F(RealValues, AtTheTerminalEveryColumnIsAskedForAndABadAnswerAgain) {
  test::Terminal answers("1 2 3\n4 5 x6\n4 5 6\n7 8 9\n10 11 12\n");
  std::vector<float> w(14, -1.0f);
  bool done = false;
  R7RVTX(0, "col", {3, 4, 1, 1, 1, 1, 1}, 2, w, 14, 2, done, err);
  EXPECT_TRUE(done);
  EXPECT_TRUE(err.blank());
  // Column order is the storage order, so the answers land in w as typed, and the line holding x6
  // is dropped whole.
  EXPECT_EQ(w, (std::vector<float>{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1}));
  const std::string shown = answers.take();
  for (std::string_view ask : {" Please input the (1-3, 1) entries.", " Please input the (1-3, 2) entries.",
                               " Please input the (1-3, 3) entries.", " Please input the (1-3, 4) entries."})
    EXPECT_THAT(shown, HasSubstr(ask));
  EXPECT_THAT(shown, HasSubstr(screen("4 5 x6\n    ?\nExpecting one or more real numbers.\n \n"
                                      " Please input the 3 numbers again.\n")));
}

// The first index runs fastest in w. So the answer 1 2, for row 1 of matrix 1, lands in w[0] and
// w[2], and 3 4, for row 2, lands in w[1] and w[3].
TEST_F(RealValues, AtTheTerminalInRowOrderAndMatrixByMatrix) {
  test::Terminal answers("1 2\n3 4\n5 6\n7 8\n");
  std::vector<float> w(8, 0.0f);
  bool done = false;
  R7RVTX(0, "row", {2, 2, 2, 1, 1, 1, 1}, 3, w, 8, 1, done, err);
  EXPECT_TRUE(done);
  EXPECT_EQ(w, (std::vector<float>{1, 3, 2, 4, 5, 7, 6, 8}));
  const std::string shown = answers.take();
  for (std::string_view ask : {"(1, 1-2, 1)", "(2, 1-2, 1)", "(1, 1-2, 2)", "(2, 1-2, 2)"})
    EXPECT_THAT(shown, HasSubstr(" Please input the " + std::string(ask) + " entries."));
}

// In row order, 1 2 3 as row 1 of a 2 by 3 array lands in w[0], w[2] and w[4]. With sso a row may
// run over lines, and the rest of the line after its last value is unread: row 1 takes 1 to 5 over
// two lines, "9 ignored" is skipped, and row 2 starts on the next line.
TEST_F(RealValues, FromAFileByOrder) {
  struct Case {
    std::string_view order, text;
    std::array<i4, 7> s;
    i4 ndim;
    std::vector<float> want;
  };
  const Case cases[] = {
      {"row", "1 2 3\n4 5 6\n", {2, 3, 1, 1, 1, 1, 1}, 2, {1, 4, 2, 5, 3, 6}},
      {"col", "1 2\n3 4\n5 6\n", {2, 3, 1, 1, 1, 1, 1}, 2, {1, 2, 3, 4, 5, 6}},
      {"sso", "1,2,3,\n4,5, 9 ignored\n6,7,8,9,10\n", {2, 5, 1, 1, 1, 1, 1}, 2, {1, 6, 2, 7, 3, 8, 4, 9, 5, 10}},
      {"row", "1 2 3 4 5\n", {5, 1, 1, 1, 1, 1, 1}, 1, {1, 2, 3, 4, 5}},
      {"sso", "1,2\n3\n", {3, 1, 1, 1, 1, 1, 1}, 1, {1, 2, 3}},
      {"row", "1\n2\n3\n4\n", {1, 1, 2, 2, 1, 1, 1}, 4, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    std::vector<float> w(c.want.size(), 0.0f);
    const i4 u = old_file("v.txt", c.text);
    bool done = false;
    R7RVTX(u, c.order, c.s, c.ndim, w, static_cast<i4>(w.size()), 1, done, err);
    rt::close(u);
    EXPECT_TRUE(done) << c.text;
    EXPECT_EQ(w, c.want) << c.text;
  }
  // No case writes to the terminal.
  EXPECT_EQ(out(), "");
}

// Values beyond the small end of the 4-byte range are the nearest 4-byte
// real, sign kept, whether read word by word or in free form.
TEST_F(RealValues, TinyValuesReadAlikeInEveryOrder) {
  // 7e-46 is just under half of the smallest 4-byte denormal (about 1.4e-45), so it rounds to 0.
  // -1.4e-45 rounds to that denormal and keeps its sign.
  const std::string_view words[] = {"1e-46", "-1e-46", "1e-400", "-1D-400", "1e-40", "-1.4e-45", "7e-46"};
  const float want[] = {0.0f, -0.0f, 0.0f, -0.0f, 1e-40f, -std::numeric_limits<float>::denorm_min(), 0.0f};
  constexpr std::size_t n = std::size(want);
  for (std::string_view order : {"row", "sso"}) {
    std::string line;
    // All seven words go on one line, separated by commas for sso and by blanks for row.
    for (std::string_view w : words) line.append(w).append(order == "sso" ? "," : " ");
    std::vector<float> got(n, 9.0f);
    const i4 u = old_file("v.txt", line + "\n");
    bool done = false;
    R7RVTX(u, order, {static_cast<i4>(n), 1, 1, 1, 1, 1, 1}, 1, got, static_cast<i4>(n), 1, done, err);
    rt::close(u);
    ASSERT_TRUE(done) << order;
    // Bit patterns are compared because float equality counts -0.0 and 0.0 as equal, and the sign
    // of a zero is part of what is tested.
    for (std::size_t k = 0; k < n; ++k)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got[k]), std::bit_cast<std::uint32_t>(want[k]))
          << order << ' ' << words[k];
  }
  EXPECT_EQ(out(), "");
}

// A missing fourth value, an empty field and NaN each end the reading with done false and err
// blank. sso and row report with different messages.
TEST_F(RealValues, FileFaultsEndTheReading) {
  struct Case {
    std::string_view order, text, message;
  };
  const Case cases[] = {
      {"sso", "1,2,3,\n", " \n  End of file reached unexpectedly while reading data from a text file.\n"},
      {"sso", "1,,2,3\n", " \n  There was an error reading data from a text file.\n"},
      {"sso", "1,NaN,3,4\n", " \n  There was an error reading data from a text file.\n"},
      {"row", "1 2\n", " \n Error reading from file.\n"},
  };
  for (const Case& c : cases) {
    std::vector<float> w(4, 0.0f);
    const i4 u = old_file("v.txt", c.text);
    // done starts true, so its false afterwards must come from the call.
    bool done = true;
    R7RVTX(u, c.order, {2, 2, 1, 1, 1, 1, 1}, 2, w, 4, 1, done, err);
    rt::close(u);
    EXPECT_FALSE(done) << c.text;
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(out(), screen(c.message)) << c.text;
  }
  std::vector<float> w(4, 0.0f);
  bool done = false;
  // A size of 0 means no values, so done is true even though no file is opened on unit 5 in this
  // test.
  R7RVTX(5, "row", {0, 3, 1, 1, 1, 1, 1}, 2, w, 4, 1, done, err);  // nothing to read
  EXPECT_TRUE(done);
  // Sizes whose product is 0 in 4 bytes are not an array of no values.
  R7RVTX(5, "row", {65536, 65536, 1, 1, 1, 1, 1}, 2, w, 4, 1, done, err);
  EXPECT_FALSE(done);
  EXPECT_EQ(error(), "E-Unexpected NV");
  err = " ";
  // An order other than row, col and sso is refused.
  R7RVTX(5, "xyz", {2, 2, 1, 1, 1, 1, 1}, 2, w, 4, 1, done, err);
  EXPECT_EQ(error(), "E- Bad value of data format option DFTOPT on file");
  err = " ";
  // With ndim 1, every size past the first must be 1, and the second size here is 2.
  R7RVTX(5, "row", {2, 2, 1, 1, 1, 1, 1}, 1, w, 4, 1, done, err);
  EXPECT_EQ(error(), "E-Unexpected RDSZ(2..7)");
}

}  // namespace
}  // namespace kel
