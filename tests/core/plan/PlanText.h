// SPDX-License-Identifier: MIT
#pragma once

// What the planner's tests of both families share: a plan written as values, and a result's
// CSV as `plan --csv` and the export write it.

#include "core/plan/Plan.h"
#include "core/plan/PlanTable.h"
#include "core/plan/Vlsm.h"
#include "core/table/TableWriter.h"

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

// A plan of `parent` with one unnamed row for each value.
inline Plan planOf(std::string parent, std::vector<std::string> values, PlanOptions options = {})
{
    Plan plan{std::move(parent), options, {}};
    for (std::string &value : values)
        plan.rows.push_back({"", std::move(value), ""});
    return plan;
}

// The lines of `result` in `order` (the plan's own when empty) as CSV records.
inline std::string resultCsv(const Plan &plan, const PlanResult &result,
                             std::vector<std::size_t> order = {})
{
    PlanResultTable lines(plan, result, std::move(order));
    std::ostringstream csv;
    table::writeTable(csv, lines, table::Style::Csv);
    return csv.str();
}
