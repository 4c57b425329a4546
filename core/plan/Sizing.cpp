// SPDX-License-Identifier: MIT
#include "core/plan/Sizing.h"

#include <algorithm>
#include <bit>

std::uint64_t neededAddresses(std::uint64_t hosts, const PlanOptions &options)
{
    // hosts <= MaxHosts and growth <= MaxGrowthPercent: no product comes near 2^64.
    const auto growth = static_cast<std::uint64_t>(options.growthPercent);
    std::uint64_t needed = (hosts * (100 + growth) + 99) / 100;
    if (options.gateway)
        ++needed;
    return needed;
}

std::optional<int> blockPrefixFor(std::uint64_t needed, const PlanOptions &options)
{
    if (options.p2p31 && needed <= 2)
        return 31;
    // The smallest 2^h with 2^h - 2 >= needed, and at least a /30.
    const int h = std::max(2, static_cast<int>(std::bit_width(needed + 1)));
    if (h > 32)
        return std::nullopt;
    return 32 - h;
}

std::uint64_t usableAddresses(int prefix)
{
    if (prefix >= 32)
        return 1;
    if (prefix == 31)
        return 2;
    return (std::uint64_t{1} << (32 - prefix)) - 2;
}

std::uint64_t usableForHosts(int prefix, const PlanOptions &options)
{
    if (prefix >= 32 || (prefix == 31 && !options.p2p31))
        return 0;
    return usableAddresses(prefix);
}
