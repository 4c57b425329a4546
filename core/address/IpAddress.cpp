// SPDX-License-Identifier: MIT
#include "core/address/IpAddress.h"

#include <algorithm>

namespace {

// The bits of a 64-bit half that lie in the first `length` bits of the whole, where the half
// starts at bit `offset` of the whole.
std::uint64_t halfMask(int length, int offset)
{
    const int inHalf = std::clamp(length - offset, 0, 64);
    if (inHalf == 0)
        return 0;
    return ~std::uint64_t{0} << (64 - inHalf);
}

// The network bits of an address of `family` as (high, low) masks.
struct Mask {
    std::uint64_t high;
    std::uint64_t low;
};

Mask networkMask(Family family, int length)
{
    if (family == Family::V4)
        return {0, halfMask(length, 0) >> 32};
    return {halfMask(length, 0), halfMask(length, 64)};
}

// The bits an address of `family` can have at all.
Mask valueMask(Family family)
{
    return networkMask(family, widthOf(family));
}

} // namespace

std::uint16_t IpAddress::group(int index) const
{
    const std::uint64_t half = index < 4 ? high : low;
    return static_cast<std::uint16_t>(half >> (16 * (3 - index % 4)));
}

bool IpAddress::bit(int index) const
{
    if (family == Family::V4)
        return (low >> (31 - index) & 1U) != 0;
    const std::uint64_t half = index < 64 ? high : low;
    return (half >> (63 - index % 64) & 1U) != 0;
}

IpAddress withHostBitsCleared(IpAddress address, int length)
{
    const Mask mask = networkMask(address.family, length);
    address.high &= mask.high;
    address.low &= mask.low;
    return address;
}

IpAddress withHostBitsSet(IpAddress address, int length)
{
    const Mask mask = networkMask(address.family, length);
    const Mask all = valueMask(address.family);
    address.high |= all.high & ~mask.high;
    address.low |= all.low & ~mask.low;
    return address;
}

IpAddress nextNetwork(IpAddress network, int length)
{
    const int step = network.width() - length; // the bit, from the low end, that is added to
    if (step >= 128)
        return network; // ::/0 is the whole space: its next one is itself
    if (step >= 64) {
        network.high += std::uint64_t{1} << (step - 64);
    } else {
        const std::uint64_t before = network.low;
        network.low += std::uint64_t{1} << step;
        if (network.low < before)
            ++network.high; // carried
    }
    if (network.family == Family::V4) {
        network.low &= 0xFFFF'FFFF;
        network.high = 0;
    }
    return network;
}

IpPrefix::IpPrefix(IpAddress address, int length)
    : m_network(withHostBitsCleared(address, length)), m_length(length)
{}

bool IpPrefix::contains(IpAddress address) const
{
    return address.family == family() && withHostBitsCleared(address, m_length) == m_network;
}

std::string powerOfTwoText(int exponent)
{
    // Least significant digit first while doubling: 2^128 has 39 digits.
    std::string digits = "1";
    for (int k = 0; k < exponent; ++k) {
        int carry = 0;
        for (char &digit : digits) {
            const int doubled = (digit - '0') * 2 + carry;
            digit = static_cast<char>('0' + doubled % 10);
            carry = doubled / 10;
        }
        if (carry != 0)
            digits += static_cast<char>('0' + carry);
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string withThousands(const std::string &digits)
{
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k != 0 && (digits.size() - k) % 3 == 0)
            text += ',';
        text += digits[k];
    }
    return text;
}

std::string addressCountText(const IpPrefix &prefix)
{
    return withThousands(powerOfTwoText(widthOf(prefix.family()) - prefix.length()));
}

std::optional<std::string> subnetCountText(const IpPrefix &prefix, int sub)
{
    if (sub < prefix.length())
        return std::nullopt;
    return withThousands(powerOfTwoText(sub - prefix.length()));
}
