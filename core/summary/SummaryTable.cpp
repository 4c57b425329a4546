// SPDX-License-Identifier: MIT
#include "core/summary/SummaryTable.h"

#include "core/summary/Block.h"

namespace summary {

// Looks up a row's prefix in the viewed lists and writes one cell of it, computed afresh at each
// call.
IpPrefix PrefixTable::prefix(std::uint64_t row) const
{
    return m_prefixes[row];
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
        // The count is a power of two given by its exponent: an IPv4 /22 leaves 10 host bits, 2^10
        // addresses.
        const int hostBits = widthOf(prefix.family()) - prefix.length();
        out += powerOfTwoText(hostBits);
    }
    }
}

} // namespace summary
