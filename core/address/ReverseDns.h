// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/IpAddress.h"

#include <string>
#include <vector>

// Reverse DNS names: ip6.arpa, one hexadecimal digit (4 bits) a label, lowest first; for
// IPv4, in-addr.arpa, one octet a label.

// The address's own name: "1.0.0.0…8.b.d.0.1.0.0.2.ip6.arpa".
std::string reverseName(IpAddress address);
// The zones that together hold exactly the prefix: one zone on a label boundary
// ("8.b.d.0.1.0.0.2.ip6.arpa" for 2001:db8::/32), otherwise the zones of the next longer
// boundary that cover it, 2 to 8 of them for IPv6 (a /30 gives the four zones of its /32s).
std::vector<std::string> reverseZones(const IpPrefix &prefix);
