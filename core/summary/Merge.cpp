// SPDX-License-Identifier: MIT
#include "core/summary/Merge.h"

#include <algorithm>
#include <array>
#include <utility>

namespace summary {
namespace {

// Ranges packed as first << 32 | last, so that sorting the numbers sorts by first address.
std::uint64_t Packed(Range range)
{
    return std::uint64_t{range.first} << 32 | range.last;
}

// An LSD radix sort on the first address (the high 32 bits) in passes of 11, 11 and 10 bits:
// linear in the number of ranges, where a comparison sort of a million is several times slower.
bool SortByFirst(std::vector<std::uint64_t> &values, const ProgressReport &progress,
                 std::uint64_t total)
{
    constexpr int Passes = 3;
    constexpr std::array<int, Passes> Shift{32, 43, 54};
    constexpr std::size_t Buckets = std::size_t{1} << 11;
    std::vector<std::uint64_t> scratch(values.size());
    for (int pass = 0; pass < Passes; ++pass) {
        const int shift = Shift[static_cast<std::size_t>(pass)];
        std::array<std::size_t, Buckets> start{};
        for (const std::uint64_t value : values)
            ++start[(value >> shift) & (Buckets - 1)];
        std::size_t sum = 0;
        for (std::size_t &bucket : start)
            sum += std::exchange(bucket, sum);
        for (const std::uint64_t value : values)
            scratch[start[(value >> shift) & (Buckets - 1)]++] = value;
        values.swap(scratch);
        const auto done = static_cast<std::uint64_t>(pass + 1) * values.size();
        if (progress && !progress(done, total))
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
    std::vector<std::uint64_t> values(ranges.size());
    std::transform(ranges.begin(), ranges.end(), values.begin(), Packed);
    const std::uint64_t total = std::uint64_t{4} * values.size();
    if (values.size() < 256)
        std::sort(values.begin(), values.end());
    else if (!SortByFirst(values, progress, total))
        return std::nullopt;

    ranges.clear();
    for (const std::uint64_t value : values) {
        const Range range{static_cast<std::uint32_t>(value >> 32),
                          static_cast<std::uint32_t>(value)};
        // 64-bit so that a range ending at 255.255.255.255 has a neighbour past it to compare.
        if (!ranges.empty() && range.first <= std::uint64_t{ranges.back().last} + 1)
            ranges.back().last = std::max(ranges.back().last, range.last);
        else
            ranges.push_back(range);
    }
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
