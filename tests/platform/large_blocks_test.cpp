// Large arrays: blocks from the system above 2 MiB, the ordinary allocator
// below, refusals reported as a status.
#include "platform/large_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/memory.h"
#include "platform/sanitizer.h"
#include "platform/status.h"

namespace kel::rt {
namespace {

constexpr std::size_t kTwoMiB = std::size_t{1} << 21;

TEST(LargeBlocks, ArraysOfAnySizeAreFilledGrownAndGivenBack) {
  LargeArray<float> v;
  for (const std::size_t n : {std::size_t{3}, std::size_t{1} << 18, std::size_t{3} << 20}) {
    ASSERT_EQ(try_resize(v, n, 1.5f), kOk);
    ASSERT_EQ(v.size(), n);
    EXPECT_EQ(v.front(), 1.5f);
    EXPECT_EQ(v.back(), 1.5f);
#if !KEL_ADDRESS_CHECKED
    if (n * sizeof(float) >= kTwoMiB) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % kTwoMiB, 0u);
    }
#endif
  }
  v.resize(4);
  EXPECT_EQ(v, std::vector<float>(4, 1.5f));
  release(v);
  EXPECT_EQ(v.capacity(), 0u);
}

TEST(LargeBlocks, LastingArraysArePackedSoThatTheyShareHugePages) {
  std::vector<LastingArray<float>> arrays(3);
  const std::size_t n = (std::size_t{5} << 20) / sizeof(float) + 123;  // 5 MiB and a little
  for (LastingArray<float>& a : arrays) ASSERT_EQ(try_resize(a, n, 2.5f), kOk);
  for (const LastingArray<float>& a : arrays) {
    EXPECT_EQ(a.front(), 2.5f);
    EXPECT_EQ(a.back(), 2.5f);
  }
#if !KEL_ADDRESS_CHECKED
  // Each array ends within a cache line of where the one before it starts.
  for (std::size_t i = 1; i < arrays.size(); ++i) {
    const auto end = reinterpret_cast<std::uintptr_t>(arrays[i].data() + n);
    const auto next = reinterpret_cast<std::uintptr_t>(arrays[i - 1].data());
    EXPECT_LE(end, next);
    EXPECT_LT(next - end, 64u);
  }
#endif
  for (LastingArray<float>& a : arrays) release(a);
  // Freed and allocated again: still usable.
  ASSERT_EQ(try_resize(arrays[0], n, 1.0f), kOk);
  EXPECT_EQ(arrays[0][n / 2], 1.0f);
}

TEST(LargeBlocks, NewElementsHoldZerosOrTheFillAndReusedMemoryIsWrittenAgain) {
  const std::size_t n = std::size_t{3} << 20;  // a block from the system
  for (const std::size_t small : {std::size_t{10}, n}) {
    LargeArray<float> v;
    ASSERT_EQ(try_resize(v, small), kOk);
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; }));
    v[small - 1] = 9.0f;
    v.resize(small / 2);
    ASSERT_EQ(try_resize(v, small), kOk);  // the same memory again
    EXPECT_EQ(v[small - 1], 0.0f);
    ASSERT_EQ(try_resize(v, small + 5, 2.5f), kOk);
    EXPECT_EQ(v[small], 2.5f);
    EXPECT_EQ(v.back(), 2.5f);
  }
  // A fill of -0 is written, not taken for the block's +0.
  LastingArray<float> w;
  ASSERT_EQ(try_resize(w, n, -0.0f), kOk);
  EXPECT_TRUE(std::signbit(w.front()));
  EXPECT_TRUE(std::signbit(w.back()));
}

TEST(LargeBlocks, ABlockTheSystemRefusesIsReportedAndTheArrayKept) {
#if KEL_ADDRESS_CHECKED
  GTEST_SKIP() << "the sanitizer ends the process on a request beyond its limit";
#endif
  LargeArray<float> v{1.0f, 2.0f};
  EXPECT_EQ(try_resize(v, std::size_t{1} << 60), kNoMemory);
  EXPECT_EQ(v, (std::vector<float>{1.0f, 2.0f}));
}

}  // namespace
}  // namespace kel::rt
