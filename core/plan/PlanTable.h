// SPDX-License-Identifier: MIT
#pragma once

#include "core/plan/Plan.h"
#include "core/plan/Vlsm.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The result of a plan as a table: one line per row, then one line per free block, with the
// columns the window shows, copies and exports and the command line prints.
//
// A row that does not fit has "放不下" as its 子网 and empty cells after it; a wrong row has
// its reason there. Free blocks are named "空闲" and have an empty 需要主机数.

namespace plan_columns {
enum Column { Name, Needed, Subnet, Mask, First, Last, Broadcast, Usable, Unused, Count };
extern const std::array<std::string_view, Count> Names;
} // namespace plan_columns

inline constexpr std::string_view DoesNotFitText = "放不下";
inline constexpr std::string_view FreeName = "空闲";

// Appends one cell of row `row` of the plan.
void appendPlanCell(std::string &out, const Plan &plan, const PlanResult &result, std::size_t row,
                    int column);
// Appends one cell of a free block's line.
void appendFreeCell(std::string &out, const CidrBlock &block, int column);

// RFC 4180 records (CRLF, fields quoted when they need it) and tab-separated lines.
void appendPlanCsvHeader(std::string &out);
void appendPlanCsvRecord(std::string &out, const Plan &plan, const PlanResult &result,
                         std::size_t row);
void appendFreeCsvRecord(std::string &out, const CidrBlock &block);
void appendPlanTsvHeader(std::string &out);
void appendPlanTsvRecord(std::string &out, const Plan &plan, const PlanResult &result,
                         std::size_t row);
void appendFreeTsvRecord(std::string &out, const CidrBlock &block);

// "已用 224 / 256 个地址（87.5%），已分配 4 行，放不下 0 行", and when requests do not fit,
// "；需要 384 个地址，父网络有 256 个，/23 才放得下".
std::string planSummaryText(const PlanResult &result);
