#include "platform/format.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/status.h"

namespace kel::rt {
namespace {

TEST(FormatWrite, HeadingStopsAtFirstNumberWithoutValue) {
  CharArray recs(200, 2);
  recs(2).assign("untouched");
  const i4 st = write_internal(recs.ref(), "(2X,'COLUMN',9X,3(2X,I4,2X),/,2X,'ROW')", {i4{1}, i4{22}});
  EXPECT_EQ(st, kOk);
  const std::string cell_gap(2 + 2, ' ');  // 2X after a number, 2X before the next
  EXPECT_EQ(std::string(trimmed(recs.get(1))), "  COLUMN" + std::string(9, ' ') + "  " + "   1" + cell_gap + "  22");
  EXPECT_EQ(std::string(trimmed(recs.get(2))), "untouched");
}

TEST(FormatWrite, TooLongForRecordLeavesItUnchanged) {
  Text<10> rec("old text");
  EXPECT_EQ(write_internal(rec.chars(), "(A,I8)", {"abc", i4{5}}), kInternalRecordTooLong);
  EXPECT_EQ(rec.view(), "old text  ");
}

}  // namespace
}  // namespace kel::rt
