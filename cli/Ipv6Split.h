// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string_view>

// `split` for an IPv6 NETWORK ("2001:db8::/48"): every subnet at PREFIX (0..128, not shorter
// than the network's) in address order, rows 序号, 子网, 第一个地址, 最后一个地址 and 地址数 (the
// exact decimal), streamed in chunks so that memory stays the same at any count. A wrong
// NETWORK or PREFIX is a UsageError that names it.
int splitIpv6(std::string_view networkArgument, std::string_view prefixArgument, bool csv,
              std::ostream &out);
