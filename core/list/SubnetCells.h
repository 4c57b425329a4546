// SPDX-License-Identifier: MIT
#pragma once

#include "core/list/SubnetList.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The columns of the subnet list and the text of each cell, as the list shows, copies and
// exports them: "5", "192.168.1.128/26", "192.168.1.129", ..., "62".

namespace subnet_columns {
enum Column { Index, Subnet, First, Last, Broadcast, Hosts, Count };
extern const std::array<std::string_view, Count> Names;
} // namespace subnet_columns

// The most bytes writeSubnetCell puts down, spare bytes it may overwrite included.
inline constexpr std::size_t CellRoom = 40;

// Writes one cell at `out` (room for CellRoom bytes) and returns the end of its text.
char *writeSubnetCell(char *out, const SubnetRow &row, int prefix, int column);
void appendCell(std::string &out, const SubnetRow &row, int prefix, int column);
std::string subnetCellText(const SubnetRow &row, int prefix, int column);
