// SPDX-License-Identifier: MIT
#pragma once

#include "core/plan/Plan.h"

#include <string>
#include <string_view>
#include <vector>

// Rows of a plan copied from a spreadsheet or typed as text, split into their cells.
//
// Each non-blank line is one row: `name<TAB>hosts`, `name,hosts` (also with the full-width
// "，" a Chinese input method types) or `hosts` alone. A third cell, when there is one, is the
// user's own subnet for the row. Cells are trimmed; a cell in double quotes, as spreadsheets
// write one that holds a separator, loses its quotes and keeps what is inside ("" is one
// quote). The second cell is kept as text: whether it is a number of hosts, a network in use
// or a mistake is for the plan to say on that row. A first line whose second cell is a column
// name ("主机数", "hosts" …) is a header and is left out.
std::vector<PlanRow> readPastedRows(std::string_view utf8);
