// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Command.h"

#include <iosfwd>

// `acl [--huawei|--cisco] [ENTRY...]`: an ACL line for each block of the exact merge of the
// entries (the arguments, or standard input when there are none), "rule permit source
// 192.168.1.0 0.0.0.255" for Huawei/H3C (the default) or "permit 192.168.1.0 0.0.0.255" and
// "permit host 10.0.0.5" for Cisco. Exit statuses as for summarize.
Command aclCommand();

// The command reading `in` where the program reads standard input.
int runAcl(CommandArguments arguments, std::istream &in, std::ostream &out, std::ostream &err);
