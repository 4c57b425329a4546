// SPDX-License-Identifier: MIT
#pragma once

#include "core/summary/Block.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// Wildcard masks (反掩码) as ACLs and OSPF `network` statements take them: a one-bit is a bit
// that may be anything. A prefix's wildcard is its mask inverted (/26 → 0.0.0.63); an ACL may
// use any wildcard, contiguous or not.
namespace summary {

std::uint32_t wildcardOf(int prefix); // prefix 0..32

enum class AclForm {
    HuaweiH3c, // rule permit source 192.168.1.0 0.0.0.255, rule permit ipv6 source 2001:db8::/32
    Cisco,     // permit 192.168.1.0 0.0.0.255, permit host 10.0.0.5, permit ipv6 2001:db8::/32 any
};

// One ACL line for a prefix, without a line end. IPv6 ACLs take prefixes, not wildcards, and
// a /128 keeps its length: no "host".
std::string aclLine(const IpPrefix &prefix, AclForm form);

// What an address with a wildcard matches. The matched addresses fall into rangeCount()
// ranges of equal size, each computed from its index, so a wildcard with many ranges costs
// nothing until asked (10.0.0.0 0.0.0.191: 128 addresses, 10.0.0.0-10.0.0.63 and
// 10.0.0.128-10.0.0.191).
class WildcardMatch
{
public:
    WildcardMatch() = default;
    WildcardMatch(std::uint32_t address, std::uint32_t wildcard);

    std::uint32_t wildcard() const { return m_wildcard; }
    std::uint64_t count() const;                                    // 2^(one bits)
    std::uint32_t lowest() const { return m_lowest; }               // wildcard bits 0
    std::uint32_t highest() const { return m_lowest | m_wildcard; } // wildcard bits 1
    bool matches(std::uint32_t address) const { return (address & ~m_wildcard) == m_lowest; }

    // The matched addresses as maximal ranges in address order.
    std::uint64_t rangeCount() const;
    AddressRange range(std::uint64_t index) const; // index < rangeCount()

    bool operator==(const WildcardMatch &) const = default;

private:
    std::uint32_t m_lowest = 0;
    std::uint32_t m_wildcard = 0;
};

// "10.0.0.0 0.0.0.191" (or with "/" or "," between), full-width forms read as the paste reads
// them: the match, or why the text is not an address with a wildcard (Chinese).
std::variant<WildcardMatch, std::string> readWildcard(std::string_view text);

} // namespace summary
