// SPDX-License-Identifier: MIT
#include "core/summary/Block.h"

#include "core/address/DottedAddress.h"
#include "core/address/Ipv6Text.h"

namespace summary {

// Sends ranges and address pairs, by the family they carry at run time, to the 32-bit or 128-bit
// code, and writes prefixes as text in their family's notation.
void RangeList::add(const AddressRange &range)
{
    if (range.first.family == Family::V4)
        v4.push_back({wordOf<std::uint32_t>(range.first), wordOf<std::uint32_t>(range.last)});
    else
        v6.push_back({wordOf<Word128>(range.first), wordOf<Word128>(range.last)});
}

IpPrefix coveringPrefix(IpAddress first, IpAddress last)
{
    if (first.family == Family::V4)
        return prefixOf(coveringBlock(wordOf<std::uint32_t>(first), wordOf<std::uint32_t>(last)));
    return prefixOf(coveringBlock(wordOf<Word128>(first), wordOf<Word128>(last)));
}

void appendPrefix(std::string &out, const IpPrefix &prefix)
{
    if (prefix.family() == Family::V4)
        appendDotted(out, prefix.network().v4Value());
    else
        out += canonicalText(prefix.network());
    out += '/';
    out += std::to_string(prefix.length());
}

std::string formatPrefix(const IpPrefix &prefix)
{
    std::string text;
    appendPrefix(text, prefix);
    return text;
}

} // namespace summary
