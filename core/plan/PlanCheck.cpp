// SPDX-License-Identifier: MIT
#include "core/plan/PlanCheck.h"

PlanCheck checkPlan(const Plan &)
{
    return {};
}
std::string checkSummaryText(const PlanCheck &)
{
    return {};
}
