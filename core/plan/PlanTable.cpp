// SPDX-License-Identifier: MIT
#include "core/plan/PlanTable.h"

#include "core/SubnetList.h"
#include "core/plan/Sizing.h"

#include <cstdio>

namespace plan_columns {
const std::array<std::string_view, Count> Names{
    "名称",     "需要主机数", "子网", "子网掩码", "第一个可用地址", "最后一个可用地址",
    "广播地址", "可用主机数", "未用",
};
} // namespace plan_columns

namespace {

using namespace plan_columns;

void appendNumber(std::string &out, std::uint64_t value)
{
    out += std::to_string(value);
}

// The columns from 子网 on of a line with a block.
void appendBlockCell(std::string &out, const CidrBlock &block, int column)
{
    switch (column) {
    case Subnet:
        appendDotted(out, block.network);
        out += '/';
        appendNumber(out, static_cast<std::uint64_t>(block.prefix));
        return;
    case Mask:
        return appendDotted(out, maskOf(block));
    case First:
        return appendDotted(out, firstUsable(block));
    case Last:
        return appendDotted(out, lastUsable(block));
    case Broadcast:
        return appendDotted(out, broadcastOf(block));
    case Usable:
        return appendNumber(out, usableAddresses(block.prefix));
    default:
        return;
    }
}

template <typename AppendCell>
void appendRecord(std::string &out, char separator, std::string_view end, AppendCell appendCell)
{
    std::string cell;
    for (int column = 0; column < Count; ++column) {
        if (column > 0)
            out += separator;
        cell.clear();
        appendCell(cell, column);
        if (separator == ',') {
            appendCsvField(out, cell);
        } else {
            // A tab or line break inside a cell would start a new cell or line on paste.
            for (char &c : cell)
                if (c == '\t' || c == '\n' || c == '\r')
                    c = ' ';
            out += cell;
        }
    }
    out += end;
}

void appendHeader(std::string &out, char separator, std::string_view end)
{
    appendRecord(out, separator, end, [](std::string &cell, int column) {
        cell += Names[static_cast<std::size_t>(column)];
    });
}

} // namespace

void appendPlanCell(std::string &out, const Plan &plan, const PlanResult &result, std::size_t row,
                    int column)
{
    const RowResult &r = result.rows[row];
    if (column == Name) {
        out += plan.rows[row].name;
    } else if (column == Needed) {
        if (r.isRequest())
            appendNumber(out, r.needed);
    } else if (r.hasBlock()) {
        appendBlockCell(out, r.block, column);
        if (column == Unused && r.state == RowState::Placed)
            appendNumber(out, usableAddresses(r.block.prefix) - r.needed);
    } else if (column == Subnet) {
        if (r.state == RowState::DoesNotFit)
            out += DoesNotFitText;
        else if (r.state == RowState::Error)
            out += r.reason;
    }
}

void appendFreeCell(std::string &out, const CidrBlock &block, int column)
{
    if (column == Name)
        out += FreeName;
    else if (column != Needed && column != Unused)
        appendBlockCell(out, block, column);
}

void appendPlanCsvHeader(std::string &out)
{
    appendHeader(out, ',', "\r\n");
}

void appendPlanCsvRecord(std::string &out, const Plan &plan, const PlanResult &result,
                         std::size_t row)
{
    appendRecord(out, ',', "\r\n", [&](std::string &cell, int column) {
        appendPlanCell(cell, plan, result, row, column);
    });
}

void appendFreeCsvRecord(std::string &out, const CidrBlock &block)
{
    appendRecord(out, ',', "\r\n",
                 [&](std::string &cell, int column) { appendFreeCell(cell, block, column); });
}

void appendPlanTsvHeader(std::string &out)
{
    appendHeader(out, '\t', "\n");
}

void appendPlanTsvRecord(std::string &out, const Plan &plan, const PlanResult &result,
                         std::size_t row)
{
    appendRecord(out, '\t', "\n", [&](std::string &cell, int column) {
        appendPlanCell(cell, plan, result, row, column);
    });
}

void appendFreeTsvRecord(std::string &out, const CidrBlock &block)
{
    appendRecord(out, '\t', "\n",
                 [&](std::string &cell, int column) { appendFreeCell(cell, block, column); });
}

std::string planSummaryText(const PlanResult &result)
{
    if (!result.parent)
        return result.parentError;
    const PlanSummary &s = result.summary;
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f%%", s.usedPercent());
    std::string text = "已用 " + std::to_string(s.used) + " / " + std::to_string(s.total) +
                       " 个地址（" + percent + "），已分配 " + std::to_string(s.placed) +
                       " 行，放不下 " + std::to_string(s.doesNotFit) + " 行";
    if (s.errors > 0)
        text += "，有误 " + std::to_string(s.errors) + " 行";
    if (s.doesNotFit > 0) {
        text += "；所有请求需要 " + std::to_string(s.requested) + " 个地址，父网络有 " +
                std::to_string(s.total) + " 个";
        if (s.holdingPrefix)
            text += "，/" + std::to_string(*s.holdingPrefix) + " 才放得下";
    }
    return text;
}
