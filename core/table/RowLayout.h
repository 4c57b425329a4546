// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>

namespace table {

// How a fast row writer (Table::writeRow) puts down the gap after each cell but the last: a
// separator for CSV and tab-separated text, or, for a terminal, spaces that bring the cell to its
// column's width and two more. The row is then written once, already padded, with no pass over
// it afterwards.
class RowLayout
{
public:
    // Pads go down in strides of this many bytes, a move or two each: their spare bytes are
    // overwritten by the next cell, or lie past the row's end (a writer leaves room for them).
    static constexpr std::size_t Stride = 32;

    explicit RowLayout(char separator) : m_separator(separator) {}
    // Terminal cells: the widths of the columns before the last, in bytes (plain cells are
    // ASCII, a column a byte).
    explicit RowLayout(std::span<const std::size_t> widths) : m_separator(' '), m_widths(widths) {}

    // Writes one row through `cells(out, endCell)`, which puts its cells down from `out` and
    // ends each but the last with `out = endCell(cell, out, column)` (`cell` where that cell
    // starts); returns the row's end. `endCell` is made for the one kind of gap, so that the row
    // is compiled once for each with no test between its cells.
    template <typename Cells> char *write(char *out, Cells &&cells) const
    {
        if (m_widths.empty()) {
            return cells(out, [separator = m_separator](const char *, char *end, std::size_t) {
                *end = separator;
                return end + 1;
            });
        }
        char *row =
            cells(out, [widths = m_widths](const char *cell, char *end, std::size_t column) {
                const auto length = static_cast<std::size_t>(end - cell);
                const std::size_t pad = (length < widths[column] ? widths[column] - length : 0) + 2;
                for (std::size_t done = 0; done < pad; done += Stride)
                    std::memcpy(end + done, Spaces.data(), Stride);
                return end + pad;
            });
        while (row > out && row[-1] == ' ') // empty cells at the end leave no spaces
            --row;
        return row;
    }

private:
    static constexpr std::array<char, Stride> Spaces = [] {
        std::array<char, Stride> spaces{};
        spaces.fill(' ');
        return spaces;
    }();

    char m_separator;
    std::span<const std::size_t> m_widths;
};

} // namespace table
