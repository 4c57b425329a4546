// SPDX-License-Identifier: MIT
#pragma once

#include "core/summary/Block.h"
#include "core/summary/EntryReader.h"
#include "core/summary/Progress.h"

#include <optional>
#include <span>
#include <vector>

// The exact merge (精确汇总): the union of the entries, and the fewest CIDR blocks that cover
// exactly that union. Duplicates and contained networks drop out, neighbours join.
namespace summary {

// The union of the entries' ranges as sorted, disjoint, non-adjacent ranges (a radix sort on
// the first addresses, then one pass). Progress counts the entries, over the sort's passes.
std::optional<std::vector<Range>> unionOf(std::span<const Entry> entries,
                                          const ProgressReport &progress = {});
std::optional<std::vector<Range>> unionOf(std::vector<Range> ranges,
                                          const ProgressReport &progress = {});

// The fewest blocks that cover exactly `ranges` (sorted, disjoint, non-adjacent, as unionOf
// gives them), in address order: 10.1.192.0/24 + 10.1.193.0/24 → 10.1.192.0/23.
std::vector<Block> exactMerge(std::span<const Range> ranges);

// How many addresses the ranges hold (up to 2^32).
std::uint64_t addressCount(std::span<const Range> ranges);

} // namespace summary
