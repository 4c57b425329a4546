// SPDX-License-Identifier: MIT
#include "core/summary/SummaryTable.h"

namespace summary {

void PrefixTable::appendCell(std::string &out, std::uint64_t row, int column) const
{
    const bool v4 = row < m_prefixes.v4.size();
    const IpPrefix &prefix = v4 ? m_prefixes.v4[row] : m_prefixes.v6[row - m_prefixes.v4.size()];
    switch (column) {
    case 0:
        out += v4 ? "IPv4" : "IPv6";
        break;
    case 1:
        appendPrefix(out, prefix);
        break;
    default: {
        const int hostBits = widthOf(prefix.family()) - prefix.length();
        out += powerOfTwoText(hostBits);
    }
    }
}

} // namespace summary
