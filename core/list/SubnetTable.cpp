// SPDX-License-Identifier: MIT
#include "core/list/SubnetTable.h"

#include "core/address/DottedAddress.h"
#include "core/list/SubnetCells.h"

#include <charconv>
#include <cstring>

namespace {

// Serves a subnet list through the table interface. appendCell, rowKind and rowNote compute their
// answer from the list at each call, while writeRow puts out a whole row and reuses text kept in
// the object from earlier rows. That kept text makes writeRow a changing operation, so two threads
// must not write rows from the same object at once. The layout passed to writeRow decides what
// goes between the cells.
char *writeNumber(char *out, std::uint64_t value)
{
    return std::to_chars(out, out + 20, value).ptr;
}

} // namespace

std::span<const std::string_view> SubnetTable::columns() const
{
    return subnet_columns::Names;
}

// The leading :: in the call is needed: this member hides the free function of the same name. The
// row is cut to 32 bits before the list checks its range, so it must lie within 0..lastRow().
void SubnetTable::appendCell(std::string &out, std::uint64_t row, int column) const
{
    ::appendCell(out, m_list.row(static_cast<std::uint32_t>(row)), m_list.prefix(), column);
}

table::Table::RowKind SubnetTable::rowKind(std::uint64_t row) const
{
    return m_list.row(static_cast<std::uint32_t>(row)).classicCounted ? RowKind::Plain
                                                                      : RowKind::Aside;
}

std::string SubnetTable::rowNote(std::uint64_t row) const
{
    if (rowKind(row) == RowKind::Plain)
        return {};
    // Testing for row 0 is enough: rows set aside are the first or the last of a list with at
    // least two rows.
    return std::string(row == 0 ? "第一个子网（全 0 子网，“子网零”）"
                                : "最后一个子网（全 1 子网）") +
           "：经典规则（最大子网数 = 2^子网位 − 2）不计入这个子网；"
           "现代网络（RFC 1878、RFC 3021）照常使用它。";
}

bool SubnetTable::isNumeric(int column) const
{
    return column == subnet_columns::Index || column == subnet_columns::Hosts;
}

std::size_t SubnetTable::widestCell(int column) const
{
    // This must come before lastRow(), which subtracts one from an unsigned row count and would
    // wrap around at zero.
    if (isEmpty())
        return 0;
    std::string text;
    appendCell(text, lastRow(), column);
    return text.size();
}

char *SubnetTable::putDotted(char *out, std::uint32_t address)
{
    const std::uint32_t key = address >> 8;
    if (key != m_key) {
        m_key = key;
        static_assert(std::tuple_size_v<decltype(m_text)> >= DottedRoom);
        char *end = writeDotted(m_text.data(), address & ~0xFFU); // "a.b.c.0"
        m_length = static_cast<std::size_t>(end - m_text.data()) - 1;
    }
    std::memcpy(out, m_text.data(), m_text.size());
    return writeOctet(out + m_length, static_cast<std::uint8_t>(address));
}

char *SubnetTable::putIndex(char *out, std::uint32_t index)
{
    // Any index other than the direct successor is written afresh. The all-ones value marks that
    // no index text exists yet; without that test its wrapped successor, 0, would be counted up
    // from an empty text.
    if (index == m_index + 1 && m_index != ~std::uint32_t{0}) {
        // Add one to the decimal text; a carry out of the first digit makes it one longer.
        std::size_t i = m_indexLength;
        while (i > 0 && m_indexText[i - 1] == '9')
            m_indexText[--i] = '0';
        if (i > 0) {
            ++m_indexText[i - 1];
        } else {
            // Reached when each digit was a nine, or "999" to "1000"; the ten digits of a 32-bit
            // index leave ample room in the array.
            std::memmove(m_indexText.data() + 1, m_indexText.data(), m_indexLength);
            m_indexText[0] = '1';
            ++m_indexLength;
        }
    } else {
        m_indexLength =
            static_cast<std::size_t>(writeNumber(m_indexText.data(), index) - m_indexText.data());
    }
    m_index = index;
    return putKept(out, m_indexText, m_indexLength);
}

char *SubnetTable::putKept(char *out, const std::array<char, 24> &text, std::size_t length)
{
    std::memcpy(out, text.data(), text.size());
    return out + length;
}

char *SubnetTable::writeRow(char *out, std::uint64_t index, const table::RowLayout &layout)
{
    using namespace subnet_columns;
    const SubnetRow row = m_list.row(static_cast<std::uint32_t>(index));
    // Zero length means not written yet. The text has at least "/" and a digit, so this runs once,
    // and m_list is const, so the text cannot go stale.
    if (m_prefixLength == 0) {
        // Every row of the list has the same prefix and host count.
        m_prefixText[0] = '/';
        char *end =
            writeNumber(m_prefixText.data() + 1, static_cast<std::uint64_t>(m_list.prefix()));
        m_prefixLength = static_cast<std::size_t>(end - m_prefixText.data());
        end = writeNumber(m_hostsText.data(), m_list.hostsPerSubnet());
        m_hostsLength = static_cast<std::size_t>(end - m_hostsText.data());
    }
    // endCell takes the start of a cell, the end of its text and its column, and returns where the
    // next cell starts. The cells must follow in column order, as the fixed-size copies spill into
    // the space after them.
    return layout.write(out, [&](char *cell, auto endCell) {
        cell = endCell(cell, putIndex(cell, row.index), Index);
        // The address and the prefix form one cell: putDotted returns its end, and "/26" is
        // appended there before endCell is called.
        cell = endCell(cell, putKept(putDotted(cell, row.network), m_prefixText, m_prefixLength),
                       Subnet);
        cell = endCell(cell, putDotted(cell, row.first), First);
        cell = endCell(cell, putDotted(cell, row.last), Last);
        cell = endCell(cell, putDotted(cell, row.broadcast), Broadcast);
        // The last cell has no endCell call; its bare end goes back to the layout.
        return putKept(cell, m_hostsText, m_hostsLength);
    });
}
