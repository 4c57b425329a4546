// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/IpAddress.h"

#include <bit>
#include <compare>
#include <cstdint>
#include <string>
#include <type_traits>

// An address of one family as one unsigned integer, its "word": 32 bits for IPv4, 128 for
// IPv6. The merge and the best summary are written once over the word type and run each family
// on the integer arithmetic of its own width, so that a million IPv4 networks cost what they
// cost before IPv6 was there.
__extension__ typedef unsigned __int128 Word128;

namespace summary {

template <typename Word> inline constexpr int WordBits = static_cast<int>(sizeof(Word) * 8);

template <typename Word> inline constexpr Family FamilyOf = Family::V6;
template <> inline constexpr Family FamilyOf<std::uint32_t> = Family::V4;

// A count of addresses of one family short of its whole space: 64 bits hold every IPv4 count,
// IPv6 counts take 128 (AddressCount holds the one count, 2^128, that 128 bits miss).
template <typename Word>
using CountOf = std::conditional_t<std::is_same_v<Word, std::uint32_t>, std::uint64_t, Word128>;

template <typename Word> Word wordOf(IpAddress address)
{
    if constexpr (FamilyOf<Word> == Family::V4)
        return address.v4Value();
    else
        return static_cast<Word128>(address.high) << 64 | address.low;
}

template <typename Word> IpAddress addressOf(Word word)
{
    if constexpr (FamilyOf<Word> == Family::V4)
        return IpAddress::v4(word);
    else
        return IpAddress::v6(static_cast<std::uint64_t>(word >> 64),
                             static_cast<std::uint64_t>(word));
}

inline int leadingZeros(std::uint32_t word)
{
    return std::countl_zero(word);
}
inline int leadingZeros(Word128 word)
{
    const auto high = static_cast<std::uint64_t>(word >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(word));
}
inline int trailingZeros(std::uint32_t word)
{
    return std::countr_zero(word);
}
inline int trailingZeros(Word128 word)
{
    const auto low = static_cast<std::uint64_t>(word);
    return low != 0 ? std::countr_zero(low)
                    : 64 + std::countr_zero(static_cast<std::uint64_t>(word >> 64));
}

// The network bits of a prefix of `length` (0..WordBits).
template <typename Word> Word maskOf(int length)
{
    return length == 0 ? Word{0} : static_cast<Word>(~Word{0} << (WordBits<Word> - length));
}

// first..last, both included (first <= last).
template <typename Word> struct WordRange {
    Word first = 0;
    Word last = 0;

    bool operator==(const WordRange &) const = default;
};

// network/length with no host bits set.
template <typename Word> struct WordBlock {
    Word network = 0;
    int length = WordBits<Word>;

    Word last() const { return network | static_cast<Word>(~maskOf<Word>(length)); }
    // The addresses it holds, less one: the whole space's count does not fit its word.
    Word sizeLessOne() const { return static_cast<Word>(~maskOf<Word>(length)); }
    bool operator==(const WordBlock &) const = default;
};

template <typename Word> WordBlock<Word> wordBlockOf(const IpPrefix &prefix)
{
    return {wordOf<Word>(prefix.network()), prefix.length()};
}

template <typename Word> IpPrefix prefixOf(const WordBlock<Word> &block)
{
    return {addressOf(block.network), block.length};
}

// A count of addresses, exact from 0 to 2^128 (all of IPv6, which 128 bits miss by one).
class AddressCount
{
public:
    AddressCount() = default;
    AddressCount(Word128 value) : m_low(value) {} // NOLINT: counts convert as numbers do
    static AddressCount whole() { return AddressCount(0, true); }

    AddressCount &operator+=(const AddressCount &other)
    {
        const Word128 before = m_low;
        m_low += other.m_low;
        m_top = m_top || other.m_top || m_low < before;
        return *this;
    }
    bool operator==(const AddressCount &) const = default;
    bool operator<(const AddressCount &other) const
    {
        return m_top != other.m_top ? other.m_top : m_low < other.m_low;
    }
    // Decimal digits, no separators: "18446744073709551616".
    std::string decimal() const;

private:
    AddressCount(Word128 low, bool top) : m_low(low), m_top(top) {}

    Word128 m_low = 0;
    bool m_top = false; // 2^128
};

} // namespace summary
