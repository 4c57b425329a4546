// SPDX-License-Identifier: MIT
#include "core/plan/Vlsm.h"

std::uint32_t maskOf(const CidrBlock &)
{
    return 0;
}
std::uint32_t firstUsable(const CidrBlock &)
{
    return 0;
}
std::uint32_t lastUsable(const CidrBlock &)
{
    return 0;
}
std::uint32_t broadcastOf(const CidrBlock &)
{
    return 0;
}
double PlanSummary::usedPercent() const
{
    return 0;
}
bool PlanResult::hasProblems() const
{
    return false;
}
PlanResult allocatePlan(const Plan &)
{
    return {};
}
std::vector<std::size_t> rowsByAddress(const PlanResult &)
{
    return {};
}
