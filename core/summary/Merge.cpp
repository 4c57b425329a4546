// SPDX-License-Identifier: MIT
#include "core/summary/Merge.h"

#include <algorithm>
#include <array>
#include <utility>

namespace summary {
namespace {

// An LSD radix sort on the first address in passes of 11, 11 and 10 bits: linear in the
// number of ranges, where a comparison sort of a million is several times slower. The order
// of ranges with the same first address does not matter to the union.
bool SortByFirst(std::vector<Range> &ranges, const ProgressReport &progress, std::uint64_t total)
{
    constexpr std::array<int, 3> Shifts{0, 11, 22};
    constexpr std::size_t Buckets = std::size_t{1} << 11;
    std::vector<Range> scratch(ranges.size());
    for (std::size_t pass = 0; pass < Shifts.size(); ++pass) {
        const int shift = Shifts[pass];
        std::array<std::size_t, Buckets> start{};
        for (const Range &range : ranges)
            ++start[(range.first >> shift) & (Buckets - 1)];
        std::size_t sum = 0;
        for (std::size_t &bucket : start)
            sum += std::exchange(bucket, sum);
        for (const Range &range : ranges)
            scratch[start[(range.first >> shift) & (Buckets - 1)]++] = range;
        ranges.swap(scratch);
        if (progress && !progress((pass + 1) * ranges.size(), total))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::vector<Range>> unionOf(std::span<const Entry> entries,
                                          const ProgressReport &progress)
{
    std::vector<Range> ranges(entries.size());
    std::transform(entries.begin(), entries.end(), ranges.begin(),
                   [](const Entry &entry) { return entry.range; });
    return unionOf(std::move(ranges), progress);
}

std::optional<std::vector<Range>> unionOf(std::vector<Range> ranges, const ProgressReport &progress)
{
    const std::uint64_t total = std::uint64_t{4} * ranges.size();
    if (ranges.size() < 256)
        std::sort(ranges.begin(), ranges.end(),
                  [](const Range &a, const Range &b) { return a.first < b.first; });
    else if (!SortByFirst(ranges, progress, total))
        return std::nullopt;

    // Joined in place: the union is never longer than the sorted list.
    std::size_t joined = 0;
    for (const Range &range : ranges) {
        // 64-bit so that a range ending at 255.255.255.255 has a neighbour past it to compare.
        if (joined > 0 && range.first <= std::uint64_t{ranges[joined - 1].last} + 1)
            ranges[joined - 1].last = std::max(ranges[joined - 1].last, range.last);
        else
            ranges[joined++] = range;
    }
    ranges.resize(joined);
    if (progress && !progress(total, total))
        return std::nullopt;
    return ranges;
}

std::vector<Block> exactMerge(std::span<const Range> ranges)
{
    std::vector<Block> blocks;
    blocks.reserve(ranges.size());
    for (const Range &range : ranges)
        appendBlocks(range, blocks);
    return blocks;
}

std::uint64_t addressCount(std::span<const Range> ranges)
{
    std::uint64_t count = 0;
    for (const Range &range : ranges)
        count += range.size();
    return count;
}

} // namespace summary
