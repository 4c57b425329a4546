// SPDX-License-Identifier: MIT
#include "core/address/SubnetIndex.h"

#include <cassert>

namespace {

// Numbers the subnets of a split and finds them again, treating an address as one 128-bit integer.
// Subnet k starts k << hostBits above the parent's network, so nthSubnet adds that offset and
// subnetIndexOf subtracts the network and shifts back.
__extension__ using Bits = unsigned __int128; // the whole address, for the arithmetic below

Bits bitsOf(IpAddress address)
{
    return (Bits{address.high} << 64) | address.low;
}

IpAddress addressOf(Bits bits, Family family)
{
    return {static_cast<std::uint64_t>(bits >> 64), static_cast<std::uint64_t>(bits), family};
}

} // namespace

std::uint64_t lastSubnetIndex(const IpPrefix &parent, int length)
{
    const int extra = length - parent.length();
    assert(extra >= 0 && extra <= 64 && length <= widthOf(parent.family()));
    // Shifting by 64 is undefined: 2^64 - 1 is all ones.
    return extra == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << extra) - 1;
}

IpPrefix nthSubnet(const IpPrefix &parent, int length, std::uint64_t index)
{
    // The width test comes first because lastSubnetIndex asserts on a split of more than 64 bits,
    // where every 64-bit index is valid.
    assert(length - parent.length() > 64 || index <= lastSubnetIndex(parent, length));
    const int hostBits = widthOf(parent.family()) - length;
    // A /0 split at /0 has only subnet 0, and a shift by 128 is undefined.
    const Bits offset = hostBits >= 128 ? 0 : Bits{index} << hostBits;
    return {addressOf(bitsOf(parent.network()) + offset, parent.family()), length};
}

std::optional<std::uint64_t> subnetIndexOf(const IpPrefix &parent, int length, IpAddress address)
{
    if (!parent.contains(address))
        return std::nullopt;
    const int hostBits = widthOf(parent.family()) - length;
    if (hostBits >= 128)
        return 0;
    return static_cast<std::uint64_t>((bitsOf(address) - bitsOf(parent.network())) >> hostBits);
}

std::optional<std::uint64_t> readSubnetIndex(const std::string &text)
{
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    std::uint64_t value = 0;
    constexpr std::uint64_t Largest = ~std::uint64_t{0};
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so value never wraps: after 1844674407370955161 a 5 still
        // fits, a 6 is refused.
        if (value > (Largest - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}
