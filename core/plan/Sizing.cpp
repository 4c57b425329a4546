// SPDX-License-Identifier: MIT
#include "core/plan/Sizing.h"

#include <algorithm>
#include <bit>

std::optional<std::uint64_t> grownCount(std::uint64_t count, int growthPercent)
{
    const std::uint64_t factor = 100 + static_cast<std::uint64_t>(growthPercent);
    if (count <= (std::uint64_t{1} << 53)) // factor < 2^11: the product stays below 2^64
        return (count * factor + 99) / 100;
    // count = 100q + r: the product of q cannot be formed first, as it may pass 2^64.
    const std::uint64_t q = count / 100;
    const std::uint64_t r = count % 100;
    const std::uint64_t rest = (r * factor + 99) / 100;
    if (q > (~std::uint64_t{0} - rest) / factor)
        return std::nullopt;
    return q * factor + rest;
}

std::uint64_t neededAddresses(std::uint64_t hosts, const PlanOptions &options)
{
    // hosts <= MaxHosts and growth <= MaxGrowthPercent: the count stays far below 2^64.
    std::uint64_t needed = *grownCount(hosts, options.growthPercent);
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

int lengthForSubnets(std::uint64_t subnets)
{
    return 64 - static_cast<int>(std::bit_width(subnets - 1));
}

int placedLength(int length, const PlanOptions &options)
{
    return options.nibble ? length - length % 4 : length;
}
