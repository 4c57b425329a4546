// SPDX-License-Identifier: MIT
#include "core/plan/Vlsm.h"

#include "core/address/DottedAddress.h"
#include "core/plan/Sizing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <map>

namespace {

// Free space as aligned blocks, one min-heap of addresses per prefix length. While blocks are
// taken largest first, every free aligned block of the size asked for lies inside one block
// here, so the lowest of the blocks at least that large is the lowest place for it.
class FreeBlocks
{
public:
    void add(CidrBlock block)
    {
        auto &heap = m_heaps[static_cast<std::size_t>(block.prefix)];
        heap.push_back(block.network);
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
        m_filled |= std::uint64_t{1} << block.prefix;
    }

    // Adds the fewest aligned blocks that cover first..last.
    void addRange(std::uint64_t first, std::uint64_t last)
    {
        while (first <= last) {
            const int aligned = first == 0 ? 32 : std::countr_zero(first);
            const int fits = static_cast<int>(std::bit_width(last - first + 1)) - 1;
            const int bits = std::min(aligned, fits);
            add({static_cast<std::uint32_t>(first), 32 - bits});
            first += std::uint64_t{1} << bits;
        }
    }

    // Takes the lowest free aligned block of `prefix`, if there is one.
    std::optional<std::uint32_t> take(int prefix)
    {
        // Only the sizes that have free blocks are looked at: a handful, not all 33.
        int from = -1;
        for (auto sizes = m_filled & ((std::uint64_t{2} << prefix) - 1); sizes != 0;
             sizes &= sizes - 1) {
            const int p = std::countr_zero(sizes);
            if (from < 0 || m_heaps[static_cast<std::size_t>(p)].front() <
                                m_heaps[static_cast<std::size_t>(from)].front())
                from = p;
        }
        if (from < 0)
            return std::nullopt;
        auto &heap = m_heaps[static_cast<std::size_t>(from)];
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        const std::uint32_t network = heap.back();
        heap.pop_back();
        if (heap.empty())
            m_filled &= ~(std::uint64_t{1} << from);
        // What is left of the larger block: one block of each size from `prefix` up.
        for (int p = prefix; p > from; --p)
            add({static_cast<std::uint32_t>(network + (std::uint64_t{1} << (32 - p))), p});
        return network;
    }

    // What is left, as the fewest blocks in address order.
    std::vector<CidrBlock> remaining() const
    {
        std::vector<CidrBlock> blocks;
        for (int p = 0; p <= 32; ++p)
            for (const std::uint32_t network : m_heaps[static_cast<std::size_t>(p)])
                blocks.push_back({network, p});
        std::sort(blocks.begin(), blocks.end(),
                  [](const CidrBlock &a, const CidrBlock &b) { return a.network < b.network; });
        FreeBlocks merged;
        for (std::size_t i = 0; i < blocks.size();) {
            const std::uint64_t first = blocks[i].network;
            std::uint64_t last = blocks[i].last();
            for (++i; i < blocks.size() && blocks[i].network == last + 1; ++i)
                last = blocks[i].last();
            merged.addRange(first, last);
        }
        std::vector<CidrBlock> out;
        for (int p = 0; p <= 32; ++p)
            for (const std::uint32_t network : merged.m_heaps[static_cast<std::size_t>(p)])
                out.push_back({network, p});
        std::sort(out.begin(), out.end(),
                  [](const CidrBlock &a, const CidrBlock &b) { return a.network < b.network; });
        return out;
    }

private:
    std::array<std::vector<std::uint32_t>, 33> m_heaps;
    std::uint64_t m_filled = 0; // bit p: a block of prefix p is free
};

struct Request {
    int prefix = 0; // of its block
    std::size_t row = 0;
};

struct FixedRow {
    CidrBlock block;
    std::size_t row = 0;
};
// Accepted fixed rows by first address; they do not overlap one another.
using FixedRows = std::map<std::uint32_t, FixedRow>;

// A fixed row where the user put it, or why it cannot stay there.
void placeFixed(RowResult &row, std::size_t index, const FixedValue &value, const CidrBlock &parent,
                FixedRows &fixed)
{
    const CidrBlock block{networkAddress(value.address, value.prefix), value.prefix};
    const std::string written = dottedAddress(value.address) + "/" + std::to_string(value.prefix);
    if (block.network != value.address) {
        row.state = RowState::Error;
        row.reason = written + " 不是子网地址，应为 " + formatBlock(block);
        return;
    }
    if (!parent.contains(block)) {
        row.state = RowState::Error;
        row.reason = written + " 不在父网络 " + formatBlock(parent) + " 内";
        return;
    }
    // The accepted block that starts last at or before this one's end is the only candidate.
    if (auto after = fixed.upper_bound(block.last()); after != fixed.begin()) {
        const FixedRow &before = std::prev(after)->second;
        if (before.block.overlaps(block)) {
            row.state = RowState::Error;
            row.reason = "与" + rowLabel(before.row) + " " + formatBlock(before.block) + " 重叠";
            return;
        }
    }
    fixed.emplace(block.network, FixedRow{block, index});
    row.state = RowState::Fixed;
    row.block = block;
}

std::string doesNotFitReason(const RowResult &row, std::optional<int> prefix,
                             const CidrBlock &parent)
{
    std::string reason = "需要 " + std::to_string(row.needed) + " 个可用地址";
    if (!prefix) {
        reason += "，没有这样大的 IPv4 子网";
    } else if (*prefix < parent.prefix) {
        reason += "，要 /" + std::to_string(*prefix) + "，比父网络 /" +
                  std::to_string(parent.prefix) + " 大";
    } else {
        reason += "，父网络中已没有空闲的 /";
        reason += std::to_string(*prefix);
    }
    return reason;
}

// Requests by block size, largest first, equal sizes in the rows' order: a counting sort on
// the 33 prefix lengths.
std::vector<Request> largestFirst(const std::vector<Request> &requests)
{
    std::array<std::size_t, 34> start{};
    for (const Request &request : requests)
        ++start[static_cast<std::size_t>(request.prefix) + 1];
    for (std::size_t p = 1; p < start.size(); ++p)
        start[p] += start[p - 1];
    std::vector<Request> sorted(requests.size());
    for (const Request &request : requests)
        sorted[start[static_cast<std::size_t>(request.prefix)]++] = request;
    return sorted;
}

} // namespace

std::uint32_t maskOf(const CidrBlock &block)
{
    return networkAddress(~std::uint32_t{0}, block.prefix);
}

std::uint32_t broadcastOf(const CidrBlock &block)
{
    return block.last();
}

std::uint32_t firstUsable(const CidrBlock &block)
{
    return block.prefix >= 31 ? block.network : block.network + 1;
}

std::uint32_t lastUsable(const CidrBlock &block)
{
    return block.prefix >= 31 ? block.last() : block.last() - 1;
}

double PlanSummary::usedPercent() const
{
    return total == 0 ? 0.0 : 100.0 * static_cast<double>(used) / static_cast<double>(total);
}

bool PlanResult::hasProblems() const
{
    return !parent || summary.doesNotFit > 0 || summary.errors > 0;
}

PlanResult allocatePlan(const Plan &plan)
{
    PlanResult result;
    result.rows.resize(plan.rows.size());
    const auto parent = readParent(plan.parent);
    if (const auto *error = std::get_if<BlockError>(&parent))
        result.parentError = error->reason;
    else
        result.parent = std::get<CidrBlock>(parent);

    // Requests with the prefix of their block (or too large for any), fixed rows in place.
    std::vector<Request> requests;
    requests.reserve(plan.rows.size());
    std::vector<std::size_t> tooLarge;
    FixedRows fixed;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        RowResult &row = result.rows[i];
        const RowValue value = readRowValue(plan.rows[i].value);
        if (const auto *hosts = std::get_if<HostsValue>(&value)) {
            row.state = RowState::DoesNotFit; // until placed
            row.hosts = hosts->hosts;
            row.needed = neededAddresses(hosts->hosts, plan.options);
            if (const auto prefix = blockPrefixFor(row.needed, plan.options))
                requests.push_back({*prefix, i});
            else
                tooLarge.push_back(i);
        } else if (const auto *error = std::get_if<ValueError>(&value)) {
            row.state = RowState::Error;
            row.reason = error->reason;
        } else if (const auto *network = std::get_if<FixedValue>(&value)) {
            if (result.parent) {
                placeFixed(row, i, *network, *result.parent, fixed);
            } else {
                row.state = RowState::Error;
                row.reason = "父网络有误，无法确定这个网络的位置";
            }
        }
    }

    PlanSummary &summary = result.summary;
    for (const Request &request : requests)
        summary.requested += std::uint64_t{1} << (32 - request.prefix);
    // The fixed rows take their addresses too: 128 fixed and a request of 256 need a /23.
    for (const auto &[first, row] : fixed)
        summary.requested += std::uint64_t{1} << (32 - row.block.prefix);
    if (tooLarge.empty() && summary.requested > 0 && summary.requested <= (std::uint64_t{1} << 32))
        summary.holdingPrefix = 32 - static_cast<int>(std::bit_width(summary.requested - 1));

    if (!result.parent) {
        for (RowResult &row : result.rows) {
            if (row.state == RowState::DoesNotFit)
                row.reason = "父网络有误，无法分配";
        }
        summary.doesNotFit = requests.size() + tooLarge.size();
        summary.errors = static_cast<std::size_t>(
            std::count_if(result.rows.begin(), result.rows.end(),
                          [](const RowResult &row) { return row.state == RowState::Error; }));
        return result;
    }
    const CidrBlock parentBlock = *result.parent;
    summary.total = parentBlock.size();

    FreeBlocks free;
    std::uint64_t next = parentBlock.network;
    for (const auto &[first, row] : fixed) {
        if (first > next)
            free.addRange(next, first - 1);
        next = std::uint64_t{row.block.last()} + 1;
    }
    if (next <= parentBlock.last())
        free.addRange(next, parentBlock.last());

    requests = largestFirst(requests);
    // Free space only shrinks: once no block of a size is left, none of that size or larger
    // will be.
    int noRoomFrom = -1;
    for (const Request &request : requests) {
        RowResult &row = result.rows[request.row];
        const auto network = request.prefix < parentBlock.prefix || request.prefix <= noRoomFrom
                                 ? std::nullopt
                                 : free.take(request.prefix);
        if (network) {
            row.state = RowState::Placed;
            row.block = {*network, request.prefix};
        } else {
            noRoomFrom = std::max(noRoomFrom, request.prefix);
            row.reason = doesNotFitReason(row, request.prefix, parentBlock);
        }
    }
    for (const std::size_t i : tooLarge)
        result.rows[i].reason = doesNotFitReason(result.rows[i], std::nullopt, parentBlock);

    for (const RowResult &row : result.rows) {
        if (row.hasBlock()) {
            ++summary.placed;
            summary.used += row.block.size();
        }
        summary.doesNotFit += row.state == RowState::DoesNotFit;
        summary.errors += row.state == RowState::Error;
    }
    result.free = free.remaining();
    return result;
}

std::vector<std::size_t> rowsByAddress(const PlanResult &result)
{
    std::vector<std::size_t> order;
    order.reserve(result.rows.size());
    for (std::size_t i = 0; i < result.rows.size(); ++i)
        if (result.rows[i].hasBlock())
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&result](std::size_t a, std::size_t b) {
        return result.rows[a].block.network < result.rows[b].block.network;
    });
    for (std::size_t i = 0; i < result.rows.size(); ++i)
        if (!result.rows[i].hasBlock())
            order.push_back(i);
    return order;
}
