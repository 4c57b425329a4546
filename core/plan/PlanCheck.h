// SPDX-License-Identifier: MIT
#pragma once

#include "core/plan/Plan.h"
#include "core/plan/Vlsm.h"

#include <cstddef>
#include <string>
#include <vector>

// Checks a plan made by hand: each request's own subnet (the row's answer) is right when it
// is a network address inside the parent with enough usable addresses, overlapping no fixed
// row and no other answer. Any such answer passes, also one that differs from the program's
// own allocation, which comes along as the reference answer. Under an IPv6 parent an answer
// is an IPv6 prefix at least as large as the block the request asks for.

enum class VerdictState : std::uint8_t {
    NotChecked, // an empty row or a fixed row: nothing to check
    Right,      // 正确, or 正确（/26 就够） for a block bigger than needed
    Wrong,      // `reason` says why
};

struct Verdict {
    VerdictState state = VerdictState::NotChecked;
    std::string reason; // "正确" (with a remark), or why not: "需要 53 个可用地址，/27 只有 30 个"
    IpPrefix answer{IpAddress::v4(0), 32}; // the answer's block, when it reads as one
};

struct PlanCheck {
    std::vector<Verdict> rows; // one per row of the plan
    std::size_t checked = 0;   // rows with a request
    std::size_t right = 0;
    PlanResult reference; // the program's own allocation
};

PlanCheck checkPlan(const Plan &plan);

// "4 行中 3 行正确".
std::string checkSummaryText(const PlanCheck &check);
