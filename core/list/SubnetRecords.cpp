// SPDX-License-Identifier: MIT
#include "core/list/SubnetRecords.h"

#include "core/address/DottedAddress.h"
#include "core/list/SubnetCells.h"

#include <charconv>
#include <cstring>

namespace {

// Turns subnet rows into delimited text in two ways. appendRecord builds one record cell by cell
// in a stack buffer, with the separator and line end given by the CSV and TSV wrappers;
// CsvRecordWriter keeps pieces of text from row to row and rewrites only those that changed.
// SubnetCsvRecords feeds that writer from its own copy of the list.
char *writeNumber(char *out, std::uint64_t value)
{
    return std::to_chars(out, out + 20, value).ptr;
}

void appendRecord(std::string &out, const SubnetRow &row, int prefix, char separator,
                  std::string_view end)
{
    // A cell may overwrite spare bytes behind its text, so CellRoom is added for a cell that
    // starts near the end of the record.
    char buffer[MaxRecordBytes + CellRoom];
    char *last = buffer;
    for (int column = 0; column < subnet_columns::Count; ++column) {
        if (column > 0)
            *last++ = separator;
        last = writeSubnetCell(last, row, prefix, column);
    }
    out.append(buffer, static_cast<std::size_t>(last - buffer)).append(end);
}

void appendHeader(std::string &out, char separator, std::string_view end)
{
    for (std::size_t column = 0; column < subnet_columns::Names.size(); ++column) {
        if (column > 0)
            out.push_back(separator);
        out.append(subnet_columns::Names[column]);
    }
    out.append(end);
}

} // namespace

char *CsvRecordWriter::putDotted(char *out, std::uint32_t address)
{
    const std::uint32_t key = address >> 8;
    if (key != m_key) {
        m_key = key;
        static_assert(std::tuple_size_v<decltype(m_text)> >= DottedRoom);
        char *end = writeDotted(m_text.data(), address & ~0xFFU); // "a.b.c.0"
        m_length = static_cast<std::size_t>(end - m_text.data()) - 1;
    }
    // The whole array is copied whatever the length; writeOctet then starts at m_length, over the
    // leftover bytes.
    std::memcpy(out, m_text.data(), m_text.size());
    return writeOctet(out + m_length, static_cast<std::uint8_t>(address));
}

char *CsvRecordWriter::putIndex(char *out, std::uint32_t index)
{
    // The second test guards the first call: the initial all-ones m_index plus one wraps to 0, so
    // row 0 would count as a successor and the empty text would become "1".
    if (index == m_index + 1 && m_index != ~std::uint32_t{0}) {
        // Add one to the decimal text; a carry out of the first digit makes it one longer.
        std::size_t i = m_indexLength;
        // Trailing nines turn to zeros until another digit takes the carry: "199" becomes "100"
        // here and then "200" below.
        while (i > 0 && m_indexText[i - 1] == '9')
            m_indexText[--i] = '0';
        if (i > 0) {
            ++m_indexText[i - 1];
        } else {
            // Only nines were there: "99" is now "00", moves right by one and gets a leading 1,
            // giving "100".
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

char *CsvRecordWriter::putKept(char *out, const std::array<char, 24> &text, std::size_t length)
{
    std::memcpy(out, text.data(), text.size());
    return out + length;
}

char *CsvRecordWriter::write(char *out, const SubnetRow &row, int prefix)
{
    if (prefix != m_prefix) {
        m_prefix = prefix;
        m_prefixText[0] = '/';
        char *end = writeNumber(m_prefixText.data() + 1, static_cast<std::uint64_t>(prefix));
        *end++ = ',';
        m_prefixLength = static_cast<std::size_t>(end - m_prefixText.data());
    }
    // The length test forces the first write, since a host count of 0 would equal the initial
    // m_hosts.
    if (row.hosts != m_hosts || m_hostsLength == 0) {
        m_hosts = row.hosts;
        m_hostsText[0] = ',';
        char *end = writeNumber(m_hostsText.data() + 1, row.hosts);
        *end++ = '\r';
        *end++ = '\n';
        m_hostsLength = static_cast<std::size_t>(end - m_hostsText.data());
    }
    // The pieces must go out from left to right: each fixed-size copy spills past its text, and
    // the next piece overwrites the spill. At most 77 bytes precede the host count, so its 24-byte
    // copy ends by byte 101, within MaxRecordBytes.
    out = putIndex(out, row.index);
    *out++ = ',';
    out = putDotted(out, row.network);
    out = putKept(out, m_prefixText, m_prefixLength);
    out = putDotted(out, row.first);
    *out++ = ',';
    out = putDotted(out, row.last);
    *out++ = ',';
    out = putDotted(out, row.broadcast);
    return putKept(out, m_hostsText, m_hostsLength);
}

std::string SubnetCsvRecords::header() const
{
    std::string text;
    appendCsvHeader(text);
    return text;
}

// Rows in ascending order reuse the most text, but a jump or a repeat also comes out right,
// because each kept piece is compared with the new row first.
char *SubnetCsvRecords::write(char *out, std::uint32_t row)
{
    return m_writer.write(out, m_list.row(row), m_list.prefix());
}

// The column names need no quoting either.
void appendCsvHeader(std::string &out)
{
    appendHeader(out, ',', "\r\n");
}

void appendCsvRecord(std::string &out, const SubnetRow &row, int prefix)
{
    appendRecord(out, row, prefix, ',', "\r\n");
}

void appendTsvHeader(std::string &out)
{
    appendHeader(out, '\t', "\n");
}

void appendTsvRecord(std::string &out, const SubnetRow &row, int prefix)
{
    appendRecord(out, row, prefix, '\t', "\n");
}
