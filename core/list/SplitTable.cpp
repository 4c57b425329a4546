// SPDX-License-Identifier: MIT
#include "core/list/SplitTable.h"

#include "core/address/Ipv6Text.h"
#include "core/address/SubnetIndex.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace {

// Presents a split as a table whose rows are computed on demand. The constructor fixes the last
// row and the shared address count; after that, appendCell and writeRow both turn a row number
// into its prefix through subnet(), which rejects rows past the end. The enumerators follow the
// order of Names, so a column number serves both.
enum Column { Index, Subnet, First, Last, Count };
constexpr std::array<std::string_view, 5> Names{"序号", "子网", "第一个地址", "最后一个地址",
                                                "地址数"};

char *put(char *out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

} // namespace

SplitTable::SplitTable(const IpPrefix &parent, int length, bool withCount)
    : m_parent(parent), m_length(length), m_withCount(withCount), m_lastRow(0)
{
    if (length < parent.length() || length > widthOf(parent.family()))
        throw std::invalid_argument("split length out of range");
    // Capping the length at 64 extra bits keeps within lastSubnetIndex's limit: ::/0 split at /128
    // ends at row 2^64 - 1.
    m_lastRow = lastSubnetIndex(parent, std::min(length, parent.length() + 64));
    // Kept as text because the count can exceed 64 bits: an IPv6 /64 holds 18446744073709551616
    // addresses.
    m_count = powerOfTwoText(widthOf(parent.family()) - length);
}

IpPrefix SplitTable::subnet(std::uint64_t row) const
{
    if (row > m_lastRow)
        throw std::out_of_range("no such subnet row");
    return nthSubnet(m_parent, m_length, row);
}

std::span<const std::string_view> SplitTable::columns() const
{
    // The count is the last name, so leaving it out is just a shorter span.
    return std::span(Names).first(m_withCount ? 5 : 4);
}

void SplitTable::appendCell(std::string &out, std::uint64_t row, int column) const
{
    const IpPrefix shown = subnet(row);
    switch (column) {
    case Index:
        out += std::to_string(row);
        return;
    case Subnet:
        out += prefixText(shown);
        return;
    case First:
        out += canonicalText(shown.first());
        return;
    case Last:
        out += canonicalText(shown.last());
        return;
    case Count:
        if (m_withCount) {
            out += m_count;
            return;
        }
        // Without the count column, its number is refused like an unknown one.
        break;
    }
    throw std::out_of_range("no such column");
}

bool SplitTable::isNumeric(int column) const
{
    return column == Index || column == Count;
}

std::size_t SplitTable::widestCell(int column) const
{
    // Built from the parent's last address, not from m_lastRow, which stops short of the end when
    // more than 64 bits are split.
    const IpPrefix last(m_parent.last(), m_length);
    switch (column) {
    case Index:
        return std::to_string(m_lastRow).size();
    case Subnet:
        return prefixText(last).size();
    case First:
        return canonicalText(last.first()).size();
    case Last:
        return canonicalText(last.last()).size();
    default:
        return m_count.size();
    }
}

char *SplitTable::writeRow(char *out, std::uint64_t row, const table::RowLayout &layout)
{
    const IpPrefix shown = subnet(row);
    return layout.write(out, [&](char *cell, auto endCell) {
        // Twenty characters hold any 64-bit number, so to_chars cannot run out of room here.
        cell = endCell(cell, std::to_chars(cell, cell + 20, row).ptr, Index);
        cell = endCell(cell, put(cell, prefixText(shown)), Subnet);
        cell = endCell(cell, put(cell, canonicalText(shown.first())), First);
        char *const last = put(cell, canonicalText(shown.last()));
        // Whichever cell comes last returns its bare end, without a call to endCell.
        return m_withCount ? put(endCell(cell, last, Last), m_count) : last;
    });
}
