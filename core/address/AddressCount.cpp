// SPDX-License-Identifier: MIT
#include "core/address/AddressCount.h"

#include <algorithm>
#include <bit>

// Keeps an exact count as a 192-bit unsigned integer in three 64-bit words. Addition and
// subtraction walk the words from the lowest up, handing a carry or borrow to the next, while the
// width and the ordering walk from the top down, where the first deciding word ends the search.
// The decimal text comes from repeated division of a copy, so the count itself stays as it was.
AddressCount AddressCount::powerOfTwo(int exponent)
{
    AddressCount count;
    count.m_words[static_cast<std::size_t>(exponent / 64)] = std::uint64_t{1} << (exponent % 64);
    return count;
}

AddressCount &AddressCount::operator+=(const AddressCount &other)
{
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        const std::uint64_t sum = m_words[i] + other.m_words[i];
        const std::uint64_t withCarry = sum + carry;
        // At most one of the two wraps can happen: a sum that wrapped is at most 2^64 - 2, so
        // adding a carry of 1 cannot wrap it again.
        carry = (sum < m_words[i] ? 1U : 0U) + (withCarry < sum ? 1U : 0U);
        m_words[i] = withCarry;
    }
    return *this;
}

AddressCount &AddressCount::operator-=(const AddressCount &other)
{
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        const std::uint64_t difference = m_words[i] - other.m_words[i];
        const std::uint64_t withBorrow = difference - borrow;
        // Must be computed before the word is overwritten below, since it compares the old value.
        borrow = (m_words[i] < other.m_words[i] ? 1U : 0U) + (difference < borrow ? 1U : 0U);
        m_words[i] = withBorrow;
    }
    return *this;
}

int AddressCount::bitWidth() const
{
    // For 2^64 the middle word holds 1, which gives 64 * 1 + 1 = 65.
    for (std::size_t i = m_words.size(); i-- > 0;)
        if (m_words[i] != 0)
            return static_cast<int>(64 * i + std::bit_width(m_words[i]));
    return 0;
}

double AddressCount::toDouble() const
{
    constexpr double Word = 18446744073709551616.0; // 2^64
    return (static_cast<double>(m_words[2]) * Word + static_cast<double>(m_words[1])) * Word +
           static_cast<double>(m_words[0]);
}

std::string AddressCount::text() const
{
    // Divides by 10 word by word, in 32-bit halves so that no step needs more than 64 bits.
    std::array<std::uint32_t, 6> halves{};
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        halves[2 * i] = static_cast<std::uint32_t>(m_words[i]);
        halves[2 * i + 1] = static_cast<std::uint32_t>(m_words[i] >> 32);
    }
    std::string digits;
    // The body runs once even for a zero count, which gives "0".
    do {
        std::uint64_t remainder = 0;
        for (std::size_t i = halves.size(); i-- > 0;) {
            // The remainder is below 10, so this stays below 10 * 2^32 and the quotient fits back
            // into 32 bits.
            const std::uint64_t part = remainder << 32 | halves[i];
            halves[i] = static_cast<std::uint32_t>(part / 10);
            remainder = part % 10;
        }
        digits += static_cast<char>('0' + remainder);
    } while (std::any_of(halves.begin(), halves.end(), [](std::uint32_t h) { return h != 0; }));
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::strong_ordering AddressCount::operator<=>(const AddressCount &other) const
{
    for (std::size_t i = m_words.size(); i-- > 0;)
        if (const auto order = m_words[i] <=> other.m_words[i]; order != 0)
            return order;
    return std::strong_ordering::equal;
}
