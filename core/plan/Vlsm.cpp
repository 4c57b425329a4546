// SPDX-License-Identifier: MIT
#include "core/plan/Vlsm.h"

#include "core/address/Ipv6Text.h"
#include "core/plan/Sizing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <map>

namespace {

// The two address spaces the free blocks live in. IPv4 keeps its addresses as plain 32-bit
// numbers, as fast as the planner was before it learned IPv6: a plan of 65,536 rows is
// allocated again on every edit.
struct Ipv4Space {
    using Word = std::uint32_t;
    static constexpr int Width = 32;

    static Word word(const IpAddress &address) { return address.v4Value(); }
    static IpAddress address(Word word) { return IpAddress::v4(word); }
    static Word lastOf(Word network, int length)
    {
        return static_cast<Word>(network + ((std::uint64_t{1} << (32 - length)) - 1));
    }
    static Word next(Word network, int length)
    {
        return static_cast<Word>(network + (std::uint64_t{1} << (32 - length)));
    }
    static Word previous(Word word) { return word - 1; }
    static int trailingZeros(Word word) { return word == 0 ? 32 : std::countr_zero(word); }
};

struct Ipv6Space {
    using Word = IpAddress;
    static constexpr int Width = 128;

    static Word word(const IpAddress &address) { return address; }
    static IpAddress address(const Word &word) { return word; }
    static Word lastOf(const Word &network, int length) { return withHostBitsSet(network, length); }
    static Word next(const Word &network, int length) { return nextNetwork(network, length); }
    static Word previous(Word word)
    {
        if (word.low == 0)
            --word.high;
        --word.low;
        return word;
    }
    static int trailingZeros(const Word &word)
    {
        if (word.low != 0)
            return std::countr_zero(word.low);
        return word.high == 0 ? 128 : 64 + std::countr_zero(word.high);
    }
};

// Free space as aligned blocks, one min-heap of addresses per prefix length. While blocks are
// taken largest first, every free aligned block of the size asked for lies inside one block
// here, so the lowest of the blocks at least that large is the lowest place for it.
template <typename Space> class FreeBlocks
{
public:
    using Word = typename Space::Word;

    void add(Word network, int length)
    {
        auto &heap = m_heaps[static_cast<std::size_t>(length)];
        heap.push_back(network);
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
        m_filled[static_cast<std::size_t>(length / 64)] |= std::uint64_t{1} << (length % 64);
    }

    // Adds the fewest aligned blocks that cover first..last.
    void addRange(Word first, Word last)
    {
        for (;;) {
            int length = Space::Width - Space::trailingZeros(first);
            while (Space::lastOf(first, length) > last)
                ++length;
            add(first, length);
            if (Space::lastOf(first, length) == last)
                return;
            first = Space::next(first, length);
        }
    }

    // Takes the lowest free aligned block of `length`, if there is one.
    std::optional<Word> take(int length)
    {
        // Only the sizes that have free blocks are looked at: a handful, not all 33 or 129.
        int from = -1;
        const auto lowest = [&](int first, std::uint64_t sizes) {
            for (; sizes != 0; sizes &= sizes - 1) {
                const int p = first + std::countr_zero(sizes);
                if (from < 0 || m_heaps[static_cast<std::size_t>(p)].front() <
                                    m_heaps[static_cast<std::size_t>(from)].front())
                    from = p;
            }
        };
        if constexpr (Space::Width < 64) {
            lowest(0, m_filled[0] & ((std::uint64_t{2} << length) - 1)); // one word: IPv4's loop
        } else {
            for (int word = 0; word * 64 <= length; ++word) {
                const int bits = length - word * 64 + 1;
                const std::uint64_t sizes = m_filled[static_cast<std::size_t>(word)];
                lowest(word * 64, bits < 64 ? sizes & ((std::uint64_t{1} << bits) - 1) : sizes);
            }
        }
        if (from < 0)
            return std::nullopt;
        auto &heap = m_heaps[static_cast<std::size_t>(from)];
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        const Word network = heap.back();
        heap.pop_back();
        if (heap.empty())
            m_filled[static_cast<std::size_t>(from / 64)] &= ~(std::uint64_t{1} << (from % 64));
        // What is left of the larger block: one block of each size from `length` up.
        for (int p = length; p > from; --p)
            add(Space::next(network, p), p);
        return network;
    }

    // What is left, as the fewest blocks in address order.
    std::vector<IpPrefix> remaining() const
    {
        std::vector<std::pair<Word, int>> blocks = all();
        FreeBlocks merged;
        for (std::size_t i = 0; i < blocks.size();) {
            const Word first = blocks[i].first;
            Word last = Space::lastOf(first, blocks[i].second);
            for (++i; i < blocks.size() && blocks[i].first == Space::next(last, Space::Width); ++i)
                last = Space::lastOf(blocks[i].first, blocks[i].second);
            merged.addRange(first, last);
        }
        std::vector<IpPrefix> out;
        for (const auto &[network, length] : merged.all())
            out.emplace_back(Space::address(network), length);
        return out;
    }

private:
    // Every free block in address order.
    std::vector<std::pair<Word, int>> all() const
    {
        std::vector<std::pair<Word, int>> blocks;
        for (int p = 0; p <= Space::Width; ++p)
            for (const Word &network : m_heaps[static_cast<std::size_t>(p)])
                blocks.emplace_back(network, p);
        std::sort(blocks.begin(), blocks.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        return blocks;
    }

    std::array<std::vector<Word>, Space::Width + 1> m_heaps;
    std::array<std::uint64_t, 3> m_filled{}; // bit p: a block of length p is free
};

struct Request {
    int prefix = 0; // of its block
    std::size_t row = 0;
};

struct FixedRow {
    IpPrefix block;
    std::size_t row = 0;
};
// Accepted fixed rows by first address; they do not overlap one another.
using FixedRows = std::map<IpAddress, FixedRow>;

// A fixed row where the user put it, or why it cannot stay there.
void placeFixed(RowResult &row, std::size_t index, const FixedValue &value, const IpPrefix &parent,
                FixedRows &fixed)
{
    const IpPrefix block(value.address, value.prefix);
    // As written, for a message only.
    const auto written = [&value] {
        return canonicalText(value.address) + "/" + std::to_string(value.prefix);
    };
    if (block.network() != value.address) {
        row.state = RowState::Error;
        row.reason = written() + " 不是子网地址，应为 " + formatBlock(block);
        return;
    }
    if (!parent.contains(block)) {
        row.state = RowState::Error;
        row.reason = written() + " 不在父网络 " + formatBlock(parent) + " 内";
        return;
    }
    // The accepted block that starts last at or before this one's end is the only candidate.
    if (auto after = fixed.upper_bound(block.last()); after != fixed.begin()) {
        const FixedRow &previous = std::prev(after)->second;
        if (previous.block.overlaps(block)) {
            row.state = RowState::Error;
            row.reason =
                "与" + rowLabel(previous.row) + " " + formatBlock(previous.block) + " 重叠";
            return;
        }
    }
    fixed.emplace(block.network(), FixedRow{block, index});
    row.state = RowState::Fixed;
    row.block = block;
}

std::string doesNotFitReason(const RowResult &row, const IpPrefix &parent)
{
    const bool v6 = parent.family() == Family::V6;
    std::string reason;
    if (!v6)
        reason = "需要 " + std::to_string(row.needed) + " 个可用地址，";
    else if (row.hosts > 0)
        reason = "需要 " + std::to_string(row.needed) + " 个 /64，";
    if (row.length < 0) {
        reason += v6 ? "没有这样大的 IPv6 子网" : "没有这样大的 IPv4 子网";
    } else if (row.length < parent.length()) {
        reason += "要 /" + std::to_string(row.length) + "，比父网络 /" +
                  std::to_string(parent.length()) + " 大";
    } else {
        reason += "父网络中已没有空闲的 /";
        reason += std::to_string(row.length);
    }
    return reason;
}

// How many blocks of each length: summed as addresses once, not row by row.
class BlockCounts
{
public:
    void add(int length) { ++m_counts[static_cast<std::size_t>(length)]; }
    std::uint64_t count(int length) const { return m_counts[static_cast<std::size_t>(length)]; }
    AddressCount addresses(int width) const
    {
        AddressCount sum;
        for (int length = 0; length <= width; ++length)
            for (std::uint64_t n = m_counts[static_cast<std::size_t>(length)]; n != 0; n &= n - 1)
                sum += AddressCount::powerOfTwo(width - length + std::countr_zero(n));
        return sum;
    }

private:
    std::array<std::uint64_t, 129> m_counts{};
};

// Requests by block size, largest first, equal sizes in the rows' order: a counting sort on
// the prefix lengths, with the requests of each length counted as they were read.
std::vector<Request> largestFirst(const std::vector<Request> &requests, const BlockCounts &sizes)
{
    std::array<std::size_t, 130> start{};
    for (int p = 0; p <= 128; ++p)
        start[static_cast<std::size_t>(p) + 1] =
            start[static_cast<std::size_t>(p)] + static_cast<std::size_t>(sizes.count(p));
    std::vector<Request> sorted(requests.size());
    for (const Request &request : requests)
        sorted[start[static_cast<std::size_t>(request.prefix)]++] = request;
    return sorted;
}

// Sizes a request: the length of its block in `row.length`, -1 when no block holds it.
void sizeRequest(RowResult &row, const RowValue &value, Family family, const PlanOptions &options)
{
    row.state = RowState::DoesNotFit; // until placed
    if (const auto *length = std::get_if<LengthValue>(&value)) {
        row.length = static_cast<std::int16_t>(placedLength(length->length, options));
        return;
    }
    row.hosts = std::get<HostsValue>(value).hosts;
    if (family == Family::V4) {
        row.needed = neededAddresses(row.hosts, options);
        row.length = static_cast<std::int16_t>(blockPrefixFor(row.needed, options).value_or(-1));
        return;
    }
    const auto grown = grownCount(row.hosts, options.growthPercent);
    row.needed = grown.value_or(MaxSubnets);
    row.length =
        static_cast<std::int16_t>(grown ? placedLength(lengthForSubnets(*grown), options) : -1);
}

// Places the requests, largest first, in the space the fixed rows leave in the parent, keeps
// what is left as the result's free blocks, and counts the rows in the summary.
template <typename Space>
void placeRequests(PlanResult &result, const FixedRows &fixed,
                   const std::vector<Request> &requestsInRowOrder, const BlockCounts &sizes)
{
    using Word = typename Space::Word;
    const IpPrefix &parent = *result.parent;
    const Word parentLast = Space::word(parent.last());
    FreeBlocks<Space> free;
    // The first address not yet covered; none once the parent's last one is.
    std::optional<Word> next = Space::word(parent.first());
    for (const auto &[first, row] : fixed) {
        const Word start = Space::word(first);
        if (start > *next)
            free.addRange(*next, Space::previous(start));
        const Word last = Space::word(row.block.last());
        next = last == parentLast ? std::nullopt : std::optional(Space::next(last, Space::Width));
        if (!next)
            break;
    }
    if (next)
        free.addRange(*next, parentLast);

    const std::vector<Request> requests = largestFirst(requestsInRowOrder, sizes);
    // Where each request goes, by row: a small array written in the order of sizes, then the
    // rows once in their own order, rather than the rows at random.
    std::vector<std::optional<Word>> placed(result.rows.size());
    // Free space only shrinks: once no block of a size is left, none of that size or larger
    // will be.
    int noRoomFrom = -1;
    for (const Request &request : requests) {
        std::optional<Word> &network = placed[request.row];
        if (request.prefix >= parent.length() && request.prefix > noRoomFrom)
            network = free.take(request.prefix);
        if (!network) {
            noRoomFrom = std::max(noRoomFrom, request.prefix);
            RowResult &row = result.rows[request.row]; // few: rows that do not fit
            row.reason = doesNotFitReason(row, parent);
        }
    }
    // The one pass over the rows: the blocks placed, and the rows counted as they now stand.
    PlanSummary &summary = result.summary;
    BlockCounts used;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        RowResult &row = result.rows[i];
        if (placed[i]) {
            row.state = RowState::Placed;
            row.block = IpPrefix(Space::address(*placed[i]), row.length);
        }
        if (row.hasBlock()) {
            ++summary.placed;
            used.add(row.block.length());
        }
        summary.doesNotFit += row.state == RowState::DoesNotFit;
        summary.errors += row.state == RowState::Error;
    }
    summary.used = used.addresses(Space::Width);
    result.free = free.remaining();
}

} // namespace

std::uint32_t maskOf(const IpPrefix &block)
{
    return withHostBitsCleared(IpAddress::v4(~std::uint32_t{0}), block.length()).v4Value();
}

std::uint32_t broadcastOf(const IpPrefix &block)
{
    return block.last().v4Value();
}

std::uint32_t firstUsable(const IpPrefix &block)
{
    const std::uint32_t network = block.network().v4Value();
    return block.length() >= 31 ? network : network + 1;
}

std::uint32_t lastUsable(const IpPrefix &block)
{
    const std::uint32_t last = block.last().v4Value();
    return block.length() >= 31 ? last : last - 1;
}

double PlanSummary::usedPercent() const
{
    return total.isZero() ? 0.0 : 100.0 * used.toDouble() / total.toDouble();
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
        result.parent = std::get<IpPrefix>(parent);
    const Family family = result.parent ? result.parent->family() : parentFamily(plan.parent);
    result.family = family;
    const int width = widthOf(family);

    // Requests with the prefix of their block (or too large for any), fixed rows in place.
    std::vector<Request> requests;
    requests.reserve(plan.rows.size());
    BlockCounts requestSizes; // how many requests of each length
    std::vector<std::size_t> tooLarge;
    FixedRows fixed;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        RowResult &row = result.rows[i];
        const RowValue value = readRowValue(plan.rows[i].value, family);
        if (std::holds_alternative<HostsValue>(value) ||
            std::holds_alternative<LengthValue>(value)) {
            sizeRequest(row, value, family, plan.options);
            if (row.length >= 0) {
                requests.push_back({row.length, i});
                requestSizes.add(row.length);
            } else {
                tooLarge.push_back(i);
            }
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
    BlockCounts requested = requestSizes;
    // The fixed rows take their addresses too: 128 fixed and a request of 256 need a /23.
    for (const auto &[first, row] : fixed)
        requested.add(row.block.length());
    summary.requested = requested.addresses(width);
    if (tooLarge.empty() && !summary.requested.isZero()) {
        AddressCount below = summary.requested;
        below -= AddressCount(1);
        if (below.bitWidth() <= width)
            summary.holdingPrefix = width - below.bitWidth();
    }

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
    const IpPrefix parentBlock = *result.parent;
    summary.total = AddressCount::powerOfTwo(width - parentBlock.length());

    if (family == Family::V6)
        placeRequests<Ipv6Space>(result, fixed, requests, requestSizes);
    else
        placeRequests<Ipv4Space>(result, fixed, requests, requestSizes);
    for (const std::size_t i : tooLarge)
        result.rows[i].reason = doesNotFitReason(result.rows[i], parentBlock);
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
        return result.rows[a].block.network() < result.rows[b].block.network();
    });
    for (std::size_t i = 0; i < result.rows.size(); ++i)
        if (!result.rows[i].hasBlock())
            order.push_back(i);
    return order;
}
