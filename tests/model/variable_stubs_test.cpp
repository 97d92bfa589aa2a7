// The model's variables, update coefficients and results array: stubs of a
// model that has none, and the walk over the variables.
#include <gtest/gtest.h>

#include "model/update_coefficients.h"
#include "model/variable_stubs.h"
#include "model_fixture.h"
#include "platform/fault.h"
#include "platform/status.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::ModelTest;
using test::trace;

using test::kNotice;

using Variables = ModelTest;

TEST_F(Variables, TheWalkRefusesAnUnknownDirection) {
  CharArray kinds(1, 1);
  kinds(1) = "c";
  // An unknown letter and an empty direction are both refused, each after the notice.
  for (std::string_view fromto : {"x", ""}) {
    err = " ";
    SSVFTS(fromto, 1, kinds, err);
    EXPECT_EQ(error(), "E-Unexpected FROMTO");
    const std::string text = out();
    EXPECT_LT(text.find(kNotice), text.find(trace("SSVFTS", "E-Unexpected FROMTO")));
  }
}

TEST_F(Variables, OnlyVariablesOfTheThreeKindsAreSized) {
  CharArray kinds(2, 3);
  kinds(1) = "n";
  kinds(2) = "cb";
  kinds(3) = "x";
  // Kinds n, cb and x are skipped in both directions, so no size is asked; cb is not taken as c,
  // and a count of 0 walks nothing.
  for (std::string_view fromto : {"f", "t"}) {
    SSVFTS(fromto, 3, kinds, err);
    SSVFTS(fromto, 0, kinds, err);
    EXPECT_TRUE(err.blank());
  }
  EXPECT_EQ(out(), "");
  // A variable of kind "c" has no size in this model.
  kinds(3) = "c";
  // For kind c the walk asks SSVSZ for the size, whose refusal is passed up with SSVFTS's trace
  // after it.
  SSVFTS("t", 3, kinds, err);
  EXPECT_EQ(error(), "E-Unexpected VCNO");
  EXPECT_EQ(out(), trace("SSVSZ", "E-Unexpected VCNO") + trace("SSVFTS"));
}

TEST_F(Variables, StubsOfAModelWithoutVariablesOrUpdates) {
  // Each stub refuses its variable with E-Unexpected VCNO and SSVSZ returns size 0; the two
  // allocations below pass without error.
  EXPECT_EQ(SSVSZ(1, err), 0);
  EXPECT_EQ(error(), "E-Unexpected VCNO");
  err = " ";
  SSVTS1(1, 1, err);
  EXPECT_EQ(error(), "E-Unexpected VCNO");
  err = " ";
  SSSTV1(2, 3, err);
  EXPECT_EQ(error(), "E-Unexpected VCNO");
  EXPECT_EQ(out(), trace("SSVSZ", "E-Unexpected VCNO") + trace("SSVTS1", "E-Unexpected VCNO") +
                       trace("SSSTV1", "E-Unexpected VCNO"));
  err = " ";
  const std::vector<i4> sizes{3, 4};
  SSALUC(2, sizes, err);
  SSALVC(2, sizes, err);
  EXPECT_TRUE(err.blank());
}

TEST_F(Variables, TheResultsArrayIsAllocatedOnce) {
  ALLSMR(0, err);
  ASSERT_FALSE(err.is_error());
  EXPECT_TRUE(keldrovan_v1.allocated);
  EXPECT_TRUE(keldrovan_v1.SIMRES.empty());
  // A second call while the array is allocated is refused, even with a new size, and the empty
  // array stays.
  ALLSMR(5, err);
  EXPECT_EQ(error(), "E-Insufficient memory");
  EXPECT_TRUE(keldrovan_v1.SIMRES.empty()) << "kept as it was";
  EXPECT_NE(out().find(trace("ALLSMR", "E-Insufficient memory")), std::string::npos);

  // reset clears the allocation, so a later call sizes the array anew: 4 places and NSIMRS 4.
  keldrovan_v1.reset();
  err = " ";
  ALLSMR(4, err);
  EXPECT_FALSE(err.is_error());
  EXPECT_EQ(keldrovan_v1.SIMRES.size(), 4u);
  EXPECT_EQ(keldrovan_v1.NSIMRS, 4);

  keldrovan_v1.reset();
  // With an allocation made to fail, ALLSMR reports insufficient memory and leaves the array
  // unallocated.
  rt::arm_fault(rt::FaultOp::Alloc, -1, 1, rt::kNoMemory);
  ALLSMR(4, err);
  EXPECT_EQ(error(), "E-Insufficient memory");
  EXPECT_FALSE(keldrovan_v1.allocated);
}

}  // namespace
}  // namespace kel
