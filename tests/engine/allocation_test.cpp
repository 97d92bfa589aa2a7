// Allocation of the engine's stores by action letter, and its refusals.
#include "engine/tables/allocation.h"

#include "engine/blocks/dxcomp.h"
#include "engine/blocks/dxinc3.h"
#include "engine/blocks/dxinc4.h"
#include "engine/blocks/dxinc5.h"
#include "engine/blocks/dxinc6.h"
#include "engine/blocks/dxinc7.h"
#include "engine/blocks/dxinc8.h"
#include "engine/blocks/qgsmvl.h"
#include "engine_fixture.h"
#include "platform/fault.h"
#include "platform/status.h"
#include "run/blocks/qgincf.h"
#include "services/command_file.h"

namespace kel {
namespace {

using Allocation = test::EngineTest;

// A size of zero or less is not refused: ALLEL still makes one element name of 12 blanks, while
// ALLRCM and ALLSSM record the size as given, even -3, and leave their arrays empty.
TEST_F(Allocation, SizesOfZeroOrLess) {
  ALLEL("p", 0, err);
  ALLRCM("p", 0, err);
  ALLSSM("p", -3, err);
  QGALCP("p", 0, err);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(DXINC3.MMEL, 1);  // at least one element name
  EXPECT_EQ(DXINC3.stel().count(), 1u);
  EXPECT_EQ(DXINC3.stel().get(1), std::string(12, ' '));
  EXPECT_EQ(DXINC4.DRCMEM, 0);  // no minimum
  EXPECT_TRUE(DXINC4.RCMEM.empty());
  EXPECT_EQ(DXINC6.DSSMP, -3);
  EXPECT_TRUE(DXINC6.SSMP.empty());
  EXPECT_TRUE(DXCOMP.allocated);
}

// Each member gets 11 integers, 2 reals and one character entry, so 2 members give CPINT 22
// entries, CPREAL 4 and cpchar 2.
TEST_F(Allocation, EveryArrayOfAMemberHasItsExtents) {
  QGALCP("p", 2, err);
  ALLCOW("p", 1, err);
  // KLALCM takes two sizes: the first, 3, sizes both CMST and CMEN, and the second, 10, sizes
  // CMCH.
  KLALCM("p", 3, 10, err);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(DXCOMP.CPINT.size(), 22u);
  EXPECT_EQ(DXCOMP.CPREAL.size(), 4u);
  EXPECT_EQ(DXCOMP.cpchar().count(), 2u);
  EXPECT_EQ(DXINC8.RCOW.size(), 1u);
  EXPECT_EQ(KLCM.CMST.size(), 3u);
  EXPECT_EQ(KLCM.CMEN.size(), 3u);
  EXPECT_EQ(KLCM.CMCH.size(), 10u);
  KLALCM("d", 0, 0, err);  // the store of a Command file without statements
  EXPECT_EQ(error(), "");
  EXPECT_EQ(KLCM.MMCM, 0);
  EXPECT_TRUE(KLCM.CMCH.empty());
}

// With "?", a store is made anew only when the size asked for exceeds its current one, and only
// then is it filled with QGINCF.value.
TEST_F(Allocation, QueryReallocatesOnlyWhenSmallerAndThenFills) {
  QGINCF.fill = true;
  QGINCF.value = 1.5f;
  ALLRCM("p", 4, err);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(DXINC4.RCMEM, std::vector<float>(4, 1.5f));
  DXINC4.RCMEM = {1, 2, 3, 4};
  // Neither 4 nor 2 exceeds the current 4, so the array keeps its hand-set contents.
  ALLRCM("?", 4, err);
  ALLRCM("?", 2, err);
  EXPECT_EQ(DXINC4.RCMEM, (std::vector<float>{1, 2, 3, 4}));  // size, contents and fill untouched
  EXPECT_EQ(DXINC4.DRCMEM, 4);
  // 6 exceeds 4, so the array is made anew at 6 and filled with 1.5.
  ALLRCM("?", 6, err);
  EXPECT_EQ(DXINC4.DRCMEM, 6);
  EXPECT_EQ(DXINC4.RCMEM, std::vector<float>(6, 1.5f));  // old values gone
  ALLUCM("?", 3, err);  // not allocated yet: allocated, never filled
  EXPECT_EQ(DXINC7.UCMEM, std::vector<float>(3, 0.0f));
  EXPECT_EQ(error(), "");
}

TEST_F(Allocation, IntegerMemoryTakesTheFillTruncated) {
  QGINCF.fill = true;
  // The array is allocated here so that each "d" below has one to free, since "d" on a store that
  // was never allocated fails.
  ALLICM("p", 1, err);
  // Each fill value is cut toward zero: 2.9 gives 2, -2.9 gives -2 and 0.5 gives 0.
  for (auto [value, want] : {std::pair{2.9f, 2}, {-2.9f, -2}, {0.5f, 0}}) {
    QGINCF.value = value;
    ALLICM("d", 3, err);
    EXPECT_EQ(error(), "");
    EXPECT_EQ(DXINC4.ICMEM, std::vector<i4>(3, want)) << value;
  }
}

// "d" on a store that was never allocated gives the deallocation error, shows its message and
// trace on the terminal, and leaves the store unallocated.
TEST_F(Allocation, FreeingWhatIsNotAllocatedFails) {
  ALLEL("d", 5, err);
  EXPECT_EQ(error(), "E-Deallocation error");
  EXPECT_FALSE(DXINC3.allocated);
  std::string out = term.take();
  EXPECT_NE(out.find("Error deallocating memory."), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: ALLEL)"), std::string::npos);
}

// A second "p" is refused as insufficient memory, and the arrays already there keep their
// contents.
TEST_F(Allocation, AllocatingTwiceFailsAndKeepsTheArrays) {
  ALLSSM("p", 2, err);
  DXINC6.SSMP = {7, 8};
  ALLSSM("p", 5, err);
  EXPECT_EQ(error(), "E-Insufficient memory");
  EXPECT_TRUE(shown("(ERROR RETURN FROM ROUTINE: ALLSSM)"));
  EXPECT_EQ(DXINC6.SSMP, (std::vector<i4>{7, 8}));
}

TEST_F(Allocation, ActionLetters) {
  ALLSSM("p", 1, err);
  ALLSSM("d ", 4, err);  // trailing blanks do not count
  EXPECT_EQ(error(), "");
  EXPECT_EQ(DXINC6.SSMP.size(), 4u);
  for (std::string_view bad : {"delete", "?", "x", ""}) {
    // err is blanked before each call, so each check sees only that call's error.
    err = " ";
    ALLSSM(bad, 2, err);
    EXPECT_EQ(error(), "E-Unexpected ACTION") << bad;
    std::string out = term.take();
    EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos);
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: ALLSSM)"), std::string::npos);
  }
  // None of the refused letters touched the 4-entry array that "d " made.
  EXPECT_EQ(DXINC6.SSMP.size(), 4u);
}

TEST_F(Allocation, RefusedAllocationIsReportedAndLeavesNothing) {
  ALLRCM("p", 3, err);
  // The fault refuses the first allocation that follows, so ALLRCM frees the 3-entry array, fails
  // to get 8 and still records the size 8.
  rt::arm_fault(rt::FaultOp::Alloc, -1, 1, rt::kNoMemory);
  ALLRCM("d", 8, err);
  EXPECT_EQ(error(), "E-Insufficient memory");
  std::string out = term.take();
  EXPECT_NE(out.find("Unable to allocate sufficient memory."), std::string::npos);
  EXPECT_NE(out.find("(IOSTAT value is 5013.)"), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: ALLRCM)"), std::string::npos);
  EXPECT_FALSE(DXINC4.rallocated);  // the old array was freed first
  EXPECT_EQ(DXINC4.DRCMEM, 8);
}

TEST_F(Allocation, ModelTablesAndTheirStartValues) {
  ALLST("p", 0, err);
  ALLSS("p", 3, err);
  ALLIG(5, err);
  ALLRIG(4, err);
  ALLFL(2, err);
  ALLWR(1, err);
  ALLTR(0, err);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(DXINC5.MMNST, 1);
  EXPECT_EQ(DXINC5.SSZ, std::vector<i4>{-1});
  EXPECT_EQ(DXINC5.STNM.ref().count(), 1u);
  EXPECT_EQ(DXINC5.SSIOS, std::vector<i4>(3, -9653));
  // SSMPST has one entry more than the 3 sets: -9653 for each, then 0.
  EXPECT_EQ(DXINC5.SSMPST, (std::vector<i4>{-9653, -9653, -9653, 0}));
  EXPECT_EQ(DXINC5.IGTP.ref().count(), 5u);
  EXPECT_EQ(DXINC5.CSRIG.size(), 4u);
  // With 2 files, afn holds 18 names, 9 for each file, each of 512 blanks.
  EXPECT_EQ(DXINC5.afn().count(), 18u);
  EXPECT_EQ(DXINC5.afn(2, 9).view(), std::string(512, ' '));
  EXPECT_EQ(DXINC5.FLSM.size(), 2u);
  EXPECT_EQ(DXINC5.WRHD.ref().count(), 1u);
  EXPECT_TRUE(DXINC5.TRFLN1.empty());

  DXINC5.SSZ[0] = 7;
  // "d" on the set table frees it and makes it again at the new size, so the 7 that was set by
  // hand is gone and all 4 entries start at -1.
  ALLST("d", 4, err);  // the set table starts afresh
  EXPECT_EQ(DXINC5.SSZ, std::vector<i4>(4, -1));
  ALLFL(3, err);  // a member without an action letter allocates once
  EXPECT_EQ(error(), "E-Insufficient memory");
  EXPECT_TRUE(shown("(ERROR RETURN FROM ROUTINE: ALLFL)"));
  EXPECT_EQ(DXINC5.FLSM.size(), 2u);
}

TEST_F(Allocation, SimulationTablesHaveTheirExtents) {
  ALLBNC(2, err);
  ALLMNR(3, err);
  ALLMCO2(1, err);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(DXINC5.MSTSOL.size(), 6u);
  EXPECT_EQ(DXINC5.VNFGA.ref().count(), 2u);
  EXPECT_EQ(DXINC5.IKEEP1.size(), 37u);
  EXPECT_EQ(DXINC5.ROWPTR.size(), 4u);
  // A second ALLMCO2 is refused as a second allocation, and its trace names the routine ALLMCO.
  ALLMCO2(1, err);
  EXPECT_EQ(error(), "E-Insufficient memory");
  EXPECT_TRUE(shown("(ERROR RETURN FROM ROUTINE: ALLMCO)"));
}

TEST_F(Allocation, SetMappingStoreGrowsKeepingTheEntriesInUse) {
  ALLSMV("p", 3, err);
  QGSMVL.STMVAL = {5, 6, 7};
  QGSMVL.NUMSMV = 2;
  ALLSMV("d", 3, err);  // not larger: nothing
  ALLSMV("x", 9, err);  // another letter: nothing
  EXPECT_EQ(QGSMVL.MMNSMV, 3);
  // Growing from 3 to 5 keeps the first NUMSMV = 2 entries, 5 and 6, so only those two are
  // checked.
  ALLSMV("d", 5, err);
  EXPECT_EQ(error(), "");
  EXPECT_EQ(QGSMVL.MMNSMV, 5);
  ASSERT_EQ(QGSMVL.STMVAL.size(), 5u);
  EXPECT_EQ(QGSMVL.STMVAL[0], 5);
  EXPECT_EQ(QGSMVL.STMVAL[1], 6);
}

}  // namespace
}  // namespace kel
