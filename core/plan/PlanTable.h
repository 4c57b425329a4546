// SPDX-License-Identifier: MIT
#pragma once

#include "core/plan/Plan.h"
#include "core/plan/Vlsm.h"
#include "core/table/Table.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The result of a plan as a table: one line per row, then one line per free block, with the
// columns the window shows, copies and exports and the command line prints. The columns
// follow the parent's family: an IPv4 plan shows masks, usable addresses and what is left
// unused; an IPv6 one echoes each row's request ("300", "/56") and counts every address.
//
// A row that does not fit has "放不下" as its 子网 and empty cells after it; a wrong row has
// its reason there. Free blocks are named "空闲" and have an empty request. A view of the table
// shows the reasons apart instead (PlanResultTable::Reasons).

namespace plan_columns {
enum Column { Name, Needed, Subnet, Mask, First, Last, Broadcast, Usable, Unused, Count };
extern const std::array<std::string_view, Count> Names;
} // namespace plan_columns

namespace plan6_columns {
enum Column { Name, Request, Subnet, First, Last, Addresses, Count };
extern const std::array<std::string_view, Count> Names;
} // namespace plan6_columns

inline constexpr std::string_view DoesNotFitText = "放不下";
inline constexpr std::string_view FreeName = "空闲";

// The lines of a plan's result: its rows in `order` (the plan's own order when empty), then
// the free blocks. Rows that do not fit or are wrong are Problem rows, with their reason as
// the note; free blocks are Spare rows. The plan, and the result unless the table keeps it,
// must outlive the table.
class PlanResultTable final : public table::Table
{
public:
    // Where the reason of a row that does not fit or is wrong goes. InSubnet, as copies,
    // exports and commands write it: a wrong row's 子网 holds its reason. InColumn, as the
    // planner shows it: a 说明 column after the others holds every reason, and a wrong row's
    // 子网 only says "有误".
    enum class Reasons { InSubnet, InColumn };

    PlanResultTable(const Plan &plan, const PlanResult &result, std::vector<std::size_t> order = {},
                    Reasons reasons = Reasons::InSubnet);
    // A table that keeps its result alive: a view's, which outlives the planner's next result.
    PlanResultTable(const Plan &plan, std::shared_ptr<const PlanResult> result,
                    std::vector<std::size_t> order, Reasons reasons);

    std::span<const std::string_view> columns() const override;
    bool isEmpty() const override { return lineCount() == 0; }
    std::uint64_t lastRow() const override { return lineCount() - 1; }
    void appendCell(std::string &out, std::uint64_t line, int column) const override;
    RowKind rowKind(std::uint64_t line) const override;
    std::string rowNote(std::uint64_t line) const override;

    std::size_t lineCount() const { return m_result.rows.size() + m_result.free.size(); }
    // The plan's row a line shows, or none for a free block.
    std::optional<std::size_t> planRow(std::size_t line) const;
    // The block a line stands for: a placed or fixed row's, or a free one; none for a row
    // without a block.
    std::optional<IpPrefix> blockAt(std::size_t line) const;
    // The same lines with their reasons in 子网, as copies and exports write them.
    PlanResultTable withReasonsInSubnet() const;

private:
    const RowResult *rowAt(std::size_t line) const;

    std::shared_ptr<const PlanResult> m_kept;
    const Plan &m_plan;
    const PlanResult &m_result;
    std::vector<std::size_t> m_order;
    Reasons m_reasons;
};

// "已用 224 / 256 个地址（87.5%），已分配 4 行，放不下 0 行", and when requests do not fit,
// "；需要 384 个地址，父网络有 256 个，/23 才放得下".
std::string planSummaryText(const PlanResult &result);
