// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

// The program's commands, decided from argv before any window exists: when the first argument
// names a command (or asks for help or the version), it runs without a display and gives its
// exit status. Arguments that are all the window's (none, Qt's own options such as "-platform",
// a plan file, "--open-window NAME": see WindowArguments.h) give nothing, and the program starts
// the window. Anything else is a usage error (status 1) that names the first unknown word and
// the nearest command ("splt": split).
std::optional<int> runCommandLine(int argc, char **argv);

// The same on arguments after the program's name, writing to the given streams.
std::optional<int> runCommandLine(std::span<const std::string_view> arguments, std::ostream &out,
                                  std::ostream &err);
