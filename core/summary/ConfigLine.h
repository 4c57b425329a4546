// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/IpAddress.h"

#include <cstdint>
#include <string>
#include <string_view>

// Lines of router configurations that name networks, read by their address part: ACL permit
// and deny lines of both forms this program writes and of the access-list and rule commands,
// and prefix lists. The entry reader reads a line as one of these when its first word is
// permit, deny, rule, access-list, ip or acl, in any case:
//
//     permit 10.0.0.0 0.0.0.255    permit host 10.0.0.5    permit any    permit 10.0.0.5
//     access-list 10 permit 10.0.0.0 0.0.0.255
//     rule 5 permit source 10.0.0.0 0.0.0.255    rule permit source 10.0.0.5 0
//     ip prefix-list NAME [seq N] permit 10.0.0.0/8 [ge X] [le Y]
//     rule [N] permit ipv6 source 2001:db8::/32    (also "any", or an address for a /128)
//     permit ipv6 2001:db8::/32 any                (also "host A"; the destination only "any")
//
// After an ACL's address stands a wildcard, as the router reads it: 255.255.255.0 there is a
// non-contiguous wildcard, never the mask of a /24. Only standard ACL lines are read (an
// extended line's protocol word is refused); "log" or "logging" may end them.
namespace summary {

struct ConfigLine {
    enum class Kind {
        Header, // no network: a remark, a description, "ip access-list standard X", "acl 2000"
        Permit,
        Deny,
        Wrong,
    };
    Kind kind = Kind::Header;
    IpAddress address = IpAddress::v4(0); // Permit: address/prefix as written, host bits and all
    int prefix = 32;
    std::string note; // Wrong: why; Permit: what was ignored ("ge 16 le 24"), or empty
};

// Whether `line` (without its line end) is a configuration line: its first word.
bool isConfigLine(std::string_view line);

// `line`, as the entry reader folds it (full-width forms in ASCII), without a comment.
ConfigLine readConfigLine(std::string_view line);

} // namespace summary
