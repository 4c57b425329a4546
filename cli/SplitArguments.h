// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/IpAddress.h"

#include <string_view>

// The arguments of `split`: an IPv6 NETWORK ("2001:db8::/48", any text the IPv6 reader takes,
// host bits clear) and a PREFIX of either family (digits, with or without "/": 1..32 for IPv4,
// 0..128 for IPv6, not shorter than the network's). A wrong one is a UsageError that names it.
IpPrefix readIpv6Network(std::string_view text);
int readSplitLength(std::string_view text, const IpPrefix &network);
