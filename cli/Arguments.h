// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Command.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

// A command's arguments split into positional ones and the options it knows: flags
// ("--csv") and options with a value ("--growth 20" or "--growth=20"). "--" ends the options.
// An unknown option, a flag given a value or an option missing its value is a UsageError
// naming it. A single "-" followed by anything ("-5") is positional: a row can be negative.
struct ParsedArguments {
    std::vector<std::string_view> positional;
    std::set<std::string_view> flags;
    std::map<std::string_view, std::string_view> values;

    bool has(std::string_view flag) const { return flags.count(flag) > 0; }
    std::optional<std::string_view> value(std::string_view option) const;
};

ParsedArguments parseArguments(CommandArguments arguments,
                               std::initializer_list<std::string_view> flags,
                               std::initializer_list<std::string_view> valued);

// “text”, for naming an argument in a message: control characters escaped, cut after 60
// characters (shownText).
std::string quotedArgument(std::string_view text);
