// Growth of the stores by QGINCP.
#include "engine/tables/growth.h"

#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/dxinc6.h"
#include "engine/tables/allocation.h"
#include "engine_fixture.h"
#include "platform/fault.h"
#include "platform/status.h"
#include "run/blocks/qgincf.h"

namespace kel {
namespace {

using Growth = test::EngineTest;

// When the need exceeds the size, the new size is the larger of the need and size + size / 2,
// using integer division: 5 grows to 7, 7 to 10, 10 to 15, and 5 to 20 when 20 is needed. A need
// at or below the size leaves the size as it is (4 against 5), and 0 grows to the need.
TEST_F(Growth, NewSizeIsTheNeedOrOneAndAHalfTimesTheSize) {
  struct Case {
    i4 need, size, grown;
  };
  for (auto c : {Case{5, 5, 5}, {6, 5, 7}, {20, 5, 20}, {1, 0, 1}, {8, 7, 10}, {11, 10, 15}, {4, 5, 5}}) {
    DXINC6.reset();
    // Gives SSMP the case's size, so each case starts from its own store.
    ALLSSM("p", c.size, err);
    QGINCP(c.need, DXINC6.DSSMP, "DSSMP", err);
    EXPECT_EQ(error(), "") << c.need << " " << c.size;
    EXPECT_EQ(DXINC6.DSSMP, c.grown) << c.need << " " << c.size;
    EXPECT_EQ(DXINC6.SSMP.size(), static_cast<std::size_t>(c.grown));
  }
}

TEST_F(Growth, KeepsTheEntriesAndFillsTheNewOnes) {
  // With fill set, each new entry receives QGINCF.value; the old entries keep their values.
  QGINCF.fill = true;
  QGINCF.value = 1.5f;
  ALLRCM("p", 4, err);
  DXINC4.RCMEM = {1, 2, 3, 4};
  QGINCP(6, DXINC4.DRCMEM, "DRCMEM", err);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(DXINC4.RCMEM, (std::vector<float>{1, 2, 3, 4, 1.5f, 1.5f}));

  ALLEL("p", 2, err);
  DXINC3.stel()(1) = "north";
  DXINC3.stel()(2) = "south";
  // The store name is matched with its trailing blank as written, and a new character entry is 12
  // blanks.
  QGINCP(3, DXINC3.MMEL, "MMEL ", err);
  EXPECT_EQ(DXINC3.MMEL, 3);
  EXPECT_EQ(trimmed(DXINC3.stel().get(2)), "south");
  EXPECT_EQ(DXINC3.stel().get(3), std::string(12, ' '));
}

// The name is only checked when the store must grow: a need of 5 against size 5 passes, while 6 is
// refused. The size variable is left at 5.
TEST_F(Growth, UnknownStoreFailsOnlyWhenItMustGrow) {
  i4 size = 5;
  Text<8> name("XYZ");
  QGINCP(5, size, name, err);
  EXPECT_EQ(error(), "");
  QGINCP(6, size, name, err);
  EXPECT_EQ(error(), "E-Unexpected DNAME 'XYZ     '");
  std::string out = term.take();
  EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: QGINCP)"), std::string::npos);
  EXPECT_EQ(size, 5);
}

// The size passed must be the store's own size variable; a separate variable is refused, and
// DICMEM keeps its size 2.
TEST_F(Growth, SizeMustBeTheStoresOwn) {
  ALLICM("p", 2, err);
  i4 copy = 3;
  QGINCP(9, copy, "DICMEM", err);
  EXPECT_EQ(error(), "E-curval/DICMEM problem");
  EXPECT_EQ(DXINC4.DICMEM, 2);
}

// The armed allocation fault makes the copy into a larger store fail, so the entries and the size
// stay as they were.
TEST_F(Growth, RefusedCopyLeavesTheStore) {
  ALLSSM("p", 2, err);
  DXINC6.SSMP = {4, 3};
  rt::arm_fault(rt::FaultOp::Alloc, -1, 1, rt::kNoMemory);
  QGINCP(5, DXINC6.DSSMP, "DSSMP", err);
  EXPECT_EQ(error(), "E-Insufficient memory");
  EXPECT_TRUE(shown("(ERROR RETURN FROM ROUTINE: QGINCP)"));
  EXPECT_EQ(DXINC6.SSMP, (std::vector<i4>{4, 3}));
  EXPECT_EQ(DXINC6.DSSMP, 2);
}

}  // namespace
}  // namespace kel
