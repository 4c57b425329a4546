// SPDX-License-Identifier: MIT
#pragma once

#include "core/plan/Plan.h"

#include <cstdint>
#include <optional>

// How large a block a request gets.
//
// N grows first by the growth percentage, rounded up (ceil(N * (100 + g) / 100) in integers).
// IPv4: N hosts, then one more for the gateway. The block is the smallest 2^h with at least
// that many usable addresses: 2^h - 2 for h >= 2 (a /30 has 2), and with the /31 option 1 or 2
// get a /31, whose two addresses are both usable.
// IPv6: N subnets of /64, the smallest block that holds N /64s (N = 1 is a /64); "/LEN" is
// that length. With the nibble option the length is rounded down to a multiple of 4.

// N grown by the growth percentage, rounded up; none past 2^64 - 1.
std::optional<std::uint64_t> grownCount(std::uint64_t count, int growthPercent);
// Usable addresses the IPv4 request needs, after growth and gateway.
std::uint64_t neededAddresses(std::uint64_t hosts, const PlanOptions &options);
// The prefix of the block for that many usable addresses; none when no IPv4 block holds them.
std::optional<int> blockPrefixFor(std::uint64_t needed, const PlanOptions &options);
// Usable addresses of a block: 2^h - 2, both of a /31, the one of a /32.
std::uint64_t usableAddresses(int prefix);
// Usable addresses of a block as a subnet for hosts under the options: a /31 only with the /31
// option, a /32 never.
std::uint64_t usableForHosts(int prefix, const PlanOptions &options);

// The length of the smallest IPv6 block holding `subnets` /64s (1..MaxSubnets).
int lengthForSubnets(std::uint64_t subnets);
// A requested IPv6 length as placed: rounded down to a multiple of 4 with the nibble option.
int placedLength(int length, const PlanOptions &options);
