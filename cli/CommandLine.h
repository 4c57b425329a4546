// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

// The program's commands, decided from argv before any window exists: when the first argument
// names a command (or asks for help), it runs without a display and gives its exit status;
// otherwise nothing, and the program starts the window as it always did, with Qt's own options
// ("-platform") and a plan file to open left to it.
std::optional<int> runCommandLine(int argc, char **argv);

// The same on arguments after the program's name, writing to the given streams.
std::optional<int> runCommandLine(std::span<const std::string_view> arguments, std::ostream &out,
                                  std::ostream &err);
