// SPDX-License-Identifier: MIT
#include "core/address/IpAddress.h"

#include <algorithm>

// Picks groups and bits out of the two 64-bit halves, steps from one network to the next, and
// writes exact powers of two as decimal text. The count functions turn a difference of prefix
// lengths into an exponent, let powerOfTwoText produce the digits and pass them through
// withThousands. No state is shared, and indexes and lengths are not range-checked here, so
// callers must keep them in range.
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

IpAddress nextNetwork(IpAddress network, int length)
{
    const int step = network.width() - length; // the bit, from the low end, that is added to
    if (step >= 128)
        return network; // ::/0 is the whole space: its next one is itself
    // Shifting a 64-bit value by 64 or more is undefined, so large steps go to the high half: a
    // /48 has step 80 and adds 2^16 there.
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

bool IpPrefix::contains(IpAddress address) const
{
    return address.family == family() && withHostBitsCleared(address, m_length) == network();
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
        // A leftover carry becomes a new top digit: doubling "8" leaves 6 and appends 1, reversed
        // below to "16".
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
