// SPDX-License-Identifier: MIT
#include "core/list/SubnetList.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace {

std::uint32_t maskOf(int bits)
{
    return bits <= 0 ? 0 : bits >= 32 ? ~std::uint32_t{0} : ~std::uint32_t{0} << (32 - bits);
}

// The decimal text of every octet value, so that an address is four look-ups.
struct OctetTexts {
    std::array<std::array<char, 4>, 256> text{}; // digits, then their count in [3]
    constexpr OctetTexts()
    {
        for (int v = 0; v < 256; ++v) {
            auto &t = text[static_cast<std::size_t>(v)];
            int n = 0;
            if (v >= 100)
                t[static_cast<std::size_t>(n++)] = static_cast<char>('0' + v / 100);
            if (v >= 10)
                t[static_cast<std::size_t>(n++)] = static_cast<char>('0' + v / 10 % 10);
            t[static_cast<std::size_t>(n++)] = static_cast<char>('0' + v % 10);
            t[3] = static_cast<char>(n);
        }
    }
};
constexpr OctetTexts octetTexts;

// Writers into a buffer with room to spare: an octet is copied as four bytes and the pointer
// moves by its length, so an address is four fixed-size copies.
char *writeNumber(char *out, std::uint64_t value)
{
    return std::to_chars(out, out + 20, value).ptr;
}

char *writeDotted(char *out, std::uint32_t address)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto &t = octetTexts.text[(address >> shift) & 0xFFU];
        std::memcpy(out, t.data(), 4);
        out += t[3];
        *out++ = '.';
    }
    return out - 1; // no dot after the last octet
}

// One cell at `out` (room for MaxRecordBytes), returning its end.
char *writeCell(char *out, const SubnetRow &row, int prefix, int column)
{
    using namespace subnet_columns;
    switch (column) {
    case Index:
        return writeNumber(out, row.index);
    case Subnet:
        out = writeDotted(out, row.network);
        *out++ = '/';
        return writeNumber(out, static_cast<std::uint64_t>(prefix));
    case First:
        return writeDotted(out, row.first);
    case Last:
        return writeDotted(out, row.last);
    case Broadcast:
        return writeDotted(out, row.broadcast);
    case Hosts:
        return writeNumber(out, row.hosts);
    default:
        throw std::out_of_range("no such column");
    }
}

char *writeRecord(char *out, const SubnetRow &row, int prefix, char separator)
{
    for (int column = 0; column < subnet_columns::Count; ++column) {
        if (column > 0)
            *out++ = separator;
        out = writeCell(out, row, prefix, column);
    }
    return out;
}

void appendRecord(std::string &out, const SubnetRow &row, int prefix, char separator,
                  std::string_view end)
{
    char buffer[MaxRecordBytes + 8];
    char *last = writeRecord(buffer, row, prefix, separator);
    out.append(buffer, static_cast<std::size_t>(last - buffer)).append(end);
}

} // namespace

namespace subnet_columns {
const std::array<std::string_view, Count> Names{
    "序号", "子网", "第一个可用地址", "最后一个可用地址", "广播地址", "可用主机数",
};
} // namespace subnet_columns

SubnetList::SubnetList(std::uint32_t address, int prefix, int networkBits)
    : m_address(address), m_prefix(prefix)
{
    split(networkBits < 1 ? 33 : networkBits); // not classified yet: nothing to split
}

SubnetList::SubnetList(std::uint32_t address, int prefix, ParentPrefix parent)
    : m_address(address), m_prefix(prefix)
{
    if (parent.length < 1 || parent.length > prefix)
        throw std::invalid_argument("parent prefix length must be 1..prefix");
    split(parent.length);
}

void SubnetList::split(int parentPrefix)
{
    if (m_prefix < 1 || m_prefix > 32)
        throw std::invalid_argument("prefix length must be 1..32");
    m_parentPrefix = parentPrefix;
    m_parent = m_address & maskOf(parentPrefix);
    const int s = subnetBits();
    // s <= 31: a parent is at least /1.
    m_rowCount = s < 0 ? 0 : std::uint32_t{1} << s;
}

std::uint64_t SubnetList::hostsPerSubnet() const
{
    const int h = hostBits();
    return h == 0 ? 1 : h == 1 ? 2 : (std::uint64_t{1} << h) - 2;
}

SubnetRow SubnetList::row(std::uint32_t index) const
{
    if (index >= m_rowCount)
        throw std::out_of_range("no such subnet row");
    SubnetRow row;
    row.index = index;
    const int h = hostBits();
    // h is 0..31 (prefix >= 1), and index < 2^s with s + h <= 31: no bit is shifted out.
    row.network = m_parent | (index << h);
    row.broadcast = row.network | ~maskOf(m_prefix);
    const bool inside = m_prefix <= 30; // /31 and /32 use every address they have
    row.first = inside ? row.network + 1 : row.network;
    row.last = inside ? row.broadcast - 1 : row.broadcast;
    row.hosts = hostsPerSubnet();
    row.classicCounted = m_rowCount == 1 || (index != 0 && index != m_rowCount - 1);
    return row;
}

std::uint32_t SubnetList::addressRow() const
{
    if (m_rowCount == 0)
        return 0;
    return (m_address >> hostBits()) & (m_rowCount - 1);
}

void appendDotted(std::string &out, std::uint32_t address)
{
    char buffer[20];
    out.append(buffer, static_cast<std::size_t>(writeDotted(buffer, address) - buffer));
}

std::string dottedAddress(std::uint32_t address)
{
    std::string text;
    appendDotted(text, address);
    return text;
}

void appendCell(std::string &out, const SubnetRow &row, int prefix, int column)
{
    char buffer[MaxRecordBytes];
    out.append(buffer, static_cast<std::size_t>(writeCell(buffer, row, prefix, column) - buffer));
}

std::string subnetCellText(const SubnetRow &row, int prefix, int column)
{
    std::string text;
    appendCell(text, row, prefix, column);
    return text;
}

void appendCsvField(std::string &out, std::string_view field)
{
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

char *CsvRecordWriter::putDotted(char *out, std::uint32_t address)
{
    const std::uint32_t key = address >> 8;
    if (key != m_key) {
        m_key = key;
        char *end = writeDotted(m_text.data(), address & ~0xFFU); // "a.b.c.0": room for 16
        m_length = static_cast<std::size_t>(end - m_text.data()) - 1;
    }
    std::memcpy(out, m_text.data(), m_text.size());
    out += m_length;
    const auto &t = octetTexts.text[address & 0xFFU];
    std::memcpy(out, t.data(), 4);
    return out + t[3];
}

char *CsvRecordWriter::putIndex(char *out, std::uint32_t index)
{
    if (index == m_index + 1 && m_index != ~std::uint32_t{0}) {
        // Add one to the decimal text; a carry out of the first digit makes it one longer.
        std::size_t i = m_indexLength;
        while (i > 0 && m_indexText[i - 1] == '9')
            m_indexText[--i] = '0';
        if (i > 0) {
            ++m_indexText[i - 1];
        } else {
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
    if (row.hosts != m_hosts || m_hostsLength == 0) {
        m_hosts = row.hosts;
        m_hostsText[0] = ',';
        char *end = writeNumber(m_hostsText.data() + 1, row.hosts);
        *end++ = '\r';
        *end++ = '\n';
        m_hostsLength = static_cast<std::size_t>(end - m_hostsText.data());
    }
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

void appendCsvHeader(std::string &out)
{
    for (std::size_t column = 0; column < subnet_columns::Names.size(); ++column) {
        if (column > 0)
            out.push_back(',');
        appendCsvField(out, subnet_columns::Names[column]);
    }
    out.append("\r\n");
}

// Numbers, dotted addresses and "/": no field of a row ever needs quoting.
void appendCsvRecord(std::string &out, const SubnetRow &row, int prefix)
{
    appendRecord(out, row, prefix, ',', "\r\n");
}

void appendTsvHeader(std::string &out)
{
    for (std::size_t column = 0; column < subnet_columns::Names.size(); ++column) {
        if (column > 0)
            out.push_back('\t');
        out.append(subnet_columns::Names[column]);
    }
    out.push_back('\n');
}

void appendTsvRecord(std::string &out, const SubnetRow &row, int prefix)
{
    appendRecord(out, row, prefix, '\t', "\n");
}
