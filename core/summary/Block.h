// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/IpAddress.h"
#include "core/summary/AddressWord.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// Address ranges and prefixes, the two shapes every summary works in, in both families.
namespace summary {

// first..last of one family, both included (first <= last).
struct AddressRange {
    IpAddress first;
    IpAddress last;

    bool operator==(const AddressRange &) const = default;
};

inline AddressRange rangeOf(const IpPrefix &prefix)
{
    return {prefix.first(), prefix.last()};
}

// Ranges of both families as the merge takes them in: each family apart in its own word, so
// that a million IPv4 ranges take 8 MB rather than the 48 of whole addresses.
struct RangeList {
    std::vector<WordRange<std::uint32_t>> v4;
    std::vector<WordRange<Word128>> v6;

    void add(const AddressRange &range);
    std::size_t size() const { return v4.size() + v6.size(); }
};

// A value for each family: the summaries and counts that mean something only within one.
template <typename T> struct PerFamily {
    T v4{};
    T v6{};

    T &operator[](Family family) { return family == Family::V4 ? v4 : v6; }
    const T &operator[](Family family) const { return family == Family::V4 ? v4 : v6; }
};

// The smallest prefix that holds both addresses (of one family).
IpPrefix coveringPrefix(IpAddress first, IpAddress last);

// "a.b.c.d/p" or the RFC 5952 "2001:db8::/32", always with the length, /32 and /128 included.
std::string formatPrefix(const IpPrefix &prefix);
void appendPrefix(std::string &out, const IpPrefix &prefix);

// The smallest block that holds both words.
template <typename Word> WordBlock<Word> coveringBlock(Word first, Word last)
{
    const int length = leadingZeros(static_cast<Word>(first ^ last));
    return {static_cast<Word>(first & maskOf<Word>(length)), length};
}

// The fewest blocks that cover exactly `range`, in address order, each given to `add`
// (10.0.0.5-10.0.0.12 → 10.0.0.5/32, 10.0.0.6/31, 10.0.0.8/30, 10.0.0.12/32).
template <typename Word, typename Out> void appendBlocks(WordRange<Word> range, Out &&add)
{
    // The largest aligned block that starts at `first` and stays inside the range, until the
    // range is used up. Sizes less one, so that the whole space needs no wider word.
    Word first = range.first;
    for (;;) {
        const Word spanLessOne = static_cast<Word>(range.last - first);
        const int alignment = first == 0 ? WordBits<Word> : trailingZeros(first);
        const int fits =
            spanLessOne == static_cast<Word>(~Word{0})
                ? WordBits<Word>
                : WordBits<Word> - 1 - leadingZeros(static_cast<Word>(spanLessOne + 1));
        const int hostBits = std::min(alignment, fits);
        const WordBlock<Word> block{first, WordBits<Word> - hostBits};
        add(block);
        if (block.last() == range.last)
            return;
        first = static_cast<Word>(block.last() + 1);
    }
}

} // namespace summary
