// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Tables written as CSV files: RFC 4180 records ending in CRLF, UTF-8 behind a byte-order mark.

// The UTF-8 byte-order mark that spreadsheet programs on Chinese systems need to read the
// file as UTF-8.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// A field of a record: quoted (with inner quotes doubled) when it holds a comma, a quote or
// a line break.
void appendCsvField(std::string &out, std::string_view field);

// The rows of a table as records, for an export that formats them on a thread of its own
// while the file is written: the export asks for each row once, in order, into buffers it
// reuses.
class CsvRecords
{
public:
    virtual ~CsvRecords() = default;

    // The header record, CRLF included, without the byte-order mark.
    virtual std::string header() const = 0;
    virtual std::uint32_t rowCount() const = 0;
    // The most bytes write() puts down for one row, spare bytes it may overwrite included.
    virtual std::size_t maxRecordBytes() const = 0;
    // Writes the record of `row` (CRLF included) at `out`, which has room for
    // maxRecordBytes(), and returns the end of what it wrote.
    virtual char *write(char *out, std::uint32_t row) = 0;
};

// Records made beforehand, for a table that is at hand whole anyway (the planner's result).
class PreparedCsvRecords final : public CsvRecords
{
public:
    explicit PreparedCsvRecords(std::string header) : m_header(std::move(header)) {}

    // Adds the next row's record, CRLF included.
    void add(std::string_view record);

    std::string header() const override { return m_header; }
    std::uint32_t rowCount() const override;
    std::size_t maxRecordBytes() const override { return m_longest; }
    char *write(char *out, std::uint32_t row) override;

private:
    std::string m_header;
    std::string m_text;
    std::vector<std::size_t> m_ends; // where each record ends in m_text
    std::size_t m_longest = 0;
};
