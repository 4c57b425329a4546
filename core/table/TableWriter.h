// SPDX-License-Identifier: MIT
#pragma once

#include "core/table/Table.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The one writer of tables: CSV records (RFC 4180, CRLF) for files and commands, tab-separated
// lines for the clipboard, and a terminal table whose columns are padded by display width.
// Tables with plain cells go down through their writeRow() fast path, a row at a time straight
// into the output buffer, padded as they are written; the others cell by cell, quoted where CSV
// needs it.
namespace table {

enum class Style { Csv, Tsv, Terminal };

// The UTF-8 byte-order mark that spreadsheet programs on Chinese systems need to read a file as
// UTF-8; the program's exported files start with it, its commands' output does not.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// A field of a CSV record: quoted (with inner quotes doubled) when it holds a comma, a quote or
// a line break.
void appendCsvField(std::string &out, std::string_view field);

// Text gathered for one write: a buffer that grows, and that a row can be written into in
// place (reserve, write, setEnd).
class TextChunk
{
public:
    TextChunk() = default;
    TextChunk(TextChunk &&other) noexcept { *this = std::move(other); }
    // The moved-from chunk is empty, with no room.
    TextChunk &operator=(TextChunk &&other) noexcept
    {
        m_data = std::move(other.m_data);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        return *this;
    }

    // Room for `bytes` more at the end; returns where they start.
    char *reserve(std::size_t bytes);
    // Ends the text at `end` (within what reserve() gave).
    void setEnd(const char *end) { m_size = static_cast<std::size_t>(end - m_data.get()); }
    void append(std::string_view text);

    const char *data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    std::string_view text() const { return {m_data.get(), m_size}; }
    void clear() { m_size = 0; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Writes the header and rows of one table in one style. It holds on to the table: rows are
// asked for in ascending order through writeRow(), which may keep text from row to row.
class TableWriter
{
public:
    // A terminal table measures its columns here: from widestCell() where the table knows it,
    // otherwise over every row (tables of that kind are small).
    TableWriter(Table &table, Style style);

    void appendHeader(TextChunk &out) const;
    // Rows first..last, ascending.
    void appendRows(TextChunk &out, std::uint64_t first, std::uint64_t last);
    // The most bytes a row takes, when the table has a fast path; 0 when it cannot tell.
    std::size_t maxRowBytes() const;
    // How many rows to ask appendRows() for at a time: about 64 KiB of a fast table's rows, one
    // row of another (whose rows may each be long).
    std::size_t rowsPerBatch() const;

private:
    void appendCells(TextChunk &out, std::uint64_t row);
    void appendTerminalLine(TextChunk &out, const std::vector<std::string_view> &cells) const;

    Table &m_table;
    const Style m_style;
    const bool m_fast;
    std::vector<std::size_t> m_widths; // terminal columns
    std::size_t m_rowBytes = 0;        // maxRowBytes()
    std::string m_cell;                // one cell, reused
    std::vector<std::string_view> m_cells;
};

// Every row of `table` to `out`, in chunks so that memory stays the same at any count; it stops
// when the stream fails (a closed pipe).
void writeTable(std::ostream &out, Table &table, Style style);

// The rows `first`..`last` (ascending, within the table) as text under the header: what a
// selection copies.
struct RowSpan {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};
std::string tableText(Table &table, Style style, const std::vector<RowSpan> &spans);

} // namespace table
