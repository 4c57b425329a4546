// SPDX-License-Identifier: MIT
#include "core/summary/SummaryTable.h"

namespace summary {

IpPrefix PrefixTable::prefix(std::uint64_t row) const
{
    return row < m_prefixes.v4.size() ? m_prefixes.v4[row]
                                      : m_prefixes.v6[row - m_prefixes.v4.size()];
}

void PrefixTable::appendCell(std::string &out, std::uint64_t row, int column) const
{
    const IpPrefix prefix = this->prefix(row);
    switch (column) {
    case 0:
        out += prefix.family() == Family::V4 ? "IPv4" : "IPv6";
        break;
    case PrefixColumn:
        appendPrefix(out, prefix);
        break;
    default: {
        const int hostBits = widthOf(prefix.family()) - prefix.length();
        out += powerOfTwoText(hostBits);
    }
    }
}

} // namespace summary
