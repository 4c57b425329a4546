// SPDX-License-Identifier: MIT
#include "core/summary/PrefixList.h"

namespace summary {

// Splits prefixes by family into lists of word blocks; the constructor feeds push_back one by one,
// which keeps the given order within each family.
PrefixList::PrefixList(std::span<const IpPrefix> prefixes)
{
    for (const IpPrefix &prefix : prefixes)
        push_back(prefix);
}

void PrefixList::push_back(const IpPrefix &prefix)
{
    if (prefix.family() == Family::V4)
        m_v4.push_back(wordBlockOf<std::uint32_t>(prefix));
    else
        m_v6.push_back(wordBlockOf<Word128>(prefix));
}

} // namespace summary
