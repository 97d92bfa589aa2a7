// Walking the declared subset relations: chains, cycles, the walk's order
// and a work list too short for the chain.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "extra/parse/subset_walk.h"
#include "services/services_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

class SubsetWalkTest : public test::ServicesTest {
 protected:
  // Entries "small in big", in order.
  void declare(const std::vector<std::pair<i4, i4>>& entries) {
    small.clear();
    big.clear();
    for (const auto& [s, b] : entries) {
      small.push_back(s);
      big.push_back(b);
    }
  }
  // Whether a lies in b, with the level of the chain (-1 when not).
  i4 level_of(i4 a, i4 b, i4 wsize = 100) {
    bool is = false;
    i4 level = -1;
    const i4 n = static_cast<i4>(small.size());
    KLISS(a, b, std::max(n, 1), n, small, big, is, level, wsize, "MSSDEC declared locally in QBSSS", 0, work, err);
    return is ? level : -1;
  }
  std::vector<i4> small, big;
  std::array<i4, 200> work{};
  Text<70> err;
};

TEST_F(SubsetWalkTest, ChainsAndCycles) {
  declare({});
  EXPECT_EQ(level_of(1, 2), -1);
  EXPECT_EQ(level_of(1, 1), 0);
  declare({{1, 2}, {2, 3}});
  EXPECT_EQ(level_of(1, 3), 2);
  EXPECT_EQ(level_of(3, 1), -1);
  EXPECT_EQ(level_of(2, 2), 0);
  declare({{1, 2}, {2, 1}});
  EXPECT_EQ(level_of(1, 3), -1);  // the cycle ends the walk
  declare({{1, 1}, {1, 2}});
  EXPECT_EQ(level_of(1, 2), 1);
  EXPECT_FALSE(err.is_error());
}

TEST_F(SubsetWalkTest, TheWalkGoesUpThenSideways) {
  // 1 in 2, 1 in 3, 2 in 4, 3 in 4: from 1 the sets 2, 4, 3, 4 in turn.
  declare({{1, 2}, {1, 3}, {2, 4}, {3, 4}});
  std::vector<i4> reached;
  i4 level = 0;
  for (bool found = true; found;) {
    KLNSS(1, level, 4, 4, small, big, 100, "W", 0, work, found, err);
    if (found) reached.push_back(big[static_cast<std::size_t>(work[static_cast<std::size_t>(level - 1)] - 1)]);
  }
  EXPECT_EQ(reached, (std::vector<i4>{2, 4, 3, 4}));
  EXPECT_EQ(level, 0);
}

TEST_F(SubsetWalkTest, AChainLongerThanTheWorkList) {
  std::vector<std::pair<i4, i4>> chain;
  for (i4 s = 1; s <= 101; ++s) chain.emplace_back(s, s + 1);
  declare(chain);
  EXPECT_EQ(level_of(1, 101), 100);
  EXPECT_EQ(out(), "");
  EXPECT_EQ(level_of(1, 102), -1);
  EXPECT_EQ(err, "E-Parameter value problem");
  EXPECT_THAT(out(), HasSubstr("(Parameter problem with 'MSSDEC declared locally in QBSSS'.)\n"
                               "  (Current value is 100 but should be at least 101.)\n"));
}

TEST_F(SubsetWalkTest, ANegativeLevel) {
  declare({{1, 2}});
  i4 level = -1;
  bool found = true;
  KLNSS(1, level, 1, 1, small, big, 100, "W", 0, work, found, err);
  EXPECT_EQ(err, "E-CURLEV must not be negative");
  EXPECT_FALSE(found);
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: KLNSS)\n (E-CURLEV must not be negative)"));
}

}  // namespace
}  // namespace kel
