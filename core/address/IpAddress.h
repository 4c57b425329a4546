// SPDX-License-Identifier: MIT
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

// One address and one prefix type for both families. The value is 128 bits in two halves;
// an IPv4 address keeps its 32 bits in the low half, so that every operation here (masks,
// network, last address, counts) is written once and serves /0..32 and /0..128 alike.

enum class Family : std::uint8_t { V4, V6 };

// How many bits an address of `family` has: 32 or 128.
constexpr int widthOf(Family family)
{
    return family == Family::V4 ? 32 : 128;
}

struct IpAddress {
    std::uint64_t high = 0; // IPv6 bits 0..63 (the first group in the top bits); 0 for IPv4
    std::uint64_t low = 0;  // IPv6 bits 64..127; an IPv4 address in its low 32 bits
    Family family = Family::V6;

    static constexpr IpAddress v4(std::uint32_t value) { return {0, value, Family::V4}; }
    static constexpr IpAddress v6(std::uint64_t high, std::uint64_t low)
    {
        return {high, low, Family::V6};
    }

    int width() const { return widthOf(family); }
    std::uint32_t v4Value() const { return static_cast<std::uint32_t>(low); }
    // The 16-bit group `index` (0..7) of an IPv6 address, the first one written first.
    std::uint16_t group(int index) const;
    // Bit `index` counted from the first (most significant) one, 0..width()-1.
    bool bit(int index) const;

    // Family first, then value: IPv4 addresses sort before IPv6 ones.
    auto operator<=>(const IpAddress &other) const
    {
        if (const auto order = family <=> other.family; order != 0)
            return order;
        if (const auto order = high <=> other.high; order != 0)
            return order;
        return low <=> other.low;
    }
    bool operator==(const IpAddress &) const = default;
};

namespace ip_detail {

// The bits of a 64-bit half that lie in the first `length` bits of the whole, where the half
// starts at bit `offset` of the whole.
constexpr std::uint64_t halfMask(int length, int offset)
{
    const int inHalf = length - offset < 0 ? 0 : length - offset > 64 ? 64 : length - offset;
    if (inHalf == 0)
        return 0;
    return ~std::uint64_t{0} << (64 - inHalf);
}

// The network bits of an address of `family` as (high, low) masks.
struct Mask {
    std::uint64_t high;
    std::uint64_t low;
};

constexpr Mask networkMask(Family family, int length)
{
    if (family == Family::V4)
        return {0, halfMask(length, 0) >> 32};
    return {halfMask(length, 0), halfMask(length, 64)};
}

} // namespace ip_detail

// The address with its bits from `length` on (the host part) cleared, or set. Inline: the
// planner and the summaries call them for every row of very long lists.
constexpr IpAddress withHostBitsCleared(IpAddress address, int length)
{
    const ip_detail::Mask mask = ip_detail::networkMask(address.family, length);
    address.high &= mask.high;
    address.low &= mask.low;
    return address;
}

constexpr IpAddress withHostBitsSet(IpAddress address, int length)
{
    const ip_detail::Mask mask = ip_detail::networkMask(address.family, length);
    const ip_detail::Mask all = ip_detail::networkMask(address.family, widthOf(address.family));
    address.high |= all.high & ~mask.high;
    address.low |= all.low & ~mask.low;
    return address;
}

// The network of `length` bits right after `network`: 2^(width - length) added, wrapping to
// the first address past the last.
IpAddress nextNetwork(IpAddress network, int length);

// A network: an address whose host bits are clear, and its prefix length (0..width).
class IpPrefix
{
public:
    // The prefix of `length` bits that holds `address`; `length` must be within 0..width.
    IpPrefix(IpAddress address, int length)
    {
        const IpAddress network = withHostBitsCleared(address, length);
        m_high = network.high;
        m_low = network.low;
        m_family = network.family;
        m_length = static_cast<std::uint8_t>(length);
    }

    IpAddress network() const { return {m_high, m_low, m_family}; }
    int length() const { return m_length; }
    Family family() const { return m_family; }
    IpAddress first() const { return network(); }
    IpAddress last() const { return withHostBitsSet(network(), m_length); }
    bool contains(IpAddress address) const;
    // Whether every address of `other` is in this prefix; prefixes of two families never are.
    bool contains(const IpPrefix &other) const
    {
        return other.m_length >= m_length && contains(other.network());
    }
    // Whether the two share an address: aligned blocks only do when one holds the other.
    bool overlaps(const IpPrefix &other) const { return contains(other) || other.contains(*this); }

    bool operator==(const IpPrefix &) const = default;

private:
    // The network's halves and family, and the length beside the family: 24 bytes where an
    // IpAddress and an int take 32. Plans and summaries keep one per row, millions at a time.
    std::uint64_t m_high = 0;
    std::uint64_t m_low = 0;
    Family m_family = Family::V6;
    std::uint8_t m_length = 0;
};

// 2^exponent in decimal, exactly, for exponents 0..128: "340282366920938463463374607431768211456".
std::string powerOfTwoText(int exponent);
// Decimal digits with "," between groups of three: "1,208,925,819,614,629,174,706,176".
std::string withThousands(const std::string &digits);
// How many addresses the prefix holds, exactly: 2^(width - length).
std::string addressCountText(const IpPrefix &prefix);
// How many /sub networks the prefix holds (2^(sub - length)); nothing when sub is shorter.
std::optional<std::string> subnetCountText(const IpPrefix &prefix, int sub);
