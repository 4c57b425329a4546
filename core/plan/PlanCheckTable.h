// SPDX-License-Identifier: MIT
#pragma once

#include "core/plan/PlanCheck.h"
#include "core/table/Table.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The check of a plan made by hand as a table, one line per row of the plan: 名称, 需要主机数
// (请求 under an IPv6 parent, the request as written), 我的子网, 结果 (the verdict) and, when
// asked for, 参考答案 (the program's own subnet for the row). A wrong answer's line is a Problem
// row; every line's note is its verdict. The plan, and the check unless the table keeps it,
// must outlive the table.
class PlanCheckTable final : public table::Table
{
public:
    enum Column { Name, Needed, Answer, Verdict, Reference };

    PlanCheckTable(const Plan &plan, const PlanCheck &check, bool withReference);
    // A table that keeps its check alive: a view's, which outlives the planner's next check.
    PlanCheckTable(const Plan &plan, std::shared_ptr<const PlanCheck> check, bool withReference);

    std::span<const std::string_view> columns() const override;
    bool isEmpty() const override { return m_check.rows.empty(); }
    std::uint64_t lastRow() const override { return m_check.rows.size() - 1; }
    void appendCell(std::string &out, std::uint64_t row, int column) const override;
    RowKind rowKind(std::uint64_t row) const override;
    std::string rowNote(std::uint64_t row) const override;

    // The block the check read from a checked row's answer; none for a row not checked.
    std::optional<IpPrefix> answerAt(std::size_t row) const;

private:
    std::shared_ptr<const PlanCheck> m_kept;
    const Plan &m_plan;
    const PlanCheck &m_check;
    const bool m_withReference;
};
