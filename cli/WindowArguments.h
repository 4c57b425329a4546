// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string_view>

// The arguments that start the window rather than a command: Qt's own options ("-platform
// offscreen", "-style=Fusion", also with two dashes), a plan file to open (a name that ends in
// .json, or an existing file), and "--open-window NAME" (or "--open-window=NAME"), with which a
// desktop launcher's action opens a feature window (plan, summary, ...); the window decides
// what the name means.

// The first argument that is none of these, or nothing when they all are (no arguments at all
// included).
std::optional<std::string_view> firstNonWindowArgument(std::span<const std::string_view> arguments);
