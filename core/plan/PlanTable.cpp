// SPDX-License-Identifier: MIT
#include "core/plan/PlanTable.h"

namespace plan_columns {
const std::array<std::string_view, Count> Names{
    "名称",     "需要主机数", "子网", "子网掩码", "第一个可用地址", "最后一个可用地址",
    "广播地址", "可用主机数", "未用",
};
} // namespace plan_columns
void appendPlanCell(std::string &, const Plan &, const PlanResult &, std::size_t, int) {}
void appendFreeCell(std::string &, const CidrBlock &, int) {}
void appendPlanCsvHeader(std::string &) {}
void appendPlanCsvRecord(std::string &, const Plan &, const PlanResult &, std::size_t) {}
void appendFreeCsvRecord(std::string &, const CidrBlock &) {}
void appendPlanTsvHeader(std::string &) {}
void appendPlanTsvRecord(std::string &, const Plan &, const PlanResult &, std::size_t) {}
void appendFreeTsvRecord(std::string &, const CidrBlock &) {}
std::string planSummaryText(const PlanResult &)
{
    return {};
}
