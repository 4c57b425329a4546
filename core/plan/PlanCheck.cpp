// SPDX-License-Identifier: MIT
#include "core/plan/PlanCheck.h"

#include "core/address/Ipv6Text.h"
#include "core/plan/Sizing.h"

#include <algorithm>

namespace {

// What the user's answer reads as: a network of the parent's family, or why not.
std::variant<IpPrefix, std::string> readAnswerBlock(std::string_view text, Family family)
{
    // Quotes the answer in full, where quotedText would cut it after 24 bytes.
    const auto quoted = [text] { return "我的子网“" + std::string(text) + "”"; };
    if (family == Family::V6) {
        const Ipv6Reading reading = readIpv6Text(text);
        if (const auto *wrong = std::get_if<WrongAddress>(&reading))
            return quoted() + "：" + wrong->reason;
        const auto &read = std::get<Ipv6Text>(reading);
        if (!read.prefix || !read.zone.empty())
            return quoted() + "应写成 地址/长度";
        const IpPrefix block(read.address, *read.prefix);
        // The address must be the network's own, as for the parent: an answer with host bits set
        // is refused, and the message offers the block it falls in.
        if (block.network() != read.address)
            return canonicalText(read.address) + "/" + std::to_string(*read.prefix) +
                   " 不是子网地址，应为 " + formatBlock(block);
        return block;
    }
    const AddressReading reading = readNetworkText(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return quoted() + "：" + wrong->reason;
    const auto *address = std::get_if<AddressText>(&reading);
    if (!address || !address->prefix)
        return quoted() + "应写成 a.b.c.d/p";
    const IpPrefix block(IpAddress::v4(address->address), *address->prefix);
    if (block.network().v4Value() != address->address)
        return formatAddressText(*address) + " 不是子网地址，应为 " + formatBlock(block);
    return block;
}

// An answer that is a network inside the parent, or why not.
std::variant<IpPrefix, std::string> readAnswer(std::string_view text,
                                               const std::optional<IpPrefix> &parent, Family family)
{
    // Comes first, so a blank answer is reported as not filled in even when the parent is wrong
    // too.
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        return std::string("未填写我的子网");
    auto answer = readAnswerBlock(text, family);
    if (std::holds_alternative<std::string>(answer))
        return answer;
    const IpPrefix &block = std::get<IpPrefix>(answer);
    // Tested only after the answer has been read, so a badly written answer gets its own reason.
    // It must still precede the dereference below.
    if (!parent)
        return std::string("父网络有误，无法检查");
    if (!parent->contains(block))
        return formatBlock(block) + " 不在父网络 " + formatBlock(*parent) + " 内";
    return answer;
}

// Why the answer's block is too small for the request, or nothing when it is large enough.
std::string tooSmall(const RowResult &request, const IpPrefix &answer, const PlanOptions &options)
{
    const int length = answer.length();
    if (answer.family() == Family::V4) {
        // IPv4 is judged by usable addresses under the plan's options, not by prefix length,
        // because the options can change what a length is good for.
        const std::uint64_t usable = usableForHosts(length, options);
        if (usable >= request.needed)
            return {};
        return "需要 " + std::to_string(request.needed) + " 个可用地址，/" +
               std::to_string(length) + " 只有 " + std::to_string(usable) + " 个";
    }
    // A longer prefix is a smaller block, so an equal or shorter one is large enough.
    if (length <= request.length)
        return {};
    // With no count of /64s to name, the message compares the two lengths only.
    if (request.hosts == 0)
        return "要 /" + std::to_string(request.length) + "，/" + std::to_string(length) + " 太小";
    std::string reason = "需要 " + std::to_string(request.needed) + " 个 /64，";
    // The return above leaves `length` longer than the requested one, so it is at least 1 and the
    // shift at most 63. The last branch below is for an answer that holds enough but misses the
    // 4-bit boundary: 3 subnets fit the four of a /62, yet with `nibble` the request is rounded to
    // /60, and a /62 is refused for that.
    const std::uint64_t holds = length > 64 ? 0 : std::uint64_t{1} << (64 - length);
    if (holds == 0)
        reason += "/" + std::to_string(length) + " 不到一个 /64";
    else if (holds < request.needed)
        reason += "/" + std::to_string(length) + " 只有 " + std::to_string(holds) + " 个";
    else
        reason += "按 4 位边界要 /" + std::to_string(request.length) + "，/" +
                  std::to_string(length) + " 不在 4 位边界上";
    return reason;
}

// A block in use and the plan row it came from. Rows without a usable block are left out, so a
// position in the list is not a row number.
struct Occupied {
    IpPrefix block;
    std::size_t row;
};

// For each occupied block, another one it overlaps (by position in `blocks`), if any.
std::vector<std::optional<std::size_t>> overlapping(const std::vector<Occupied> &blocks)
{
    // Indices are sorted instead of the blocks, so the result keeps the caller's positions.
    std::vector<std::size_t> order(blocks.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&blocks](std::size_t a, std::size_t b) {
        return blocks[a].block.network() < blocks[b].block.network() ||
               (blocks[a].block.network() == blocks[b].block.network() && a < b);
    });
    std::vector<std::optional<std::size_t>> other(blocks.size());
    std::optional<std::size_t> reaching; // the block seen so far that ends last
    for (const std::size_t i : order) {
        if (reaching && blocks[*reaching].block.last() >= blocks[i].block.network()) {
            other[i] = *reaching;
            // The overlap is noted on both sides. The earlier block keeps the first partner it
            // got, as one is enough for the message.
            if (!other[*reaching])
                other[*reaching] = i;
        }
        if (!reaching || blocks[i].block.last() > blocks[*reaching].block.last())
            reaching = i;
    }
    return other;
}

} // namespace

// Works in two passes over the rows. The first reads the answers, judges their size and gathers
// the blocks in use; the second looks for overlaps, which needs the blocks of later rows as well.
// Between the passes, Wrong with an empty reason means that nothing has been found against the
// answer yet.
PlanCheck checkPlan(const Plan &plan)
{
    PlanCheck check;
    check.reference = allocatePlan(plan);
    const std::optional<IpPrefix> &parent = check.reference.parent;
    check.rows.resize(plan.rows.size());

    std::vector<Occupied> occupied;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const RowResult &reference = check.reference.rows[i];
        Verdict &verdict = check.rows[i];
        if (reference.state == RowState::Fixed) {
            // A fixed block takes part in the overlap test, but its row stays NotChecked, so the
            // second pass gives it no verdict.
            occupied.push_back({reference.block, i});
            continue;
        }
        // A row the allocation could not read counts as checked and wrong, with the allocation's
        // own reason.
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
        auto answer = readAnswer(plan.rows[i].answer, parent, check.reference.family);
        if (auto *reason = std::get_if<std::string>(&answer)) {
            verdict.reason = std::move(*reason);
            continue;
        }
        verdict.answer = std::get<IpPrefix>(answer);
        // Added before the size is judged: an answer that is too small still occupies its block,
        // and another answer overlapping it is wrong as well.
        occupied.push_back({verdict.answer, i});
        verdict.reason = tooSmall(reference, verdict.answer, plan.options);
    }

    const auto other = overlapping(occupied);
    for (std::size_t k = 0; k < occupied.size(); ++k) {
        Verdict &verdict = check.rows[occupied[k].row];
        // Passes over fixed rows and answers that already have a reason. The first reason stands:
        // a block both too small and overlapping is reported for its size.
        if (verdict.state != VerdictState::Wrong || !verdict.reason.empty())
            continue;
        if (other[k]) {
            const Occupied &with = occupied[*other[k]];
            verdict.reason = "与" + rowLabel(with.row) + " " + formatBlock(with.block) + " 重叠";
        } else {
            // Right, but a smaller block would do: said, as a teacher would.
            verdict.state = VerdictState::Right;
            verdict.reason = "正确";
            // A larger length is a smaller block, so the remark appears only when the answer takes
            // more room than the reference does.
            const int enough = check.reference.rows[occupied[k].row].length;
            if (enough > verdict.answer.length())
                verdict.reason += "（/" + std::to_string(enough) + " 就够）";
            ++check.right;
        }
    }
    return check;
}

// Fixed and empty rows are in neither number.
std::string checkSummaryText(const PlanCheck &check)
{
    return std::to_string(check.checked) + " 行中 " + std::to_string(check.right) + " 行正确";
}
