// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/Ipv6Text.h"

#include <array>
#include <string>
#include <string_view>

// Everything the IPv6 window shows of an address and prefix length, as text: one value for
// each of its labelled fields, in the order it shows and copies them.

enum class Ipv6Field {
    Canonical,
    Full,
    Zone,
    Network,
    First,
    Last,
    Addresses,
    Slash64s,
    Type,
    Scope,
    ReverseName,
    ReverseZones,
    Binary,
    InterfaceId,
    Slaac,
};
inline constexpr int Ipv6FieldCount = static_cast<int>(Ipv6Field::Slaac) + 1;

// The field's label: "规范形式", "网络", "地址数" …
const char *ipv6FieldLabel(Ipv6Field field);

using Ipv6Report = std::array<std::string, Ipv6FieldCount>;

// The fields of `address` (its zone shown as read) at prefix length `prefix` (0..128), with
// the interface identifier and SLAAC address of the MAC address in `macText`: both empty
// when it is empty, the reason in the identifier's field when it is not a MAC address, and a
// note instead of the SLAAC address when the prefix is no /64. The binary field holds the
// 128 bits in 8 groups, a "|" at the prefix boundary and a line break after the fourth group.
Ipv6Report ipv6Report(const Ipv6Text &address, int prefix, std::string_view macText);

const Ipv6Report::value_type &field(const Ipv6Report &report, Ipv6Field which);
