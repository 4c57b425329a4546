// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/IpAddress.h"
#include "core/table/Table.h"

#include <string>

// A prefix split at a longer length as a table of up to 2^64 rows: 序号 (from 0), 子网, 第一个地址
// and 最后一个地址, and with `withCount` 地址数 (the exact decimal, the same in every row). Nothing
// is kept per row: a row is computed from its number. `length` must lie within
// parent.length() and the address width, or std::invalid_argument. A split of more than 64 bits
// is cut at its first 2^64 rows, which no file or terminal ever takes whole.
class SplitTable final : public table::Table
{
public:
    SplitTable(const IpPrefix &parent, int length, bool withCount);

    const IpPrefix &parent() const { return m_parent; }
    int length() const { return m_length; }
    IpPrefix subnet(std::uint64_t row) const;

    std::span<const std::string_view> columns() const override;
    bool isEmpty() const override { return false; }
    std::uint64_t lastRow() const override { return m_lastRow; }
    void appendCell(std::string &out, std::uint64_t row, int column) const override;
    bool isNumeric(int column) const override;

    bool plainCells() const override { return true; }
    std::size_t maxRowBytes() const override { return MaxRowBytes; }
    char *writeRow(char *out, std::uint64_t row, const table::RowLayout &layout) override;
    // The last subnet's cells are the widest: its groups are the highest of the split.
    std::size_t widestCell(int column) const override;

    // 20 digits of 序号, a subnet of 43 bytes, two addresses of 39, 39 digits and separators.
    static constexpr std::size_t MaxRowBytes = 192;

private:
    IpPrefix m_parent;
    int m_length;
    bool m_withCount;
    std::uint64_t m_lastRow;
    std::string m_count; // 2^(width - length)
};
