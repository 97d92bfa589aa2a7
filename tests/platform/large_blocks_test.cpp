// Large arrays: blocks from the system above 2 MiB, the ordinary allocator
// below, refusals reported as a status.
#include "platform/large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/memory.h"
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
#if !defined(__SANITIZE_ADDRESS__)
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

TEST(LargeBlocks, ABlockTheSystemRefusesIsReportedAndTheArrayKept) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer ends the process on a request beyond its limit";
#endif
  LargeArray<float> v{1.0f, 2.0f};
  EXPECT_EQ(try_resize(v, std::size_t{1} << 60), kNoMemory);
  EXPECT_EQ(v, (std::vector<float>{1.0f, 2.0f}));
}

}  // namespace
}  // namespace kel::rt
