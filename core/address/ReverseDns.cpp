// SPDX-License-Identifier: MIT
#include "core/address/ReverseDns.h"

#include "core/address/HexDigits.h"

namespace {

// The labels of the first `labels` labels of the address, lowest first, and the zone's root.
std::string reversed(IpAddress address, int labels)
{
    std::string text;
    if (address.family == Family::V4) {
        for (int k = labels - 1; k >= 0; --k)
            text += std::to_string(address.v4Value() >> (24 - 8 * k) & 0xFFU) + '.';
        return text + "in-addr.arpa";
    }
    for (int k = labels - 1; k >= 0; --k) {
        const std::uint64_t half = k < 16 ? address.high : address.low;
        appendHex(text, half >> (60 - 4 * (k % 16)), 1);
        text += '.';
    }
    return text + "ip6.arpa";
}

int labelBits(Family family)
{
    return family == Family::V4 ? 8 : 4;
}

} // namespace

std::string reverseName(IpAddress address)
{
    return reversed(address, address.width() / labelBits(address.family));
}

std::vector<std::string> reverseZones(const IpPrefix &prefix)
{
    const int bits = labelBits(prefix.family());
    const int labels = (prefix.length() + bits - 1) / bits;
    const int boundary = labels * bits;
    const std::uint64_t count = std::uint64_t{1} << (boundary - prefix.length());
    std::vector<std::string> zones;
    zones.reserve(count);
    for (std::uint64_t k = 0; k < count; ++k) {
        // The k-th /boundary inside the prefix: k in the bits just above the boundary.
        IpAddress zone = prefix.network();
        // No shift reaches 128 bits up, where only the one zone of ::/0 lies, with k = 0.
        const int shift = zone.width() - boundary;
        if (shift >= 64 && shift < 128)
            zone.high |= k << (shift - 64);
        else if (shift < 64)
            zone.low |= k << shift;
        zones.push_back(reversed(zone, labels));
    }
    return zones;
}
