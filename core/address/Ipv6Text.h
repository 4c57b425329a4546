// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/AddressText.h"
#include "core/address/IpAddress.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// IPv6 addresses as users write them, and as this program writes them.
//
// readIpv6Text reads the text as readAddressText folds it first (full-width forms, "。",
// the spaces of Chinese text, trimmed), then accepts any text RFC 4291 allows: one to four
// hexadecimal digits a group in either case, "::" once anywhere for one or more zero
// groups, a dotted IPv4 address in place of the last two groups, then an optional zone
// ("%eth0", kept aside as written) and an optional "/prefix" of 0..128. Anything else is
// refused with a reason in Chinese that names the part that is wrong: "第 3 组 12345 超过 4
// 位十六进制", "“::” 只能出现一次", "前缀长度 129 超出 0..128".

struct Ipv6Text {
    IpAddress address;
    std::optional<int> prefix; // 0..128, when one was given
    std::string zone;          // what followed "%", empty when none

    bool operator==(const Ipv6Text &) const = default;
};

using Ipv6Reading = std::variant<Ipv6Text, WrongAddress>;

Ipv6Reading readIpv6Text(std::string_view utf8);

// The plain ASCII text of an address, hexadecimal groups and "::" only (no IPv4 tail, zone,
// prefix or white space), read in one pass without a word of why: the fast path of long lists.
// Where it gives nothing, readIpv6Text reads the text and says what is wrong.
std::optional<IpAddress> parsePlainIpv6(std::string_view text);

// RFC 5952: lower case, no leading zeros, the longest run of two or more zero groups (the
// first of equal runs) as "::", and an IPv4-mapped address with its IPv4 address in dotted
// decimal ("::ffff:192.0.2.1"). An IPv4 address is written in dotted decimal.
std::string canonicalText(IpAddress address);
// All eight groups of four digits: "2001:0db8:0000:0000:0000:0000:0000:0001".
std::string fullText(IpAddress address);
// The canonical network and its length: "2001:db8::/32".
std::string prefixText(const IpPrefix &prefix);
