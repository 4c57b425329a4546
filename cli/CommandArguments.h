// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The options and entries of a summary command. An argument that starts with "-" and a letter
// or another "-" is an option, up to "--"; everything else is an entry ("-10.0.0.1" included,
// which the entry reader then refuses with its reason).
struct CommandArguments {
    std::vector<std::string> options; // as written, values joined to theirs ("--max=4")
    std::vector<std::string> entries;
};

// `valued` names the options that take the next argument as their value ("--max 4" becomes
// "--max=4"); such an option last of all stays alone.
CommandArguments splitArguments(const std::vector<std::string> &arguments,
                                const std::vector<std::string> &valued = {});

// A usage error: one line naming the argument, then the command's usage. Returns 1.
int usageError(const std::string &command, const std::string &message, const char *usage,
               std::ostream &err);
