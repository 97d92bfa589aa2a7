/*
 * Exercises the coefficient store. SSAL1C allocates a numbered storage over the sets it spans,
 * SSCSZ gives its value count, SSCTRI and SSRITC copy values out and in, SSCTU refuses updates,
 * and storage_in_place lends the storage itself. Storage numbers run from 1 to 46. The set-size
 * table passed in must reach every set of the storage and match its extents from allocation;
 * otherwise the copies refuse and leave both sides untouched. Errors are checked through error()
 * and the traced output, which out() drains.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/coefficient_store.h"
#include "model/update_coefficients.h"
#include "model_fixture.h"
#include "platform/status.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::ModelTest;
using test::sizes;
using test::trace;

using test::kNotice;


TEST_F(ModelTest, SizeIsTheProductOfTheAllocatedExtents) {
  // Unknown numbers and an unallocated storage all count as size 0 without setting an error.
  EXPECT_EQ(SSCSZ(1, err), 0);  // not allocated
  EXPECT_EQ(SSCSZ(0, err), 0);
  EXPECT_EQ(SSCSZ(47, err), 0);
  SSAL1C(1, 12, sizes({{3, 3}, {1, 4}}), err);  // storage 1 over sets 3 and 1
  SSAL1C(2, 12, sizes({{3, 3}, {6, 4}, {1, 0}}), err);  // over sets 3, 6, 1
  ASSERT_FALSE(err.is_error());
  // 3 × 4 = 12 for storage 1. Storage 2 spans set 1 of size 0, so its product is 0 even though it
  // is allocated.
  EXPECT_EQ(SSCSZ(1, err), 12);
  EXPECT_EQ(SSCSZ(2, err), 0);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out(), "");
}

TEST_F(ModelTest, CopiesRunFirstIndexFastestAndRoundTrip) {
  // Sets 3 and 1, of sizes 2 and 3, make storage 1 a 2 × 3 array of six values.
  const std::vector<i4> ssz = sizes({{3, 2}, {1, 3}});
  SSAL1C(1, 12, ssz, err);
  ASSERT_EQ(SSCSZ(1, err), 6);
  for (i4 j = 1; j <= 3; ++j)
    for (i4 i = 1; i <= 2; ++i) keldrovan_c1.C00001(i, j) = static_cast<float>(10 * i + j);
  std::vector<float> rcmem(8, -7.0f);
  std::vector<i4> icmem(1, 99);
  SSCTRI(12, ssz, 1, 8, rcmem, 1, icmem, err);
  // Element (i, j) lands at index (i-1) + 2(j-1), so C00001(1,2) = 12 comes third. Only the first
  // six of eight slots are written, and icmem is not touched.
  EXPECT_EQ(rcmem, (std::vector<float>{11, 21, 12, 22, 13, 23, -7, -7}));
  EXPECT_EQ(icmem[0], 99);

  const std::vector<float> in{1.5f, -0.0f, 3, 4, 5, 6, 42, 43};
  SSRITC(12, ssz, 1, 8, in, 1, icmem, err);
  std::vector<float> back(6);
  SSCTRI(12, ssz, 1, 6, back, 1, icmem, err);
  ASSERT_FALSE(err.is_error());
  // Compared bit for bit so the -0.0 read in comes back with its sign; 42 and 43, beyond the six
  // values, are never read.
  for (std::size_t p = 0; p < back.size(); ++p) EXPECT_EQ(std::bit_cast<std::uint32_t>(back[p]), std::bit_cast<std::uint32_t>(in[p]));
  EXPECT_EQ(out(), "");
}

TEST_F(ModelTest, StorageOverAnEmptySetHoldsNothingAndCopiesSucceed) {
  const std::vector<i4> ssz = sizes({{3, 2}, {6, 0}, {1, 3}});
  SSAL1C(2, 12, ssz, err);
  EXPECT_EQ(SSCSZ(2, err), 0);
  std::vector<float> rcmem(1, 5.0f);
  std::vector<i4> icmem(1);
  // A storage of 0 values moves nothing, so rcmem keeps 5.0 and no error is set.
  SSCTRI(12, ssz, 2, 1, rcmem, 1, icmem, err);
  SSRITC(12, ssz, 2, 1, rcmem, 1, icmem, err);
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(rcmem[0], 5.0f);
}

TEST_F(ModelTest, UnknownNumbersAreRefusedWithoutTheNotice) {
  const std::vector<i4> ssz = sizes({{1, 1}});
  std::vector<float> rcmem(4, 3.0f);
  std::vector<i4> icmem(1);
  for (i4 csno : {0, 47}) {
    err = " ";
    SSCTRI(12, ssz, csno, 4, rcmem, 1, icmem, err);
    EXPECT_EQ(error(), "E-Unexpected CSNO");
    // Only the trace is printed for an unknown number, without the kNotice line that the bound
    // refusals below add.
    EXPECT_EQ(out(), trace("SSCTRI", "E-Unexpected CSNO"));
    err = " ";
    SSRITC(12, ssz, csno, 4, rcmem, 1, icmem, err);
    EXPECT_EQ(error(), "E-Unexpected CSNO");
    EXPECT_EQ(out(), trace("SSRITC", "E-Unexpected CSNO"));
  }
  EXPECT_EQ(rcmem, std::vector<float>(4, 3.0f));
  err = " ";
  SSAL1C(0, 12, ssz, err);  // silently nothing
  EXPECT_TRUE(err.blank());
  EXPECT_EQ(out(), "");
}

TEST_F(ModelTest, UpdateValuesAreRefusedForEveryNumber) {
  std::vector<float> ucmem(3, 8.0f);
  const std::vector<i4> ssz = sizes({{1, 1}});
  // Every number is refused, including the valid range 1 to 46, and ucmem keeps its values.
  for (i4 csno = 0; csno <= 47; ++csno) {
    err = " ";
    SSCTU(12, ssz, csno, 3, ucmem, err);
    EXPECT_EQ(error(), "E-Unexpected CSNO");
    EXPECT_EQ(out(), trace("SSCTU", "E-Unexpected CSNO"));
  }
  EXPECT_EQ(ucmem, std::vector<float>(3, 8.0f));
}

TEST_F(ModelTest, NewStoragesTakeTheFillValueBitForBit) {
  const std::vector<i4> ssz = sizes({{2, 2}, {1, 2}});
  QGINCF.value = 2.5f;
  SSAL1C(5, 12, ssz, err);
  // With fill on, QGINCF.value goes into every value: 2 × 2 = 4 copies of 2.5.
  EXPECT_EQ(keldrovan_c1.C00005.values, std::vector<float>(4, 2.5f));
  QGINCF.value = -0.0f;
  SSAL1C(6, 12, ssz, err);
  // 0x80000000 is the bit pattern of -0.0f, so the fill keeps its sign.
  for (float v : keldrovan_c1.C00006.values) EXPECT_EQ(std::bit_cast<std::uint32_t>(v), 0x80000000u);
  QGINCF.fill = false;
  // With fill off the storage is still allocated with its four values; their contents are not
  // checked.
  SSAL1C(7, 12, ssz, err);
  EXPECT_EQ(SSCSZ(7, err), 4);
  EXPECT_TRUE(err.blank());
}

TEST_F(ModelTest, ASecondAllocationIsRefusedAndTheStorageKept) {
  SSAL1C(1, 12, sizes({{3, 2}, {1, 3}}), err);
  keldrovan_c1.C00001(2, 3) = 9.0f;
  // Storage 1 is already allocated, so this call is refused as insufficient memory and the earlier
  // six values, including 9 at (2,3), remain.
  SSAL1C(1, 12, sizes({{3, 5}, {1, 5}}), err);
  EXPECT_EQ(error(), "E-Insufficient memory");
  const std::string o = out();
  EXPECT_NE(o.find("Unable to allocate sufficient memory."), std::string::npos);
  EXPECT_NE(o.find(trace("SSAL1C", "E-Insufficient memory")), std::string::npos);
  EXPECT_EQ(SSCSZ(1, err), 6);
  EXPECT_EQ(keldrovan_c1.C00001(2, 3), 9.0f);
}

TEST_F(ModelTest, AFailedAllocationLeavesTheStorageUnallocated) {
  // Makes the store's allocation fail with kNoMemory, so SSAL1C must report it and leave storage 3
  // unallocated.
  rt::arm_fault(rt::FaultOp::Alloc, -1, 1, rt::kNoMemory);
  SSAL1C(3, 12, sizes({{2, 2}, {6, 2}, {1, 2}}), err);
  EXPECT_EQ(error(), "E-Insufficient memory");
  EXPECT_FALSE(keldrovan_c1.C00003.allocated);
  EXPECT_EQ(SSCSZ(3, err), 0);
}

// A storage of 2^31 values or more would wrap the library's 4-byte counts.
TEST_F(ModelTest, AStorageTooLargeToCountIsRefusedBeforeAllocating) {
  // 65536 × 32768 × 1 = 2147483648, one past the largest 4-byte signed count, so SSAL1C refuses
  // before allocating.
  SSAL1C(2, 12, sizes({{3, 65536}, {6, 32768}, {1, 1}}), err);
  EXPECT_EQ(error(), "E-Insufficient memory");
  EXPECT_NE(out().find("Unable to allocate sufficient memory."), std::string::npos);
  EXPECT_FALSE(keldrovan_c1.C00002.allocated);
  EXPECT_EQ(SSCSZ(2, err), 0);
}

TEST_F(ModelTest, ASetTableTooShortIsAParameterProblem) {
  const std::vector<i4> ssz(5, 2);
  // A table of 5 sets cannot reach set 6, and the message names MMNST with its value 5 against the
  // 6 needed.
  SSAL1C(2, 5, ssz, err);  // its sets are 3, 6 and 1
  EXPECT_EQ(error(), "E-Parameter value problem");
  const std::string o = out();
  EXPECT_NE(o.find("(Parameter problem with 'MMNST'.)"), std::string::npos);
  EXPECT_NE(o.find("(Current value is 5 but should be at least 6.)"), std::string::npos);
  EXPECT_NE(o.find(trace("SSAL1C")), std::string::npos);
  EXPECT_FALSE(keldrovan_c1.C00002.allocated);
}

// The copies refuse before moving anything: a memory too small for the
// storage, a storage not allocated, or set sizes other than its extents.
TEST_F(ModelTest, CopiesThatWouldGoOutOfBoundsAreRefused) {
  const std::vector<i4> ssz = sizes({{3, 2}, {1, 3}});
  std::vector<float> rcmem(8, -1.0f);
  std::vector<i4> icmem(1);
  // An unallocated storage is refused as a size mismatch, and unlike an unknown number this
  // refusal prints kNotice.
  SSCTRI(12, ssz, 1, 8, rcmem, 1, icmem, err);  // storage 1 not allocated
  EXPECT_EQ(error(), "E-Unexpected SSZ");
  std::string o = out();
  EXPECT_NE(o.find(kNotice), std::string::npos);
  EXPECT_NE(o.find(trace("SSCTRI", "E-Unexpected SSZ")), std::string::npos);

  err = " ";
  SSAL1C(1, 12, ssz, err);
  keldrovan_c1.C00001.values.assign(6, 4.0f);
  struct Case {
    std::vector<i4> ssz;
    i4 drcmem;
    std::size_t held;
    const char* text;
  };
  // Storage 1 holds six values over sets 3 and 1. A first set grown to 3 makes nine, which no
  // longer matches, while a DRCMEM of 5 or an array of 5 cannot take six values. Each refusal
  // leaves mem at -1 and the storage at 4.
  const Case cases[] = {
      {sizes({{3, 3}, {1, 3}}), 8, 8, "E-Unexpected SSZ"},           // the set has grown since
      {sizes({{3, 2}, {1, 3}}), 5, 8, "E-Parameter value problem"},  // DRCMEM below the count
      {sizes({{3, 2}, {1, 3}}), 8, 5, "E-Parameter value problem"},  // the array shorter than DRCMEM
  };
  for (const Case& c : cases) {
    std::vector<float> mem(c.held, -1.0f);
    err = " ";
    SSCTRI(12, c.ssz, 1, c.drcmem, mem, 1, icmem, err);
    EXPECT_EQ(error(), c.text);
    EXPECT_EQ(mem, std::vector<float>(c.held, -1.0f));
    EXPECT_NE(out().find(trace("SSCTRI")), std::string::npos);
    err = " ";
    SSRITC(12, c.ssz, 1, c.drcmem, mem, 1, icmem, err);
    EXPECT_EQ(error(), c.text);
    EXPECT_EQ(keldrovan_c1.C00001.values, std::vector<float>(6, 4.0f));
    o = out();
    EXPECT_NE(o.find(trace("SSRITC")), std::string::npos);
    EXPECT_NE(o.find(kNotice), std::string::npos);
  }
}

// The store lends a storage for a statement to work on in place exactly
// where SSCTRI would copy it out: the same values, first index fastest, in
// the storage itself; wherever SSCTRI refuses, it lends nothing.
TEST_F(ModelTest, AStorageIsLentExactlyWhereItsCopyIsAllowed) {
  const std::vector<i4> allocated_with = sizes({{3, 2}, {1, 3}});  // storage 1 over sets 3 and 1
  struct Case {
    const char* what;
    i4 csno;
    bool allocate;
    std::vector<i4> ssz;
    i4 mmnst;
    const char* refusal;  // SSCTRI's error text, blank when it copies
  };
  const Case cases[] = {
      {"allocated with the sizes of its sets", 1, true, allocated_with, 12, ""},
      {"not allocated", 1, false, allocated_with, 12, "E-Unexpected SSZ"},
      {"its first set grown since", 1, true, sizes({{3, 3}, {1, 3}}), 12, "E-Unexpected SSZ"},
      {"its last set smaller since", 1, true, sizes({{3, 2}, {1, 2}}), 12, "E-Unexpected SSZ"},
      {"a set table that does not reach its first set", 1, true, allocated_with, 2, "E-Unexpected SSZ"},
      {"number 0", 0, true, allocated_with, 12, "E-Unexpected CSNO"},
      {"number 47", 47, true, allocated_with, 12, "E-Unexpected CSNO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // reset() drops every storage, so each case either allocates storage 1 afresh or, for "not
    // allocated", leaves it out.
    keldrovan_c1.reset();
    err = " ";
    if (c.allocate) {
      SSAL1C(1, 12, allocated_with, err);
      ASSERT_FALSE(err.is_error());
      for (i4 j = 1; j <= 3; ++j)
        for (i4 i = 1; i <= 2; ++i) keldrovan_c1.C00001(i, j) = static_cast<float>(10 * i + j);
    }
    std::vector<float> copy(6, -1.0f);
    std::vector<i4> icmem(1);
    SSCTRI(c.mmnst, c.ssz, c.csno, 6, copy, 1, icmem, err);
    EXPECT_EQ(error(), c.refusal);
    // Drains the refused copy's output so it cannot mix with the next case's.
    out();
    // Called with the same table, limit and number as SSCTRI. A copy that was not refused must
    // come back as a view of the storage's own six values.
    const std::span<float> lent = storage_in_place(c.mmnst, c.ssz, c.csno);
    if (!std::string_view(c.refusal).empty()) {
      EXPECT_TRUE(lent.empty());
      continue;
    }
    EXPECT_EQ(std::vector<float>(lent.begin(), lent.end()), (std::vector<float>{11, 21, 12, 22, 13, 23}));
    EXPECT_EQ(lent.data(), keldrovan_c1.C00001.values.data()) << "the storage itself";
  }
  // A storage over an empty set: nothing to lend, nothing to copy.
  keldrovan_c1.reset();
  err = " ";
  const std::vector<i4> empty = sizes({{3, 0}, {1, 3}});
  SSAL1C(1, 12, empty, err);
  // A storage over a set of size 0 lends an empty span and sets no error.
  EXPECT_TRUE(storage_in_place(12, empty, 1).empty());
  EXPECT_TRUE(err.blank());
}

}  // namespace
}  // namespace kel
