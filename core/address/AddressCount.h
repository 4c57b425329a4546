// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

// A number of addresses, exactly. Sums of blocks of either family: the whole IPv6 space has
// 2^128 addresses, one more than 128 bits hold, so the count has a third word.
class AddressCount
{
public:
    AddressCount() = default;
    explicit AddressCount(std::uint64_t value) : m_words{value, 0, 0} {}
    // 2^exponent, for exponents 0..128: the addresses of a block of (width - exponent) bits.
    static AddressCount powerOfTwo(int exponent);

    AddressCount &operator+=(const AddressCount &other);
    AddressCount &operator-=(const AddressCount &other); // other <= *this
    bool isZero() const { return (m_words[0] | m_words[1] | m_words[2]) == 0; }
    // The bits the count needs: 0 for 0, 1 for 1, 9 for 256.
    int bitWidth() const;
    // The value when it fits in 64 bits; the caller checks fitsIn64() first.
    bool fitsIn64() const { return (m_words[1] | m_words[2]) == 0; }
    std::uint64_t low64() const { return m_words[0]; }
    double toDouble() const;
    // Decimal digits, no separators: "340282366920938463463374607431768211456".
    std::string text() const;

    std::strong_ordering operator<=>(const AddressCount &other) const;
    bool operator==(const AddressCount &) const = default;

private:
    std::array<std::uint64_t, 3> m_words{}; // least significant first
};
