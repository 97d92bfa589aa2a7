// Temporary files (klxxN): runs at once in one folder never take each
// other's. A name is the run's only once the run has made the file of that
// name itself; the opener then uses that file as it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "file_services_fixture.h"
#include "platform/fault.h"
#include "services/direct_access.h"
#include "services/file_name_dialogue.h"
#include "services/temporary_names.h"

namespace kel {
namespace {

using test::FileServicesTest;
using ::testing::HasSubstr;
using ::testing::Not;

// A temporary file's opener, as the run opens each kind.
struct TemporaryOpener {
  std::string suffix;
  std::function<void(i4 unit, std::string_view name, bool& opened, Chars err)> open;
};

std::vector<TemporaryOpener> temporary_openers() {
  return {
      {".rdt", [](i4 u, std::string_view n, bool& o, Chars e) { OPFLPN(u, n, "new", "header", o, e); }},
      {".inx", [](i4 u, std::string_view n, bool& o, Chars e) { OPFLPN(u, n, "new", "formatted", o, e); }},
      {".el2", [](i4 u, std::string_view n, bool& o, Chars e) { OPDPFN(u, n, "new", "unformatted", 12, 0, 0, o, e); }},
  };
}

// Another run makes the name after it was chosen and before the file is
// made: this run goes on to the next number and leaves the other's file be.
TEST_F(FileServicesTest, ATemporaryNameTakenMeanwhileGoesToTheNextNumber) {
  for (const TemporaryOpener& t : temporary_openers()) {
    SCOPED_TRACE(t.suffix);
    const std::string first = "klxx1" + t.suffix;
    const std::string second = "klxx2" + t.suffix;
    rt::arm_name_taken(first, "another run's\n");
    Text<512> name;
    KLTMPN(t.suffix, name, err);
    const i4 unit = new_unit();
    bool opened = false;
    t.open(unit, trimmed(name.view()), opened, err);
    ASSERT_TRUE(opened) << out();
    EXPECT_TRUE(err.blank()) << err.view();
    EXPECT_EQ(trimmed(name.view()), second);
    EXPECT_EQ(test::read_file(dir.file(first)), "another run's\n");
    const std::string said = out();
    EXPECT_THAT(said, Not(HasSubstr("Existing file")));
    EXPECT_THAT(said, Not(HasSubstr("UNABLE")));
    EXPECT_EQ(test::read_file(dir.file(second)), "");
    rt::close(unit, true);
    EXPECT_FALSE(test::file_exists(dir.file(second)));
    rt::disarm_faults();
  }
}

}  // namespace
}  // namespace kel
