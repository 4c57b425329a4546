// SPDX-License-Identifier: MIT
#include "core/plan/PlanCheck.h"

#include "core/plan/Sizing.h"

#include <algorithm>

namespace {

// An answer that is a network inside the parent, or why not.
std::variant<CidrBlock, std::string> readAnswer(std::string_view text,
                                                const std::optional<CidrBlock> &parent)
{
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        return std::string("未填写我的子网");
    const AddressReading reading = readNetworkText(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return "我的子网“" + std::string(text) + "”：" + wrong->reason;
    const auto *address = std::get_if<AddressText>(&reading);
    if (!address || !address->prefix)
        return "我的子网“" + std::string(text) + "”应写成 a.b.c.d/p";
    const CidrBlock block{networkAddress(address->address, *address->prefix), *address->prefix};
    if (block.network != address->address)
        return formatAddressText(*address) + " 不是子网地址，应为 " + formatBlock(block);
    if (!parent)
        return std::string("父网络有误，无法检查");
    if (!parent->contains(block))
        return formatBlock(block) + " 不在父网络 " + formatBlock(*parent) + " 内";
    return block;
}

struct Occupied {
    CidrBlock block;
    std::size_t row;
};

// For each occupied block, another one it overlaps (by position in `blocks`), if any.
std::vector<std::optional<std::size_t>> overlapping(const std::vector<Occupied> &blocks)
{
    std::vector<std::size_t> order(blocks.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&blocks](std::size_t a, std::size_t b) {
        return blocks[a].block.network < blocks[b].block.network ||
               (blocks[a].block.network == blocks[b].block.network && a < b);
    });
    std::vector<std::optional<std::size_t>> other(blocks.size());
    std::optional<std::size_t> reaching; // the block seen so far that ends last
    for (const std::size_t i : order) {
        if (reaching && blocks[*reaching].block.last() >= blocks[i].block.network) {
            other[i] = *reaching;
            if (!other[*reaching])
                other[*reaching] = i;
        }
        if (!reaching || blocks[i].block.last() > blocks[*reaching].block.last())
            reaching = i;
    }
    return other;
}

} // namespace

PlanCheck checkPlan(const Plan &plan)
{
    PlanCheck check;
    check.reference = allocatePlan(plan);
    const std::optional<CidrBlock> &parent = check.reference.parent;
    check.rows.resize(plan.rows.size());

    std::vector<Occupied> occupied;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const RowResult &reference = check.reference.rows[i];
        Verdict &verdict = check.rows[i];
        if (reference.state == RowState::Fixed) {
            occupied.push_back({reference.block, i});
            continue;
        }
        if (reference.state == RowState::Error) {
            ++check.checked;
            verdict.state = VerdictState::Wrong;
            verdict.reason = reference.reason;
            continue;
        }
        if (!reference.isRequest())
            continue; // an empty row: nothing to check
        ++check.checked;
        verdict.state = VerdictState::Wrong;
        auto answer = readAnswer(plan.rows[i].answer, parent);
        if (auto *reason = std::get_if<std::string>(&answer)) {
            verdict.reason = std::move(*reason);
            continue;
        }
        verdict.answer = std::get<CidrBlock>(answer);
        occupied.push_back({verdict.answer, i});
        const std::uint64_t usable = usableForHosts(verdict.answer.prefix, plan.options);
        if (usable < reference.needed)
            verdict.reason = "需要 " + std::to_string(reference.needed) + " 个可用地址，/" +
                             std::to_string(verdict.answer.prefix) + " 只有 " +
                             std::to_string(usable) + " 个";
    }

    const auto other = overlapping(occupied);
    for (std::size_t k = 0; k < occupied.size(); ++k) {
        Verdict &verdict = check.rows[occupied[k].row];
        if (verdict.state != VerdictState::Wrong || !verdict.reason.empty())
            continue;
        if (other[k]) {
            const Occupied &with = occupied[*other[k]];
            verdict.reason = "与" + rowLabel(with.row) + " " + formatBlock(with.block) + " 重叠";
        } else {
            // Right, but a smaller block would do: said, as a teacher would.
            verdict.state = VerdictState::Right;
            verdict.reason = "正确";
            const std::optional<int> enough =
                blockPrefixFor(check.reference.rows[occupied[k].row].needed, plan.options);
            if (enough && *enough > verdict.answer.prefix)
                verdict.reason += "（/" + std::to_string(*enough) + " 就够）";
            ++check.right;
        }
    }
    return check;
}

std::string checkSummaryText(const PlanCheck &check)
{
    return std::to_string(check.checked) + " 行中 " + std::to_string(check.right) + " 行正确";
}
