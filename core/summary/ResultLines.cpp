// SPDX-License-Identifier: MIT
#include "core/summary/ResultLines.h"

#include <array>
#include <string>

namespace summary {

namespace {

// Builds each row's text on demand from the views the tables hold: an ACL row from the prefix at
// the same index, a wrong-entry row from that entry's line number, text and reason. Cells are
// appended, so what the caller's string already holds stays.
constexpr std::array<std::string_view, 1> AclColumns{"ACL"};
constexpr std::array<std::string_view, 1> WrongColumns{"有误的条目"};

} // namespace

std::span<const std::string_view> AclTable::columns() const
{
    return AclColumns;
}

void AclTable::appendCell(std::string &out, std::uint64_t row, int) const
{
    out += aclLine(m_prefixes.prefix(row), m_form);
}

std::span<const std::string_view> WrongEntryTable::columns() const
{
    return WrongColumns;
}

void WrongEntryTable::appendCell(std::string &out, std::uint64_t row, int) const
{
    // The row must not pass lastRow(); an empty table has no valid row, so isEmpty() comes first.
    const WrongEntry &entry = m_entries[static_cast<std::size_t>(row)];
    out += "第 ";
    out += std::to_string(entry.line);
    out += " 行 ";
    out += entry.text;
    out += "：";
    out += entry.reason;
}

} // namespace summary
