// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/AddressText.h"
#include "core/address/IpAddress.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// Interface identifiers from MAC addresses (RFC 4291 appendix A): the modified EUI-64 puts
// ff:fe between the two halves of the MAC and inverts the universal/local bit; SLAAC puts it
// behind a /64.

// A MAC address as `00-1A-2B-3C-4D-5E`, `00:1a:2b:3c:4d:5e` or `001a.2b3c.4d5e` (after
// readAddressText's folding of full-width forms), its 48 bits; or why not, in Chinese.
std::variant<std::uint64_t, WrongAddress> readMacAddress(std::string_view utf8);

std::uint64_t modifiedEui64(std::uint64_t mac);
// The interface identifier in four groups: "021a:2bff:fe3c:4d5e".
std::string interfaceIdText(std::uint64_t interfaceId);
// The address the interface gives itself in the /64 `prefix` (a /64 only).
IpAddress slaacAddress(const IpPrefix &prefix, std::uint64_t mac);
