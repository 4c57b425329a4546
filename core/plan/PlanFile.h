// SPDX-License-Identifier: MIT
#pragma once

#include "core/plan/Plan.h"

#include <string>
#include <string_view>
#include <variant>

// A plan as a file: UTF-8 JSON with a format name and a version,
//
//     {"format": "tolvane-subnet-plan", "version": 2,
//      "parent": "192.168.1.0/24",
//      "options": {"gateway": false, "p2p31": false, "growthPercent": 0, "nibble": false},
//      "rows": [{"name": "销售部", "hosts": 50},
//               {"name": "服务器", "network": "192.168.1.64/28", "answer": ""}]}
//
// A row has "hosts" (a whole number 1..MaxHosts), "network" (a network in use), or neither
// (a row not filled in yet); "name" and "answer" are optional strings. Under an IPv6 parent a
// row has "subnets" (a number of /64s, 1..MaxSubnets) or "length" (0..128) instead of
// "hosts". Version 2 added those and "nibble"; a file of version 1 reads as it always did.
//
// Reading refuses a file that is damaged, not a plan, of a newer version or holding a bad row
// with one Chinese message saying what and where: a line of the file for JSON that does not
// read ("JSON 语法错误，文件第 4 行第 9 列：…"), a row of the plan for a bad row ("规划第 3 行：
// 主机数“abc”不是整数"); it reads into a new plan, so a refusal changes nothing of the caller's.

inline constexpr std::string_view PlanFormatName = "tolvane-subnet-plan";
inline constexpr int PlanFormatVersion = 2;

struct PlanFileError {
    std::string message;
};

std::variant<Plan, PlanFileError> readPlanFile(std::string_view bytes);

// The file of a plan. A row whose value the file cannot hold (not a whole number of hosts nor
// a network) is refused with the message reading would give, so that no file is written that
// does not open again.
std::variant<std::string, PlanFileError> writePlanFile(const Plan &plan);
