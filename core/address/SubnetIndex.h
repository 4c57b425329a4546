// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/IpAddress.h"

#include <cstdint>
#include <optional>
#include <string>

// A prefix split at a longer length, numbered from 0 in address order with 64-bit numbers:
// a split of at most 64 more bits (2^64 subnets) has every subnet numbered. `length` must lie
// within parent.length()..parent.length() + 64 and the address width.

// The number of the last subnet: 2^(length - parent.length()) - 1.
std::uint64_t lastSubnetIndex(const IpPrefix &parent, int length);
// The subnet numbered `index` (at most lastSubnetIndex()); of a split of more than 64 bits, one of
// its first 2^64 subnets.
IpPrefix nthSubnet(const IpPrefix &parent, int length, std::uint64_t index);
// The number of the subnet that holds `address`, or nothing when the parent does not hold it.
std::optional<std::uint64_t> subnetIndexOf(const IpPrefix &parent, int length, IpAddress address);
// A subnet number in decimal ("18446744073709551615"), or nothing when the text is anything
// else or exceeds 2^64 - 1.
std::optional<std::uint64_t> readSubnetIndex(const std::string &text);
