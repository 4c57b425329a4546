// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// tolvane-subnet acl [--huawei|--cisco] [ENTRY...]
//
// Prints an ACL line for each block of the exact merge of the entries (the arguments, or
// standard input when there are none): "rule permit source 192.168.1.0 0.0.0.255" (Huawei/H3C,
// the default) or "permit 192.168.1.0 0.0.0.255" and "permit host 10.0.0.5" (Cisco). Exit
// statuses as for summarize.
extern const char *const AclUsage;

int runAcl(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
           std::ostream &err);
