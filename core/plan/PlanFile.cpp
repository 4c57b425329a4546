// SPDX-License-Identifier: MIT
#include "core/plan/PlanFile.h"

std::variant<Plan, PlanFileError> readPlanFile(std::string_view)
{
    return PlanFileError{"未完成"};
}
std::variant<std::string, PlanFileError> writePlanFile(const Plan &)
{
    return std::string();
}
