// The model's twelve subset statements: for each, its smaller set and, where
// a formula reaches through its map, its bigger set (0 where no formula does).
#pragma once

#include <array>

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kNumModelSets = 12;
inline constexpr i4 kNumModelSubsets = 12;

struct ModelSubsetSets {
  i4 small;
  i4 big;
};

inline constexpr std::array<ModelSubsetSets, kNumModelSubsets> kModelSubsets{{
    {2, 6}, {4, 6}, {3, 7}, {2, 7}, {7, 8}, {4, 0}, {6, 8}, {5, 0}, {9, 2}, {10, 2}, {11, 1}, {12, 1},
}};

inline const ModelSubsetSets& model_subset(i4 s) { return kModelSubsets[static_cast<std::size_t>(s) - 1]; }

}  // namespace kel
