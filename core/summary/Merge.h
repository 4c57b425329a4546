// SPDX-License-Identifier: MIT
#pragma once

#include "core/summary/Block.h"
#include "core/summary/EntryReader.h"
#include "core/summary/PrefixList.h"
#include "core/summary/Progress.h"

#include <optional>

// The exact merge (精确汇总): the union of the entries, and the fewest CIDR blocks that cover
// exactly that union. Duplicates and contained networks drop out, neighbours join. Each family
// is merged on its own; IPv4 comes first, as IpAddress orders them.
namespace summary {

// The union of the entries' ranges, per family as sorted, disjoint, non-adjacent ranges (a radix
// sort on the first addresses, then one pass). Progress counts the entries, over the sort's
// passes.
std::optional<RangeList> unionOf(const EntryList &entries, const ProgressReport &progress = {});
std::optional<RangeList> unionOf(RangeList ranges, const ProgressReport &progress = {});

// The fewest prefixes that cover exactly `ranges` (as unionOf gives them), IPv4 then IPv6, each
// in address order: 10.1.192.0/24 + 10.1.193.0/24 → 10.1.192.0/23.
PrefixList exactMerge(const RangeList &ranges);

// How many addresses the ranges of `family` hold (up to 2^128).
AddressCount addressCount(const RangeList &ranges, Family family);

} // namespace summary
