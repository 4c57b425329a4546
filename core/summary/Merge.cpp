// SPDX-License-Identifier: MIT
#include "core/summary/Merge.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace summary {
namespace {

constexpr int DigitBits = 11;
constexpr std::size_t Buckets = std::size_t{1} << DigitBits;

// An LSD radix sort of `items` on the `width` bits of keyOf(item) from bit `lowest` on, in
// digits of 11 bits: linear in the number of items, where a comparison sort of a million is
// several times slower. Stable. Progress counts three units an item over the passes.
template <typename Item, typename KeyOf>
bool RadixSort(std::vector<Item> &items, int lowest, int width, KeyOf keyOf,
               const ProgressReport &progress, std::uint64_t done, std::uint64_t total)
{
    const int digits = (width + DigitBits - 1) / DigitBits;
    if (digits == 0)
        return true;
    std::vector<Item> scratch(items.size());
    for (int digit = 0; digit < digits; ++digit) {
        const int shift = lowest + digit * DigitBits;
        const auto bucket = [shift, &keyOf](const Item &item) {
            return static_cast<std::size_t>(keyOf(item) >> shift) & (Buckets - 1);
        };
        std::array<std::size_t, Buckets> start{};
        for (const Item &item : items)
            ++start[bucket(item)];
        std::size_t sum = 0;
        for (std::size_t &count : start)
            sum += std::exchange(count, sum);
        for (const Item &item : items)
            scratch[start[bucket(item)]++] = item;
        items.swap(scratch);
        const std::uint64_t sorted = static_cast<std::uint64_t>(digit + 1) * items.size() * 3 /
                                     static_cast<unsigned>(digits);
        if (progress && !progress(done + sorted, total))
            return false;
    }
    return true;
}

// The bits in which the first addresses of `items` differ: the host bits of prefixes and the
// bits of their common prefix cost no pass.
template <typename Items, typename FirstOf> auto VaryingBits(const Items &items, FirstOf firstOf)
{
    decltype(firstOf(items[0])) anyOne = 0, allOnes = ~anyOne;
    for (const auto &item : items) {
        anyOne |= firstOf(item);
        allOnes &= firstOf(item);
    }
    return static_cast<decltype(anyOne)>(anyOne ^ allOnes);
}

// Whether `next`, whose first address is at least that of `joined`, touches it: its first
// address is at most one past the last of `joined`.
template <typename Word> bool Touches(const WordRange<Word> &joined, const WordRange<Word> &next)
{
    return next.first == 0 || next.first - 1 <= joined.last;
}

// IPv4 ranges (8 bytes) are sorted as they are, on the bits that differ, and joined in place:
// the union is never longer than the sorted list. The order of ranges with the same first
// address does not matter to the union.
bool Union(std::vector<WordRange<std::uint32_t>> &ranges, const ProgressReport &progress,
           std::uint64_t done, std::uint64_t total)
{
    using Range = WordRange<std::uint32_t>;
    const auto firstOf = [](const Range &range) { return range.first; };
    if (ranges.size() < 256) {
        std::sort(ranges.begin(), ranges.end(),
                  [](const Range &a, const Range &b) { return a.first < b.first; });
    } else if (const std::uint32_t varying = VaryingBits(ranges, firstOf); varying != 0) {
        const int lowest = std::countr_zero(varying);
        if (!RadixSort(ranges, lowest, 32 - std::countl_zero(varying) - lowest, firstOf, progress,
                       done, total))
            return false;
    }
    std::size_t joined = 0;
    for (const Range &range : ranges) {
        if (joined > 0 && Touches(ranges[joined - 1], range))
            ranges[joined - 1].last = std::max(ranges[joined - 1].last, range.last);
        else
            ranges[joined++] = range;
    }
    ranges.resize(joined);
    return true;
}

// Puts `order`, 64-bit keys that hold the index of a range in their low `indexBits`, in the
// order of the ranges' first addresses. The bits above the index are set to the highest bits in
// which those addresses differ, and radix sorted: 8-byte keys cost the passes what IPv4 ranges
// cost, where the 32-byte ranges cost four times as much. Where the differing bits do not all
// fit beside the index, the keys that come out equal are put in order on the bits below, in the
// same way: each round takes as many bits as the index leaves (44 at a million ranges).
bool SortByFirst(const std::vector<WordRange<Word128>> &ranges, int indexBits,
                 std::vector<std::uint64_t> &order, const ProgressReport &progress,
                 std::uint64_t done, std::uint64_t total)
{
    const std::uint64_t indexMask = (std::uint64_t{1} << indexBits) - 1;
    const auto firstOf = [&ranges, indexMask](std::uint64_t key) {
        return ranges[key & indexMask].first;
    };
    const auto byFirst = [&firstOf](std::uint64_t a, std::uint64_t b) {
        return firstOf(a) < firstOf(b);
    };
    if (order.size() < 256) {
        std::sort(order.begin(), order.end(), byFirst);
        return true;
    }
    const Word128 varying = VaryingBits(order, firstOf);
    if (varying == 0)
        return true;
    const int lowest = trailingZeros(varying), top = 128 - leadingZeros(varying);
    const int shift = std::max(lowest, top - (64 - indexBits));
    const int width = top - shift;
    const std::uint64_t keyMask = (std::uint64_t{1} << width) - 1;
    for (std::uint64_t &key : order)
        key = (static_cast<std::uint64_t>(firstOf(key) >> shift) & keyMask) << indexBits |
              (key & indexMask);
    if (!RadixSort(
            order, indexBits, width, [](std::uint64_t key) { return key; }, progress, done, total))
        return false;
    if (shift == lowest)
        return true;
    for (auto run = order.begin(); run != order.end();) {
        const auto end = std::find_if(run, order.end(), [&run, indexBits](std::uint64_t key) {
            return key >> indexBits != *run >> indexBits;
        });
        if (end - run >= 256) {
            std::vector<std::uint64_t> part(run, end);
            SortByFirst(ranges, indexBits, part, {}, 0, 0);
            std::copy(part.begin(), part.end(), run);
        } else {
            std::sort(run, end, byFirst);
        }
        run = end;
    }
    return true;
}

// IPv6 ranges are joined in their sorted order into a list of their own: only the union is
// written, not a sorted copy of every range.
bool Union(std::vector<WordRange<Word128>> &ranges, const ProgressReport &progress,
           std::uint64_t done, std::uint64_t total)
{
    const int indexBits = std::max(static_cast<int>(std::bit_width(ranges.size())), 1);
    std::vector<std::uint64_t> order(ranges.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (!SortByFirst(ranges, indexBits, order, progress, done, total))
        return false;
    std::vector<WordRange<Word128>> joined;
    joined.reserve(ranges.size());
    const std::uint64_t indexMask = (std::uint64_t{1} << indexBits) - 1;
    // The ranges are read in an order of their own: asking for each some steps ahead keeps many
    // reads from memory under way at once instead of one.
    constexpr std::size_t Ahead = 16;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + Ahead < order.size())
            __builtin_prefetch(&ranges[order[i + Ahead] & indexMask]);
        const WordRange<Word128> &range = ranges[order[i] & indexMask];
        if (!joined.empty() && Touches(joined.back(), range))
            joined.back().last = std::max(joined.back().last, range.last);
        else
            joined.push_back(range);
    }
    ranges.swap(joined);
    return true;
}

template <typename Word> AddressCount CountOfRanges(const std::vector<WordRange<Word>> &ranges)
{
    AddressCount count;
    for (const WordRange<Word> &range : ranges) {
        const Word lessOne = static_cast<Word>(range.last - range.first);
        count += lessOne == static_cast<Word>(~Word{0}) && FamilyOf<Word> == Family::V6
                     ? AddressCount::whole()
                     : AddressCount(Word128{lessOne} + 1);
    }
    return count;
}

} // namespace

std::optional<RangeList> unionOf(const EntryList &entries, const ProgressReport &progress)
{
    return unionOf(rangesOf(entries), progress);
}

std::optional<RangeList> unionOf(RangeList ranges, const ProgressReport &progress)
{
    // Three units a range for its sort, one for the pass that joins.
    const std::uint64_t total = std::uint64_t{4} * ranges.size();
    if (!Union(ranges.v4, progress, 0, total) ||
        !Union(ranges.v6, progress, std::uint64_t{3} * ranges.v4.size(), total))
        return std::nullopt;
    if (progress && !progress(total, total))
        return std::nullopt;
    return ranges;
}

PrefixList exactMerge(const RangeList &ranges)
{
    PrefixList prefixes;
    prefixes.blocks<std::uint32_t>().reserve(ranges.v4.size());
    prefixes.blocks<Word128>().reserve(ranges.v6.size());
    const auto add = [&prefixes](const auto &block) { prefixes.push_back(block); };
    for (const auto &range : ranges.v4)
        appendBlocks(range, add);
    for (const auto &range : ranges.v6)
        appendBlocks(range, add);
    return prefixes;
}

AddressCount addressCount(const RangeList &ranges, Family family)
{
    return family == Family::V4 ? CountOfRanges(ranges.v4) : CountOfRanges(ranges.v6);
}

} // namespace summary
