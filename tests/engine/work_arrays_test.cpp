// The work arrays of one operation: allocation, freeing and their refusals.
#include "engine/work_arrays.h"

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/status.h"
#include "services/run_state.h"
#include "support/test_support.h"

namespace kel {
namespace {

// The work arrays live in global blocks (KLRWK, KLIWK, KLCWK), so each test resets all shared
// state before and after it runs.
class WorkArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    test::reset_all();
    KLRUN.start();
    Text<70> e;
    KLSLOG(false, -1, "n", e);
  }
  void TearDown() override { test::reset_all(); }
  test::TempDir dir;
  test::Terminal term;
  Text<70> err;
};

TEST_F(WorkArrays, AllocateWithTheirSizeAndFreeAgain) {
  KLARW(5, err);
  // A size of 0 is accepted without error and gives an empty array.
  KLAIW(0, err);
  KLACW(2, err);
  ASSERT_TRUE(err.blank());
  EXPECT_EQ(KLRWK.DRWORK, 5);
  EXPECT_EQ(KLRWK.rwork().size(), 5u);
  EXPECT_EQ(KLIWK.iwork().size(), 0u);
  EXPECT_EQ(KLCWK.cwork().count(), 2u);
  // Each character work entry is 1024 characters long and starts out blank.
  EXPECT_EQ(KLCWK.cwork().len(), 1024u);
  EXPECT_EQ(KLCWK.cwork().get(2), std::string(1024, ' '));
  KLDRW(err);
  KLDIW(err);
  KLDCW(err);
  ASSERT_TRUE(err.blank());
  // After freeing, the real array is empty again, and the next allocation succeeds.
  EXPECT_TRUE(KLRWK.rwork().empty());
  // Freed arrays can be allocated again.
  KLAIW(3, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(KLIWK.iwork().size(), 3u);
}

TEST_F(WorkArrays, AFreedArrayGivesBackItsMemoryAndANewOneHoldsZeros) {
  // Small (ordinary allocator) and large (blocks from the system) alike.
  for (const i4 n : {1000, 3 << 20}) {
    KLARW(n, err);
    KLAIW(n, err);
    ASSERT_TRUE(err.blank());
    // Non-zero values go into the old arrays so the check after reallocation shows that new arrays
    // come back zero-filled and do not reuse old contents.
    KLRWK.RWORK.back() = 7.0f;
    KLIWK.IWORK.front() = 7;
    KLDRW(err);
    KLDIW(err);
    // A capacity of 0 shows that freeing releases the memory instead of only clearing the
    // elements.
    EXPECT_EQ(KLRWK.RWORK.capacity(), 0u);
    EXPECT_EQ(KLIWK.IWORK.capacity(), 0u);
    KLARW(n, err);
    KLAIW(n, err);
    ASSERT_TRUE(err.blank());
    EXPECT_EQ(KLRWK.RWORK, std::vector<float>(static_cast<std::size_t>(n), 0.0f));
    EXPECT_EQ(KLIWK.IWORK, std::vector<i4>(static_cast<std::size_t>(n), 0));
    KLDRW(err);
    KLDIW(err);
  }
  EXPECT_TRUE(err.blank());
}

TEST_F(WorkArrays, SecondAllocationFreeingTwiceAndRefusedMemoryFail) {
  KLAIW(3, err);
  // Allocating an array that is already allocated is refused with the same message as a lack of
  // memory.
  KLAIW(3, err);
  EXPECT_EQ(trimmed(err.view()), "E-Insufficient memory");
  EXPECT_NE(term.take().find("(ERROR RETURN FROM ROUTINE: KLAIW)"), std::string::npos);

  err = " ";
  // RWORK was never allocated in this test, so freeing it fails.
  KLDRW(err);
  EXPECT_EQ(trimmed(err.view()), "E-Deallocation error");
  EXPECT_NE(term.take().find("(ERROR RETURN FROM ROUTINE: KLDRW)"), std::string::npos);

  err = " ";
  // This forces the next allocation, on any unit, to report no memory; the character array then
  // stays unallocated.
  rt::arm_fault(rt::FaultOp::Alloc, -1, 1, rt::kNoMemory);
  KLACW(4, err);
  EXPECT_EQ(trimmed(err.view()), "E-Insufficient memory");
  EXPECT_FALSE(KLCWK.allocated);
}

}  // namespace
}  // namespace kel
