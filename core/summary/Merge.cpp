// SPDX-License-Identifier: MIT
#include "core/summary/Merge.h"

#include <algorithm>
#include <array>
#include <utility>

namespace summary {
namespace {

constexpr int DigitBits = 11;
constexpr std::size_t Buckets = std::size_t{1} << DigitBits;

template <typename Word> std::size_t Digit(Word word, int shift)
{
    return static_cast<std::size_t>(word >> shift) & (Buckets - 1);
}

// An LSD radix sort on the first address in digits of 11 bits: linear in the number of ranges,
// where a comparison sort of a million is several times slower. Only the bits that differ
// between ranges are sorted on, the digits starting at the lowest of them: the host bits of
// IPv6 prefixes and the bits of their common prefix cost no pass. The order of ranges with the
// same first address does not matter to the union.
template <typename Word>
bool SortByFirst(std::vector<WordRange<Word>> &ranges, const ProgressReport &progress,
                 std::uint64_t done, std::uint64_t total)
{
    Word anyOne = 0, allOnes = static_cast<Word>(~Word{0});
    for (const WordRange<Word> &range : ranges) {
        anyOne |= range.first;
        allOnes &= range.first;
    }
    const Word varying = anyOne ^ allOnes;
    if (varying == 0)
        return true;
    const int lowest = trailingZeros(varying);
    const int digits =
        (WordBits<Word> - leadingZeros(varying) - lowest + DigitBits - 1) / DigitBits;
    std::vector<WordRange<Word>> scratch(ranges.size());
    for (int digit = 0; digit < digits; ++digit) {
        const int shift = lowest + digit * DigitBits;
        std::array<std::size_t, Buckets> start{};
        for (const WordRange<Word> &range : ranges)
            ++start[Digit(range.first, shift)];
        std::size_t sum = 0;
        for (std::size_t &bucket : start)
            sum += std::exchange(bucket, sum);
        for (const WordRange<Word> &range : ranges)
            scratch[start[Digit(range.first, shift)]++] = range;
        ranges.swap(scratch);
        const std::uint64_t sorted = static_cast<std::uint64_t>(digit + 1) * ranges.size() * 3 /
                                     static_cast<unsigned>(digits);
        if (progress && !progress(done + sorted, total))
            return false;
    }
    return true;
}

template <typename Word>
bool Union(std::vector<WordRange<Word>> &ranges, const ProgressReport &progress, std::uint64_t done,
           std::uint64_t total)
{
    if (ranges.size() < 256)
        std::sort(
            ranges.begin(), ranges.end(),
            [](const WordRange<Word> &a, const WordRange<Word> &b) { return a.first < b.first; });
    else if (!SortByFirst(ranges, progress, done, total))
        return false;

    // Joined in place: the union is never longer than the sorted list. A range touches the one
    // before when its first address is at most one past that one's last.
    std::size_t joined = 0;
    for (const WordRange<Word> &range : ranges) {
        if (joined > 0 && (range.first == 0 || range.first - 1 <= ranges[joined - 1].last))
            ranges[joined - 1].last = std::max(ranges[joined - 1].last, range.last);
        else
            ranges[joined++] = range;
    }
    ranges.resize(joined);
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
