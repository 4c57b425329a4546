// SPDX-License-Identifier: MIT
#pragma once

#include "core/list/SubnetList.h"
#include "core/table/CsvRecords.h"

#include <array>
#include <cstddef>
#include <string>

// The subnet list's rows as CSV records (the export, `split --csv`) and as tab-separated lines
// (the clipboard). No field of a row ever needs quoting: numbers, dotted addresses and "/".

// The most a record of a row takes, CRLF and spare bytes included.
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

// Every row of a list, for the export. The list is a copy: the window may change meanwhile.
class SubnetCsvRecords final : public CsvRecords
{
public:
    explicit SubnetCsvRecords(const SubnetList &list) : m_list(list) {}

    std::string header() const override;
    std::uint32_t rowCount() const override { return m_list.rowCount(); }
    std::size_t maxRecordBytes() const override { return MaxRecordBytes; }
    char *write(char *out, std::uint32_t row) override;

private:
    const SubnetList m_list;
    CsvRecordWriter m_writer;
};

// The header has the Chinese column names.
void appendCsvHeader(std::string &out);
void appendCsvRecord(std::string &out, const SubnetRow &row, int prefix);
// Tab-separated lines ending in "\n", for pasting into a spreadsheet.
void appendTsvHeader(std::string &out);
void appendTsvRecord(std::string &out, const SubnetRow &row, int prefix);
