// SPDX-License-Identifier: MIT
#include "core/plan/Sizing.h"

std::uint64_t neededAddresses(std::uint64_t hosts, const PlanOptions &)
{
    return hosts;
}
std::optional<int> blockPrefixFor(std::uint64_t, const PlanOptions &)
{
    return std::nullopt;
}
std::uint64_t usableAddresses(int)
{
    return 0;
}
