// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Every subnet of a parent block that holds an address, at a given prefix length.
//
// The parent is the address's network at a shorter prefix: by default its classful network
// (the `networkBits` the calculator counts subnet bits from), or any block from /1 on; with
// s = prefix - parentPrefix subnet bits it splits into 2^s subnets in address order. Nothing is
// stored per subnet: row(i) computes subnet i from its index, so a list of 2^24 rows costs what a
// list of 4 does. Plain unsigned arithmetic on the 32-bit address, no digit texts.
//
// Usable range and host count follow the window's rules: network + 1 .. broadcast - 1 and
// 2^h - 2 up to /30; both addresses and 2 at /31; the address itself and 1 at /32.

struct SubnetRow {
    std::uint32_t index = 0; // 0-based position in the list
    std::uint32_t network = 0, first = 0, last = 0, broadcast = 0;
    std::uint64_t hosts = 0;
    // Whether the classic 2^s - 2 count ("最大子网数") includes this subnet: it leaves out the
    // first (subnet zero) and the last (all ones) when there are subnet bits at all.
    bool classicCounted = true;
};

// The prefix length of the block a list splits, when it is not the classful network.
struct ParentPrefix {
    int length = 0;
};

class SubnetList
{
public:
    SubnetList() = default;
    // The classful network: `prefix` 1..32; `networkBits` 8, 16 or 24 (anything below 1 means
    // no class yet, and more than `prefix` a prefix inside the network part: no rows).
    SubnetList(std::uint32_t address, int prefix, int networkBits);
    // Any block: `prefix` 1..32 and `parent.length` 1..prefix, or std::invalid_argument.
    // (10.20.30.40 at /24 in parent /16 lists the 256 subnets of 10.20.0.0/16.)
    SubnetList(std::uint32_t address, int prefix, ParentPrefix parent);

    std::uint32_t address() const { return m_address; }
    int prefix() const { return m_prefix; }
    int parentPrefix() const { return m_parentPrefix; }
    // The classful list's name for the parent's prefix length.
    int networkBits() const { return m_parentPrefix; }
    int subnetBits() const { return m_prefix - m_parentPrefix; }
    int hostBits() const { return 32 - m_prefix; }

    // The block that is split, and the number of addresses in each subnet.
    std::uint32_t parentNetwork() const { return m_parent; }
    std::uint64_t addressesPerSubnet() const { return std::uint64_t{1} << hostBits(); }
    std::uint64_t hostsPerSubnet() const;

    // 2^s rows for s >= 0 (2^24 for a class A network at /32, 2^31 for a /1); none for s < 0.
    std::uint32_t rowCount() const { return m_rowCount; }
    // Row `index` (< rowCount()).
    SubnetRow row(std::uint32_t index) const;
    // The row of the subnet that holds address() (0 when there are no rows).
    std::uint32_t addressRow() const;

    bool operator==(const SubnetList &) const = default;

private:
    void split(int parentPrefix);

    std::uint32_t m_address = 0;
    int m_prefix = 32;
    int m_parentPrefix = 33; // no rows
    std::uint32_t m_parent = 0;
    std::uint32_t m_rowCount = 0;
};

// The columns of the list, in order, with their Chinese names.
namespace subnet_columns {
enum Column { Index, Subnet, First, Last, Broadcast, Hosts, Count };
extern const std::array<std::string_view, Count> Names;
} // namespace subnet_columns

// Texts of a row, as the list shows, copies and exports them.
void appendDotted(std::string &out, std::uint32_t address);
std::string dottedAddress(std::uint32_t address);
// One cell: "5", "192.168.1.128/26", "192.168.1.129", ..., "62".
void appendCell(std::string &out, const SubnetRow &row, int prefix, int column);
std::string subnetCellText(const SubnetRow &row, int prefix, int column);

// The most a record of a row takes, CRLF included.
inline constexpr std::size_t MaxRecordBytes = 128;

// The fast path of an export: writes the CSV record of a row (CRLF included) at `out`, which
// must have room for MaxRecordBytes, and returns the end of what it wrote. Rows are written
// one after the other: the text of an address's first three octets is kept from one address
// to the next, and the addresses of a row and of neighbouring rows nearly always share them.
class CsvRecordWriter
{
public:
    char *write(char *out, const SubnetRow &row, int prefix);

private:
    char *putDotted(char *out, std::uint32_t address);
    char *putIndex(char *out, std::uint32_t index);
    static char *putKept(char *out, const std::array<char, 24> &text, std::size_t length);

    std::uint32_t m_key = ~std::uint32_t{0}; // address >> 8 of the kept text; never this
    std::array<char, 16> m_text{};           // "a.b.c."
    std::size_t m_length = 0;
    // The index counts up by one from row to row: its digits are incremented in place.
    std::uint32_t m_index = ~std::uint32_t{0};
    std::array<char, 24> m_indexText{};
    std::size_t m_indexLength = 0;
    // "/prefix," and ",hosts\r\n" are the same in every row of a list.
    int m_prefix = -1;
    std::uint64_t m_hosts = 0;
    std::array<char, 24> m_prefixText{}, m_hostsText{};
    std::size_t m_prefixLength = 0, m_hostsLength = 0;
};

// A field of an RFC 4180 record: quoted (with inner quotes doubled) when it holds a comma, a
// quote or a line break.
void appendCsvField(std::string &out, std::string_view field);
// Records end in CRLF (RFC 4180). The header has the Chinese column names.
void appendCsvHeader(std::string &out);
void appendCsvRecord(std::string &out, const SubnetRow &row, int prefix);
// Tab-separated lines ending in "\n", for pasting into a spreadsheet.
void appendTsvHeader(std::string &out);
void appendTsvRecord(std::string &out, const SubnetRow &row, int prefix);
// The UTF-8 byte-order mark that spreadsheet programs on Chinese systems need to read the
// file as UTF-8.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
