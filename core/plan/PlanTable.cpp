// SPDX-License-Identifier: MIT
#include "core/plan/PlanTable.h"

#include "core/address/DottedAddress.h"
#include "core/address/Ipv6Text.h"
#include "core/plan/Sizing.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace plan_columns {
// The order must match plan_columns::Column: appendIpv4Cell chooses a cell by enumerator while
// columns() hands out these names by position. A missing entry still compiles and leaves an empty
// heading at the end.
const std::array<std::string_view, Count> Names{
    "名称",     "需要主机数", "子网", "子网掩码", "第一个可用地址", "最后一个可用地址",
    "广播地址", "可用主机数", "未用",
};
} // namespace plan_columns

namespace plan6_columns {
const std::array<std::string_view, Count> Names{
    "名称", "请求", "子网", "第一个地址", "最后一个地址", "地址数",
};
} // namespace plan6_columns

namespace {

constexpr std::string_view ReasonName = "说明";
constexpr std::string_view WrongText = "有误";

template <std::size_t N>
std::array<std::string_view, N + 1> withReasonColumn(const std::array<std::string_view, N> &names)
{
    // The extra heading goes last, so the enumerators of both families keep their positions and
    // appendCell can find the reason column as size() - 1.
    std::array<std::string_view, N + 1> all{};
    std::copy(names.begin(), names.end(), all.begin());
    all[N] = ReasonName;
    return all;
}

// Shared by appendCell, rowKind and rowNote, so that the reason cell, the row's kind and its note
// agree on which rows are problems.
bool isProblem(const RowResult &row)
{
    return row.state == RowState::DoesNotFit || row.state == RowState::Error;
}

void appendNumber(std::string &out, std::uint64_t value)
{
    // The largest 64-bit value has 20 digits, so to_chars cannot run out of room. It writes no
    // terminator, hence the length taken from the returned pointer.
    char digits[24];
    out.append(digits,
               static_cast<std::size_t>(std::to_chars(digits, digits + 24, value).ptr - digits));
}

// What a line of the table shows: a row of the plan or a free block.
struct Line {
    // The views and the block pointer borrow from the plan and its result, so a Line is built for
    // one cell and dropped once that cell is written.
    std::string_view name;
    std::string_view request; // IPv6: the row's value as written
    std::optional<std::uint64_t> needed;
    const IpPrefix *block = nullptr; // 子网 and the cells after it, when there is one
    std::optional<std::uint64_t> unused;
    std::string_view subnetText; // 子网 of a line without a block: "放不下" or a reason
};

// `row` is an index into the plan, already mapped through the table's order; plan.rows and
// result.rows share it.
Line planLine(const Plan &plan, const PlanResult &result, std::size_t row,
              PlanResultTable::Reasons reasons)
{
    const RowResult &r = result.rows[row];
    Line line{plan.rows[row].name, trimmedText(plan.rows[row].value),
              std::nullopt,        nullptr,
              std::nullopt,        {}};
    if (r.isRequest())
        line.needed = r.needed;
    if (r.hasBlock())
        line.block = &r.block;
    // `needed` already includes growth and the gateway, and the block was sized to hold it, so the
    // subtraction cannot wrap. 50 hosts without either get a /26 with 62 usable addresses, which
    // leaves 12.
    if (r.state == RowState::Placed && result.family == Family::V4)
        line.unused = usableAddresses(r.block.length()) - r.needed;
    else if (r.state == RowState::DoesNotFit)
        line.subnetText = DoesNotFitText;
    else if (r.state == RowState::Error)
        line.subnetText = reasons == PlanResultTable::Reasons::InColumn ? WrongText : r.reason;
    return line;
}

Line freeLine(const IpPrefix &block)
{
    // Keeps the address of `block`, so the caller must pass an element of the result's free list
    // and not a temporary.
    return {FreeName, {}, std::nullopt, &block, std::nullopt, {}};
}

void appendBlock(std::string &out, const IpPrefix &block)
{
    if (block.family() == Family::V6) {
        out += formatBlock(block);
        return;
    }
    appendDotted(out, block.network().v4Value());
    out += '/';
    appendNumber(out, static_cast<std::uint64_t>(block.length()));
}

void appendIpv4Cell(std::string &out, const Line &line, int column)
{
    using namespace plan_columns;
    if (column == Name) {
        out += line.name;
    } else if (column == Needed) {
        if (line.needed)
            appendNumber(out, *line.needed);
    } else if (column == Unused) {
        // Name, needed and unused are settled before the block test because they do not depend on
        // a block: a row that does not fit still shows how many addresses it needs. The branches
        // after that test dereference line.block.
        if (line.unused)
            appendNumber(out, *line.unused);
    } else if (!line.block) {
        if (column == Subnet)
            out += line.subnetText;
    } else if (column == Subnet) {
        appendBlock(out, *line.block);
    } else if (column == Mask) {
        appendDotted(out, maskOf(*line.block));
    } else if (column == First) {
        appendDotted(out, firstUsable(*line.block));
    } else if (column == Last) {
        appendDotted(out, lastUsable(*line.block));
    } else if (column == Broadcast) {
        appendDotted(out, broadcastOf(*line.block));
    } else if (column == Usable) {
        appendNumber(out, usableAddresses(line.block->length()));
    }
}

void appendIpv6Cell(std::string &out, const Line &line, int column)
{
    using namespace plan6_columns;
    if (column == Name) {
        out += line.name;
    } else if (column == Request) {
        out += line.request;
    } else if (!line.block) {
        if (column == Subnet)
            out += line.subnetText;
    } else if (column == Subnet) {
        appendBlock(out, *line.block);
    } else if (column == First) {
        out += canonicalText(line.block->first());
    } else if (column == Last) {
        out += canonicalText(line.block->last());
    } else if (column == Addresses) {
        // A /56 has 2^72 addresses, more than 64 bits hold, so the count goes through AddressCount
        // instead of appendNumber.
        out += AddressCount::powerOfTwo(128 - line.block->length()).text();
    }
}

void appendLineCell(std::string &out, const Line &line, Family family, int column)
{
    if (family == Family::V6)
        appendIpv6Cell(out, line, column);
    else
        appendIpv4Cell(out, line, column);
}

} // namespace

PlanResultTable::PlanResultTable(const Plan &plan, const PlanResult &result,
                                 std::vector<std::size_t> order, Reasons reasons)
    : m_plan(plan), m_result(result), m_order(std::move(order)), m_reasons(reasons)
{}

// m_kept is declared before m_result and so is initialized first. The reference has to bind
// through m_kept, as `result` is empty after the move; the pointer passed in must not be null.
PlanResultTable::PlanResultTable(const Plan &plan, std::shared_ptr<const PlanResult> result,
                                 std::vector<std::size_t> order, Reasons reasons)
    : m_kept(std::move(result)), m_plan(plan), m_result(*m_kept), m_order(std::move(order)),
      m_reasons(reasons)
{}

std::span<const std::string_view> PlanResultTable::columns() const
{
    const bool v6 = m_result.family == Family::V6;
    if (m_reasons == Reasons::InColumn) {
        // Static, because the returned span points into the array and must stay valid after the
        // call.
        static const auto shown = withReasonColumn(plan_columns::Names);
        static const auto shown6 = withReasonColumn(plan6_columns::Names);
        return v6 ? std::span<const std::string_view>(shown6) : shown;
    }
    return v6 ? std::span<const std::string_view>(plan6_columns::Names) : plan_columns::Names;
}

std::optional<std::size_t> PlanResultTable::planRow(std::size_t line) const
{
    // None covers free blocks and lines past the end alike. A non-empty m_order is indexed
    // unchecked, so it needs an entry for every row of the result, as rowsByAddress gives.
    if (line >= m_result.rows.size())
        return std::nullopt;
    return m_order.empty() ? line : m_order[line];
}

const RowResult *PlanResultTable::rowAt(std::size_t line) const
{
    const std::optional<std::size_t> row = planRow(line);
    return row ? &m_result.rows[*row] : nullptr;
}

void PlanResultTable::appendCell(std::string &out, std::uint64_t line, int column) const
{
    const auto at = static_cast<std::size_t>(line);
    const std::optional<std::size_t> row = planRow(at);
    // The reason column has no enumerator, so it is recognized by position: 9 for IPv4, 6 for
    // IPv6. Free blocks and rows without a problem leave it empty.
    if (m_reasons == Reasons::InColumn &&
        static_cast<std::size_t>(column) == columns().size() - 1) {
        if (row && isProblem(m_result.rows[*row]))
            out += m_result.rows[*row].reason;
        return;
    }
    appendLineCell(out,
                   row ? planLine(m_plan, m_result, *row, m_reasons)
                       : freeLine(m_result.free[at - m_result.rows.size()]),
                   m_result.family, column);
}

table::Table::RowKind PlanResultTable::rowKind(std::uint64_t line) const
{
    const RowResult *row = rowAt(static_cast<std::size_t>(line));
    if (!row)
        return RowKind::Spare;
    return isProblem(*row) ? RowKind::Problem : RowKind::Plain;
}

std::string PlanResultTable::rowNote(std::uint64_t line) const
{
    const RowResult *row = rowAt(static_cast<std::size_t>(line));
    return row && isProblem(*row) ? row->reason : std::string();
}

std::optional<IpPrefix> PlanResultTable::blockAt(std::size_t line) const
{
    // Tested first, since rowAt gives null past the end too and the line would then be taken for a
    // free block.
    if (line >= lineCount())
        return std::nullopt;
    const RowResult *row = rowAt(line);
    if (!row)
        return m_result.free[line - m_result.rows.size()];
    return row->hasBlock() ? std::optional(row->block) : std::nullopt;
}

PlanResultTable PlanResultTable::withReasonsInSubnet() const
{
    // The copy refers to the same plan and result and shares m_kept, so a result the table keeps
    // stays alive for the copy as well.
    PlanResultTable written(*this);
    written.m_reasons = Reasons::InSubnet;
    return written;
}

std::string planSummaryText(const PlanResult &result)
{
    // Without a parent nothing was placed and the total is still zero, so the parent's error
    // stands in for the counts.
    if (!result.parent)
        return result.parentError;
    const PlanSummary &s = result.summary;
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f%%", s.usedPercent());
    std::string text = "已用 " + s.used.text() + " / " + s.total.text() + " 个地址（" + percent +
                       "），已分配 " + std::to_string(s.placed) + " 行，放不下 " +
                       std::to_string(s.doesNotFit) + " 行";
    if (s.errors > 0)
        text += "，有误 " + std::to_string(s.errors) + " 行";
    if (s.doesNotFit > 0) {
        text +=
            "；所有请求需要 " + s.requested.text() + " 个地址，父网络有 " + s.total.text() + " 个";
        // allocatePlan sets no prefix when a request is too large for any block or the sum passes
        // the whole address space. For 384 addresses, 383 takes 9 bits, which gives /23.
        if (s.holdingPrefix)
            text += "，/" + std::to_string(*s.holdingPrefix) + " 才放得下";
    }
    return text;
}
