// SPDX-License-Identifier: MIT
#include "core/plan/PlanCheckTable.h"

#include "core/plan/PlanTable.h"

#include <array>

namespace {

// Presents a plan and its check as table text without copying either. One row index reads the
// plan's rows, the verdicts and the reference allocation alike, so all three must come from the
// same plan and have the same length. The headings depend on the parent's family, but both lists
// follow the order of the Column enum, which serves as their index.
constexpr std::array<std::string_view, 5> Names = {"名称", "需要主机数", "我的子网", "结果",
                                                   "参考答案"};
constexpr std::array<std::string_view, 5> Names6 = {"名称", "请求", "我的子网", "结果", "参考答案"};

} // namespace

PlanCheckTable::PlanCheckTable(const Plan &plan, const PlanCheck &check, bool withReference)
    : m_plan(plan), m_check(check), m_withReference(withReference)
{}

// m_check is bound to what m_kept points at, so m_kept has to be declared before it in the class,
// and `check` must not be null.
PlanCheckTable::PlanCheckTable(const Plan &plan, std::shared_ptr<const PlanCheck> check,
                               bool withReference)
    : m_kept(std::move(check)), m_plan(plan), m_check(*m_kept), m_withReference(withReference)
{}

std::span<const std::string_view> PlanCheckTable::columns() const
{
    const std::span<const std::string_view> names =
        m_check.reference.family == Family::V6 ? Names6 : Names;
    // Reference is the last column, so leaving it out is a matter of taking the first four names
    // instead of five.
    return names.first(m_withReference ? Reference + 1 : Reference);
}

void PlanCheckTable::appendCell(std::string &out, std::uint64_t row, int column) const
{
    const auto at = static_cast<std::size_t>(row);
    const PlanRow &planned = m_plan.rows[at];
    const RowResult &reference = m_check.reference.rows[at];
    switch (column) {
    case Name:
        out += planned.name;
        break;
    case Needed:
        // A fixed or empty row asks for nothing and leaves the cell blank.
        if (!reference.isRequest())
            break;
        // IPv6 shows the request as typed, since it may be a count or a "/56"; IPv4 shows the
        // number of addresses the check compares against.
        if (m_check.reference.family == Family::V6)
            out += trimmedText(planned.value);
        else
            out += std::to_string(reference.needed);
        break;
    case Answer:
        out += planned.answer;
        break;
    case Verdict:
        out += m_check.rows[at].reason;
        break;
    default:
        // The reference's 子网 cell: its block, "放不下" or why the row is wrong.
        PlanResultTable(m_plan, m_check.reference).appendCell(out, row, plan_columns::Subnet);
    }
}

table::Table::RowKind PlanCheckTable::rowKind(std::uint64_t row) const
{
    return m_check.rows[static_cast<std::size_t>(row)].state == VerdictState::Wrong
               ? RowKind::Problem
               : RowKind::Plain;
}

std::string PlanCheckTable::rowNote(std::uint64_t row) const
{
    return m_check.rows[static_cast<std::size_t>(row)].reason;
}

std::optional<IpPrefix> PlanCheckTable::answerAt(std::size_t row) const
{
    // A row past the end gives no block here, whereas appendCell, rowKind and rowNote expect a
    // valid row.
    if (row >= m_check.rows.size() || m_check.rows[row].state == VerdictState::NotChecked)
        return std::nullopt;
    return m_check.rows[row].answer;
}
