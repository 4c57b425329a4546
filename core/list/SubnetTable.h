// SPDX-License-Identifier: MIT
#pragma once

#include "core/list/SubnetList.h"
#include "core/table/Table.h"

#include <array>
#include <cstddef>
#include <string>

// The subnet list as a table: the columns 序号, 子网, 第一个可用地址, 最后一个可用地址, 广播地址
// and 可用主机数, the rows the classic count leaves out set aside with a note, and a fast row
// writer for the export and `split`. No cell ever needs quoting: numbers, dotted addresses and "/".
class SubnetTable final : public table::Table
{
public:
    // The list is a copy: the window may change meanwhile.
    explicit SubnetTable(const SubnetList &list) : m_list(list) {}

    const SubnetList &list() const { return m_list; }

    std::span<const std::string_view> columns() const override;
    bool isEmpty() const override { return m_list.rowCount() == 0; }
    std::uint64_t lastRow() const override { return m_list.rowCount() - 1; }
    void appendCell(std::string &out, std::uint64_t row, int column) const override;
    RowKind rowKind(std::uint64_t row) const override;
    std::string rowNote(std::uint64_t row) const override;
    bool isNumeric(int column) const override;

    bool plainCells() const override { return true; }
    std::size_t maxRowBytes() const override { return MaxRowBytes; }
    char *writeRow(char *out, std::uint64_t row, const table::RowLayout &layout) override;
    // The last row has the widest cells: each of its octets is the highest in the block.
    std::size_t widestCell(int column) const override;

    // The most a row takes, spare bytes included.
    static constexpr std::size_t MaxRowBytes = 128;

private:
    char *putDotted(char *out, std::uint32_t address);
    char *putIndex(char *out, std::uint32_t index);
    static char *putKept(char *out, const std::array<char, 24> &text, std::size_t length);

    const SubnetList m_list;

    // Rows are written one after the other: the text of an address's first three octets is
    // kept from one address to the next, and the addresses of a row and of neighbouring rows
    // nearly always share them.
    std::uint32_t m_key = ~std::uint32_t{0}; // address >> 8 of the kept text; never this
    std::array<char, 16> m_text{};           // "a.b.c."
    std::size_t m_length = 0;
    // The index counts up by one from row to row: its digits are incremented in place.
    std::uint32_t m_index = ~std::uint32_t{0};
    std::array<char, 24> m_indexText{};
    std::size_t m_indexLength = 0;
    // "/prefix" and the host count are the same in every row of a list; written at the first.
    std::array<char, 24> m_prefixText{}, m_hostsText{};
    std::size_t m_prefixLength = 0, m_hostsLength = 0;
};
