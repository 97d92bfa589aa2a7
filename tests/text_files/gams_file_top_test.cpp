// The head lines of a new file of GAMS form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "services/run_state.h"
#include "support/test_support.h"
#include "text_files/gams_file_top.h"

namespace kel {
namespace {

TEST(GamsFileTop, WritesTheNineHeadLinesAndRefusesOtherActions) {
  test::TempDir dir;
  KLRUN.start();  // terminal output on, no log
  Text<70> start;
  KLSLOG(false, 0, "n", start);
  rt::OpenOptions options;
  options.status = rt::OpenStatus::New;
  // Unit 20 is opened as a new file for TXTBGF to write on.
  ASSERT_EQ(rt::open(20, "d.gms", options), 0);
  Text<70> err;
  TXTBGF("top", 20, err);
  EXPECT_FALSE(err.is_error());
  rt::close(20);
  // The head is comment lines starting with "*", then $offeolcom and $eolcom ! so that GAMS treats
  // "!" as the start of an end-of-line comment.
  EXPECT_EQ(test::read_file("d.gms"),
            "*\n* In what follows, any part of a line beginning with !\n* is treated as a comment.\n"
            "* [This is the KALIDOR comment style.]\n*\n \n$offeolcom\n$eolcom !\n \n");
  test::Terminal term;
  // The action "bot" is refused with an error return naming TXTBGF.
  TXTBGF("bot", 20, err);
  EXPECT_EQ(std::string(trimmed(err.view())), "E-Unexpected ACTION");
  EXPECT_THAT(term.take(), ::testing::HasSubstr("(ERROR RETURN FROM ROUTINE: TXTBGF)"));
}

}  // namespace
}  // namespace kel
