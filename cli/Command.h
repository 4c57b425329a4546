// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string_view>

// One command of the command line: its name, its help and the function that runs it.
//
// A command gets its arguments after its own name and writes to the streams it is given;
// it returns its exit status and throws UsageError for arguments it cannot use.

namespace exit_status {
inline constexpr int Ok = 0;
inline constexpr int UsageError = 1;
inline constexpr int Problems = 2; // a row does not fit or is wrong; the result is still printed
} // namespace exit_status

// A usage error: the message names the argument ("--growth “abc” 不是 0..1000 的整数").
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using CommandArguments = std::span<const std::string_view>;

struct Command {
    std::string_view name;
    std::string_view synopsis;    // "plan PARENT ROW... [--gateway] ..."
    std::string_view description; // a line or two, Chinese
    std::string_view examples;    // command lines, one a line, without the program's name
    int (*run)(CommandArguments arguments, std::ostream &out, std::ostream &err);
};
