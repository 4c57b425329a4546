// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/IpAddress.h"

#include <cstdint>
#include <optional>
#include <string>

// What kind of IPv6 address an address is, by the most specific of the special blocks that
// holds it (RFC 6890's registry and the blocks users meet), with what the block carries: the
// IPv4 address inside an IPv4-mapped, NAT64 or 6to4 address, a ULA's global ID, a multicast
// address's flags and scope.

enum class Ipv6Kind {
    Unspecified,   // ::/128
    Loopback,      // ::1/128
    Ipv4Mapped,    // ::ffff:0:0/96
    Nat64,         // 64:ff9b::/96
    SixToFour,     // 2002::/16
    Teredo,        // 2001::/32
    Documentation, // 2001:db8::/32, 3fff::/20
    UniqueLocal,   // fc00::/7
    LinkLocal,     // fe80::/10
    Multicast,     // ff00::/8
    GlobalUnicast, // 2000::/3
    Reserved,      // the rest
};

struct Ipv6Type {
    Ipv6Kind kind = Ipv6Kind::Reserved;
    std::string block;                     // the block that decided the kind: "2001:db8::/32"
    std::optional<std::uint32_t> ipv4;     // mapped, NAT64, 6to4
    std::optional<std::uint64_t> globalId; // the 40 bits after fd (fd00::/8 only)
    int multicastFlags = 0;                // the 4 bits 0RPT after ff
    int multicastScope = 0;                // the 4 bits after the flags

    bool operator==(const Ipv6Type &) const = default;
};

Ipv6Type classifyIpv6(IpAddress address);

// "组播地址 (ff00::/8)，标志 0 永久分配": the kind, its block and what it carries.
std::string ipv6TypeText(const Ipv6Type &type);
// The address's scope: a multicast address's own ("链路本地范围" for ff02::), 链路本地范围
// for link-local, 本机 for loopback, 无 for the unspecified address, otherwise 全局范围.
std::string ipv6ScopeText(const Ipv6Type &type);
