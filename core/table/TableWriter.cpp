// SPDX-License-Identifier: MIT
#include "core/table/TableWriter.h"

#include "core/text/DisplayWidth.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace table {

namespace {

// The rows go out in chunks of this many bytes.
constexpr std::size_t ChunkBytes = std::size_t{1} << 18;

constexpr std::string_view lineEnd(Style style)
{
    return style == Style::Csv ? "\r\n" : "\n";
}

constexpr char separator(Style style)
{
    return style == Style::Csv ? ',' : '\t';
}

// A tab or a line break inside a cell would start another cell or line on paste, or another
// line of a terminal table.
void appendTsvField(std::string &out, std::string_view field)
{
    for (const char c : field)
        out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

} // namespace

void appendCsvField(std::string &out, std::string_view field)
{
    // A field without these characters goes out as it is; a"b,c becomes "a""b,c".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// Growing moves the text, so a pointer from an earlier call is void after the next one. The size
// stays as it was until setEnd() or append() moves it.
char *TextChunk::reserve(std::size_t bytes)
{
    if (m_capacity - m_size < bytes) {
        // At least doubling keeps repeated appends cheap: with 100 of 128 bytes used, a request
        // for 50 needs 150 and gets 256.
        const std::size_t capacity = std::max(m_size + bytes, 2 * m_capacity);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        // Just the first m_size bytes move over: bytes written past them count as text once
        // setEnd() has been called, and are lost here before that.
        if (m_size > 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }
    return m_data.get() + m_size;
}

void TextChunk::append(std::string_view text)
{
    char *at = reserve(text.size());
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    m_size += text.size();
}

TableWriter::TableWriter(Table &table, Style style)
    : m_table(table), m_style(style), m_fast(table.plainCells() && table.maxRowBytes() > 0)
{
    if (m_fast) {
        // The table's own maximum leaves out the line end, so it is added here; a terminal table
        // adds its padding below, once the widths are known.
        m_rowBytes = table.maxRowBytes() + lineEnd(style).size();
    }
    if (style != Style::Terminal)
        return;
    const auto names = table.columns();
    m_widths.resize(names.size());
    bool measure = false;
    // Written as column + 1 < size, not column < size - 1, which would wrap round for a table
    // without columns.
    for (std::size_t column = 0; column + 1 < names.size(); ++column) {
        const std::size_t widest = table.widestCell(static_cast<int>(column));
        m_widths[column] = std::max(displayWidth(names[column]), widest);
        // One column of unknown width is enough to send the loop below over every row, and it then
        // measures all columns but the last.
        measure = measure || widest == 0;
    }
    // The last column is not padded: it needs no width.
    for (std::uint64_t row = 0; measure && !table.isEmpty(); ++row) {
        for (std::size_t column = 0; column + 1 < names.size(); ++column) {
            m_cell.clear();
            table.appendCell(m_cell, row, static_cast<int>(column));
            m_widths[column] = std::max(m_widths[column], displayWidth(m_cell));
        }
        if (row == table.lastRow())
            break;
    }
    // A pad is at most the column's width plus the gap of two, so this bounds a padded row
    // whatever its cells hold.
    if (m_fast)
        for (const std::size_t width : m_widths)
            m_rowBytes += width + 2;
}

std::size_t TableWriter::maxRowBytes() const
{
    return m_rowBytes;
}

void TableWriter::appendHeader(TextChunk &out) const
{
    const auto names = m_table.columns();
    if (m_style == Style::Terminal) {
        // The header takes the same path as rows written cell by cell, so it is padded to the same
        // widths.
        appendTerminalLine(out, {names.begin(), names.end()});
        return;
    }
    std::string line;
    for (std::size_t column = 0; column < names.size(); ++column) {
        if (column > 0)
            line += separator(m_style);
        if (m_style == Style::Csv)
            appendCsvField(line, names[column]);
        else
            appendTsvField(line, names[column]);
    }
    line += lineEnd(m_style);
    out.append(line);
}

void TableWriter::appendRows(TextChunk &out, std::uint64_t first, std::uint64_t last)
{
    if (!m_fast) {
        // No condition in the loop head: `last` may be 2^64 - 1, where row <= last would always
        // hold.
        for (std::uint64_t row = first;; ++row) {
            appendCells(out, row);
            if (row == last)
                break;
        }
        return;
    }
    const bool terminal = m_style == Style::Terminal;
    // The layout only views m_widths, which does not change after the constructor.
    const RowLayout layout = terminal ? RowLayout(m_widths) : RowLayout(separator(m_style));
    // Room for every row at once, and for the spare bytes of the last pad: the rows go down with
    // no check between them.
    char *at = out.reserve(m_rowBytes * (last - first + 1) + (terminal ? RowLayout::Stride : 0));
    for (std::uint64_t row = first;; ++row) {
        // Spare bytes left behind the returned end are overwritten by the line end and the next
        // row; for the last row they fall into the room reserved above.
        at = m_table.writeRow(at, row, layout);
        if (m_style == Style::Csv)
            *at++ = '\r';
        *at++ = '\n';
        if (row == last)
            break;
    }
    // Until here the chunk does not count the new rows as part of its text.
    out.setEnd(at);
}

std::size_t TableWriter::rowsPerBatch() const
{
    constexpr std::size_t BatchBytes = std::size_t{1} << 16;
    // A row of at most 100 bytes gives 65536 / 100 = 655 rows; one longer than 64 KiB still gives
    // 1. The division is safe from zero because m_fast requires a maximum above 0.
    return m_fast ? std::max<std::size_t>(BatchBytes / maxRowBytes(), 1) : 1;
}

void TableWriter::appendCells(TextChunk &out, std::uint64_t row)
{
    const std::size_t count = m_table.columnCount();
    std::string line;
    std::vector<std::size_t> ends; // where each cell ends in `line`, for the terminal
    for (std::size_t column = 0; column < count; ++column) {
        m_cell.clear();
        m_table.appendCell(m_cell, row, static_cast<int>(column));
        if (m_style == Style::Terminal) {
            appendTsvField(line, m_cell);
            // Offsets rather than views, since `line` may move its text while it grows; the views
            // are cut once it is complete.
            ends.push_back(line.size());
            continue;
        }
        if (column > 0)
            line += separator(m_style);
        if (m_style == Style::Csv)
            appendCsvField(line, m_cell);
        else
            appendTsvField(line, m_cell);
    }
    if (m_style != Style::Terminal) {
        line += lineEnd(m_style);
        out.append(line);
        return;
    }
    m_cells.clear();
    // The step reads the end of the cell just cut before moving on: ends of 2 and 5 give the
    // ranges 0..2 and 2..5.
    for (std::size_t column = 0, begin = 0; column < count; begin = ends[column++])
        m_cells.push_back(std::string_view(line).substr(begin, ends[column] - begin));
    // The views point into the local `line`, so they must be used before this function returns.
    appendTerminalLine(out, m_cells);
}

void TableWriter::appendTerminalLine(TextChunk &out,
                                     const std::vector<std::string_view> &cells) const
{
    // An upper bound: the line end, then for each cell its bytes, a gap of two and a full column
    // of padding.
    std::size_t room = 1;
    for (std::size_t i = 0; i < cells.size(); ++i)
        room += cells[i].size() + 2 + (i < m_widths.size() ? m_widths[i] : 0);
    char *const start = out.reserve(room);
    char *at = start;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            *at++ = ' ';
            *at++ = ' ';
        }
        std::memcpy(at, cells[i].data(), cells[i].size());
        at += cells[i].size();
        if (i + 1 < cells.size()) {
            // Padding goes by display columns, not bytes: "销售部" is 9 bytes but 6 columns, so in a
            // column of 8 it gets 2 spaces.
            const std::size_t used = displayWidth(cells[i]);
            if (used < m_widths[i]) {
                std::memset(at, ' ', m_widths[i] - used);
                at += m_widths[i] - used;
            }
        }
    }
    while (at > start && at[-1] == ' ') // empty cells at the end leave no spaces
        --at;
    *at++ = '\n';
    out.setEnd(at);
}

void writeTable(std::ostream &out, Table &table, Style style)
{
    TableWriter writer(table, style);
    TextChunk chunk;
    chunk.reserve(ChunkBytes + writer.maxRowBytes());
    writer.appendHeader(chunk);
    // clear() keeps the buffer, so later chunks reuse its memory.
    const auto flush = [&out, &chunk] {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.clear();
    };
    if (!table.isEmpty()) {
        const std::uint64_t batch = writer.rowsPerBatch();
        // The stream is tested before each batch, so a failed write ends the loop at the next one.
        for (std::uint64_t row = 0; out;) {
            // Comparing the distance avoids an overflow in row + batch near 2^64. With a last row
            // of 999 and batches of 655, the ranges are 0..654 and 655..999.
            const std::uint64_t last =
                table.lastRow() - row < batch ? table.lastRow() : row + batch - 1;
            writer.appendRows(chunk, row, last);
            if (chunk.size() >= ChunkBytes)
                flush();
            // Leaving here keeps last + 1 from wrapping to 0 and starting over.
            if (last == table.lastRow())
                break;
            row = last + 1;
        }
    }
    // Writes what is below a full chunk, which for an empty table is the header alone.
    flush();
}

// One writer serves all spans, so a terminal table is measured once, over the whole table and not
// just the chosen rows. The spans must ascend too, as writeRow() may build on the row before.
std::string tableText(Table &table, Style style, const std::vector<RowSpan> &spans)
{
    TableWriter writer(table, style);
    TextChunk text;
    writer.appendHeader(text);
    for (const RowSpan &span : spans)
        writer.appendRows(text, span.first, span.last);
    return std::string(text.text());
}

} // namespace table
