// SPDX-License-Identifier: MIT
#include "core/summary/Block.h"

#include "core/address/DottedAddress.h"

#include <algorithm>
#include <bit>

namespace summary {

Block coveringBlock(std::uint32_t first, std::uint32_t last)
{
    const int prefix = std::countl_zero(first ^ last);
    const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
    return {first & mask, prefix};
}

void appendBlocks(Range range, std::vector<Block> &out)
{
    // The largest aligned block that starts at `first` and stays inside the range, until the
    // range is used up; 64-bit so that the step past 255.255.255.255 does not wrap.
    std::uint64_t first = range.first;
    const std::uint64_t end = std::uint64_t{range.last} + 1;
    while (first < end) {
        const int alignment = first == 0 ? 32 : std::countr_zero(first);
        const int fits = static_cast<int>(std::bit_width(end - first)) - 1;
        const int hostBits = std::min(alignment, fits);
        out.push_back({static_cast<std::uint32_t>(first), 32 - hostBits});
        first += std::uint64_t{1} << hostBits;
    }
}

void appendBlock(std::string &out, const Block &block)
{
    appendDotted(out, block.network);
    out += '/';
    out += std::to_string(block.prefix);
}

std::string formatBlock(const Block &block)
{
    std::string text;
    appendBlock(text, block);
    return text;
}

} // namespace summary
