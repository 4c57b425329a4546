// SPDX-License-Identifier: MIT
#include "core/table/CsvRecords.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

// Quotes single CSV fields, and packs finished records end to end in one buffer to be copied out
// by row. A record's start is the end noted for the one before it, so records must be added in row
// order.
void appendCsvField(std::string &out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        // An inner quote is doubled: a"b becomes "a""b".
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void PreparedCsvRecords::add(std::string_view record)
{
    // Rows are numbered in 32 bits; this limit keeps the cast in rowCount() exact.
    if (m_ends.size() == std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many records");
    m_text.append(record);
    m_ends.push_back(m_text.size());
    m_longest = std::max(m_longest, record.size());
}

std::uint32_t PreparedCsvRecords::rowCount() const
{
    return static_cast<std::uint32_t>(m_ends.size());
}

char *PreparedCsvRecords::write(char *out, std::uint32_t row)
{
    // at() throws for a row never added; the caller provides room for the record at out.
    const std::size_t begin = row == 0 ? 0 : m_ends.at(row - 1);
    const std::size_t length = m_ends.at(row) - begin;
    std::memcpy(out, m_text.data() + begin, length);
    return out + length;
}
