// Walking the declared subset relations upwards from a set: subset entry i
// says that set SSLTSN(i) lies in set SSBGSN(i). The walk's path (the entry
// taken at each level, level k at work(offset + k)) and its current level
// belong to the caller; no set stands twice on one path, so declarations
// that form a cycle end the walk too.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

// The longest chain of subset declarations that the group of the subset of
// a set difference holds: from the removed set up to the set it is taken from.
inline constexpr i4 kDifferenceChain = 50;  // DSSDEC of QBCDSS

// Advances a depth-first walk from start to the next set reachable through
// the first nss entries; found is false when the walk is over. The work
// list's size wsize (named wname in the capacity message) must hold the path.
void KLNSS(i4 start, i4& level, i4 mmnss, i4 nss, std::span<const i4> ltsn, std::span<const i4> bgsn, i4 wsize,
           std::string_view wname, i4 offset, std::span<i4> work, bool& found, Chars err);

// Whether small lies in big directly or through a chain of declarations;
// level: the steps of the chain found (0 for the same set), set only when it does.
void KLISS(i4 small, i4 big, i4 mmnss, i4 nss, std::span<const i4> ltsn, std::span<const i4> bgsn, bool& is,
           i4& level, i4 wsize, std::string_view wname, i4 offset, std::span<i4> work, Chars err);

// KLISS with a work list that holds any path through the first nss entries
// (a path never takes an entry twice), so that no depth of declarations
// outgrows it; work keeps the path found, its first level entries.
void subset_chain(i4 small, i4 big, i4 mmnss, i4 nss, std::span<const i4> ltsn, std::span<const i4> bgsn, bool& is,
                  i4& level, std::string_view wname, std::vector<i4>& work, Chars err);

}  // namespace kel
