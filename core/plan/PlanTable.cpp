// SPDX-License-Identifier: MIT
#include "core/plan/PlanTable.h"

#include "core/address/DottedAddress.h"
#include "core/plan/Sizing.h"
#include "core/table/TableWriter.h"

#include <charconv>
#include <cstdio>
#include <optional>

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
    char digits[24];
    out.append(digits,
               static_cast<std::size_t>(std::to_chars(digits, digits + 24, value).ptr - digits));
}

// What a line of the table shows: a row of the plan or a free block.
struct Line {
    std::string_view name;
    std::optional<std::uint64_t> needed;
    const CidrBlock *block = nullptr; // 子网 to 可用主机数, when there is one
    std::optional<std::uint64_t> unused;
    std::string_view subnetText; // 子网 of a line without a block: "放不下" or a reason
};

Line planLine(const Plan &plan, const PlanResult &result, std::size_t row)
{
    const RowResult &r = result.rows[row];
    Line line{plan.rows[row].name, std::nullopt, nullptr, std::nullopt, {}};
    if (r.isRequest())
        line.needed = r.needed;
    if (r.hasBlock())
        line.block = &r.block;
    if (r.state == RowState::Placed)
        line.unused = usableAddresses(r.block.prefix) - r.needed;
    else if (r.state == RowState::DoesNotFit)
        line.subnetText = DoesNotFitText;
    else if (r.state == RowState::Error)
        line.subnetText = r.reason;
    return line;
}

Line freeLine(const CidrBlock &block)
{
    return {FreeName, std::nullopt, &block, std::nullopt, {}};
}

void appendCell(std::string &out, const Line &line, int column)
{
    if (column == Name) {
        out += line.name;
    } else if (column == Needed) {
        if (line.needed)
            appendNumber(out, *line.needed);
    } else if (column == Unused) {
        if (line.unused)
            appendNumber(out, *line.unused);
    } else if (!line.block) {
        if (column == Subnet)
            out += line.subnetText;
    } else if (column == Subnet) {
        appendDotted(out, line.block->network);
        out += '/';
        appendNumber(out, static_cast<std::uint64_t>(line.block->prefix));
    } else if (column == Mask) {
        appendDotted(out, maskOf(*line.block));
    } else if (column == First) {
        appendDotted(out, firstUsable(*line.block));
    } else if (column == Last) {
        appendDotted(out, lastUsable(*line.block));
    } else if (column == Broadcast) {
        appendDotted(out, broadcastOf(*line.block));
    } else if (column == Usable) {
        appendNumber(out, usableAddresses(line.block->prefix));
    }
}

// A cell of tab-separated text: a tab or line break inside it would start another cell or line
// on paste.
void appendTsvText(std::string &out, std::string_view text)
{
    for (const char c : text)
        out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

// Only 名称 and the 子网 of a line without a block hold text that may need quoting; the other
// cells are numbers and addresses that go straight into the record.
void appendLine(std::string &out, const Line &line, bool csv)
{
    const char separator = csv ? ',' : '\t';
    for (int column = 0; column < Count; ++column) {
        if (column > 0)
            out += separator;
        const bool text = column == Name || (column == Subnet && !line.block);
        if (!text)
            appendCell(out, line, column);
        else if (csv)
            table::appendCsvField(out, column == Name ? line.name : line.subnetText);
        else
            appendTsvText(out, column == Name ? line.name : line.subnetText);
    }
    out += csv ? "\r\n" : "\n";
}

void appendHeader(std::string &out, bool csv)
{
    for (int column = 0; column < Count; ++column) {
        if (column > 0)
            out += csv ? ',' : '\t';
        out += Names[static_cast<std::size_t>(column)];
    }
    out += csv ? "\r\n" : "\n";
}

} // namespace

void appendPlanCell(std::string &out, const Plan &plan, const PlanResult &result, std::size_t row,
                    int column)
{
    appendCell(out, planLine(plan, result, row), column);
}

void appendFreeCell(std::string &out, const CidrBlock &block, int column)
{
    appendCell(out, freeLine(block), column);
}

void appendPlanCsvHeader(std::string &out)
{
    appendHeader(out, true);
}

void appendPlanCsvRecord(std::string &out, const Plan &plan, const PlanResult &result,
                         std::size_t row)
{
    appendLine(out, planLine(plan, result, row), true);
}

void appendFreeCsvRecord(std::string &out, const CidrBlock &block)
{
    appendLine(out, freeLine(block), true);
}

void appendPlanTsvHeader(std::string &out)
{
    appendHeader(out, false);
}

void appendPlanTsvRecord(std::string &out, const Plan &plan, const PlanResult &result,
                         std::size_t row)
{
    appendLine(out, planLine(plan, result, row), false);
}

void appendFreeTsvRecord(std::string &out, const CidrBlock &block)
{
    appendLine(out, freeLine(block), false);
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
