// SPDX-License-Identifier: MIT
#pragma once

#include "core/table/RowLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One interface for every table the program shows, copies, exports and prints in a terminal:
// the subnet lists of both families, a plan's result, the check of a plan and a summary's
// results. A table has named columns and rows numbered from 0; a cell is UTF-8 text. One item
// model (ui/) shows any table, and one writer makes CSV, tab-separated and terminal text of it.
namespace table {

class Table
{
public:
    virtual ~Table() = default;

    // The column names, as the header row shows them ("序号", "子网", …).
    virtual std::span<const std::string_view> columns() const = 0;

    // Rows are numbered 0..lastRow(). A split of a prefix has up to 2^64 rows, one more than a
    // 64-bit count holds, so a table tells its last row's number and whether it has any rows.
    virtual bool isEmpty() const = 0;
    virtual std::uint64_t lastRow() const = 0;

    // Appends the text of one cell (row within 0..lastRow(), column within columns()).
    virtual void appendCell(std::string &out, std::uint64_t row, int column) const = 0;

    // How a view sets a row apart from the others, each kind in a colour of its own.
    enum class RowKind {
        Plain,
        Aside,   // outside what the table counts: greyed (the list's rows the classic count
                 // leaves out)
        Spare,   // left over (a plan's free blocks): quieter than the rows, still readable
        Problem, // wrong, or does not fit: in a warning colour
    };
    virtual RowKind rowKind(std::uint64_t row) const
    {
        (void)row;
        return RowKind::Plain;
    }
    // What a view tells of a row when asked (its tooltip), or nothing: why the row is set
    // apart, or a verdict on it.
    virtual std::string rowNote(std::uint64_t row) const
    {
        (void)row;
        return {};
    }
    // Whether a column holds numbers (a view aligns them to the right).
    virtual bool isNumeric(int column) const
    {
        (void)column;
        return false;
    }

    // The fast path for writers of many rows. A table whose cells are ASCII and never hold a
    // comma, a quote, a tab or a line break (addresses and numbers) says so; a writer then puts
    // its cells down with writeRow(), quotes nothing and pads a terminal column a byte a column.
    virtual bool plainCells() const { return false; }
    // The most bytes writeRow() puts down for one unpadded row, spare bytes it may overwrite
    // included; 0 when the table has no fast path.
    virtual std::size_t maxRowBytes() const { return 0; }
    // Writes the cells of `row` at `out` through layout.write(), which ends each but the last, and
    // returns the end of what it wrote. There is room for maxRowBytes() and whatever padding the
    // layout adds. Writers call it for rows in ascending order, which lets a table keep text from
    // one row to the next: it is not const, and a writer on a thread of its own works on a table of
    // its own (a copy).
    virtual char *writeRow(char *out, std::uint64_t row, const RowLayout &layout)
    {
        (void)row;
        (void)layout;
        return out;
    }

    // The most display columns a cell of `column` takes in a terminal, when the table knows it
    // without reading every row (a split of 2^24 rows does), or 0: a terminal writer then
    // measures the cells.
    virtual std::size_t widestCell(int column) const
    {
        (void)column;
        return 0;
    }

    std::size_t columnCount() const { return columns().size(); }
    std::string cellText(std::uint64_t row, int column) const
    {
        std::string text;
        appendCell(text, row, column);
        return text;
    }
};

} // namespace table
