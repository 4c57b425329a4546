// SPDX-License-Identifier: MIT
#pragma once

#include "core/summary/AddressWord.h"
#include "core/summary/PrefixList.h"
#include "core/summary/Progress.h"

#include <cstdint>
#include <optional>

// Summaries that may take in addresses no entry holds: into one block (汇总为一条), or into at
// most K blocks with the fewest addresses taken in (最多 K 条). Both say what they absorb. Each
// summarises one family: K is a budget per family, and a count of absorbed addresses means
// something only within one.
namespace summary {

struct Summary {
    PrefixList routes;              // in address order
    PrefixList absorbed;            // the fewest blocks inside the routes that no entry covers
    AddressCount absorbedAddresses; // IPv6 ones pass 2^64
};

// Both take `merged`, the exact merge of one family's entries (exactMerge, PrefixView::only),
// and give no routes for none.

// The smallest single block that covers every merged block: 10.1.193.0/24, .194, .196, .198 →
// 10.1.192.0/21, absorbing .192/24, .195/24, .197/24, .199/24 (1,024 addresses).
Summary singleSummary(PrefixView merged);

// At most `maxRoutes` (>= 1) blocks that cover every merged block with the fewest absorbed
// addresses; among equal answers fewer blocks win, then the lower blocks: the block lists in
// address order are compared block by block, a lower network first, then at the same network the
// smaller block. 172.16.0.0/24, .1.0/24, .3.0/24 → with 1: 172.16.0.0/22 absorbing 172.16.2.0/24;
// with 2: 172.16.0.0/23 and 172.16.3.0/24, absorbing nothing.
//
// A dynamic programme over the binary trie of the n merged blocks, each node's best answer for
// each budget of routes from its two children's. A node of a leaves is asked only for budgets
// up to min(K, a), and from K less the other blocks' count on; a merge of a and b leaves tries
// at most min(K, a) · min(K, b) pairs of budgets, and a leaf keeps no table at all. The tables
// of the nodes waiting for their parents share one arena; what each best joined stays, a pair
// of budgets per node and budget. Progress counts pairs of budgets.
std::optional<Summary> bestSummary(PrefixView merged, std::uint32_t maxRoutes,
                                   const ProgressReport &progress = {});

} // namespace summary
