// Time-and-date stamps under a caller's header.
#include "services/time_date_stamp.h"

#include <string>

#include "platform/files.h"
#include "session_fixture.h"

namespace kel::test {
namespace {

using TimeDateStampTest = SessionTest;

const Text<40> kStamp("at 16:17:42 on 13-DEC-2005");

TEST_F(TimeDateStampTest, StampIsFoundAgainOnATextFileAndOnAHeaderArrayFile) {
  Terminal term;
  struct Case {
    std::string name;
    rt::Form form;
    std::string_view type;
  };
  const Case cases[] = {{"stamp.txt", rt::Form::Formatted, "formatted"},
                        {"stamp.har", rt::Form::Unformatted, "unformatted"}};
  for (const auto& c : cases) {
    const i4 unit = take_unit();
    ASSERT_EQ(rt::open(unit, c.name, {rt::OpenStatus::New, rt::Access::Sequential, c.form}), 0);
    const Text<70> lname("TIME AND DATE OF THE TRANSLATION");
    WRTMDT(unit, c.type, kStamp, "TMDT", lname, err_);
    ASSERT_FALSE(err_.is_error()) << c.name << err_.str();
    bool found = false;
    Text<40> stamp;
    Text<70> got_lname;
    RDTMDT(unit, c.type, "TMDT", found, stamp, got_lname, err_);
    EXPECT_FALSE(err_.is_error()) << c.name << err_.str();
    EXPECT_TRUE(found) << c.name;
    EXPECT_EQ(stamp.str(), kStamp.str()) << c.name;
    if (c.form == rt::Form::Unformatted) {
      EXPECT_EQ(got_lname.str(), lname.str());
    }
    RDTMDT(unit, c.type, "NONE", found, stamp, got_lname, err_);
    EXPECT_FALSE(err_.is_error()) << c.name << err_.str();
    EXPECT_FALSE(found) << c.name;
    EXPECT_EQ(trimmed(stamp.view()), "??");
    rt::close(unit);
  }
  // The formatted file holds only two lines, the header and then the stamp; the long name is not
  // written to it.
  EXPECT_EQ(read_file("stamp.txt"), "TMDT\n" + kStamp.str() + "\n");
}

// Each misuse ends in its own internal error: a stamp that is too short, a file type RDTMDT does
// not take, and an 80-character header that does not fit TEMPLN.
TEST_F(TimeDateStampTest, MisuseIsAnInternalError) {
  Terminal term;
  const i4 unit = take_unit();
  ASSERT_EQ(rt::open(unit, "s.txt", {rt::OpenStatus::New}), 0);
  Text<20> short_stamp;
  Text<40> stamp;
  Text<70> lname;
  bool found = false;
  WRTMDT(unit, "formatted", short_stamp, "TMDT", lname, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected TMDATE length");
  err_ = "";
  RDTMDT(unit, "header", "TMDT", found, stamp, lname, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected FILTYP");
  err_ = "";
  RDTMDT(unit, "formatted", std::string(80, 'H'), found, stamp, lname, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-TEMPLN too short");
}

}  // namespace
}  // namespace kel::test
