// SPDX-License-Identifier: MIT
#pragma once

#include "core/summary/PrefixList.h"
#include "core/table/Table.h"

#include <array>

// A list of a summary's results (the exact merge, a summary's routes, what it absorbs) as a
// table: a row a prefix, the IPv4 ones first, with its family and its exact address count.
// It holds a view of the lists, which must outlive it.
namespace summary {

class PrefixTable : public table::Table
{
public:
    explicit PrefixTable(PrefixView prefixes) : m_prefixes(prefixes) {}

    std::span<const std::string_view> columns() const override { return Columns; }
    bool isEmpty() const override { return size() == 0; }
    std::uint64_t lastRow() const override { return size() - 1; }
    void appendCell(std::string &out, std::uint64_t row, int column) const override;
    bool plainCells() const override { return true; }

    // The column of the prefixes ("10.1.192.0/22"), and the prefix of a row.
    static constexpr int PrefixColumn = 1;
    IpPrefix prefix(std::uint64_t row) const;

private:
    static constexpr std::array<std::string_view, 3> Columns{"地址族", "网段", "地址数"};

    std::uint64_t size() const { return m_prefixes.size(); }

    PrefixView m_prefixes;
};

} // namespace summary
