// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Address ranges and CIDR blocks, the two shapes every summary works in. All arithmetic is
// unsigned; sizes are 64-bit so that 0.0.0.0/0 (2^32 addresses) and ranges that end at
// 255.255.255.255 need no special case.
namespace summary {

// first..last, both included (first <= last).
struct Range {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    std::uint64_t size() const { return std::uint64_t{last} - first + 1; }
    bool operator==(const Range &) const = default;
};

// network/prefix, prefix 0..32, no host bits set in network.
struct Block {
    std::uint32_t network = 0;
    int prefix = 32;

    std::uint64_t size() const { return std::uint64_t{1} << (32 - prefix); }
    std::uint32_t last() const { return static_cast<std::uint32_t>(network + (size() - 1)); }
    Range range() const { return {network, last()}; }
    bool operator==(const Block &) const = default;
};

// The smallest block that holds both addresses.
Block coveringBlock(std::uint32_t first, std::uint32_t last);

// The fewest blocks that cover exactly `range`, in address order, appended to `out`
// (10.0.0.5-10.0.0.12 → 10.0.0.5/32, 10.0.0.6/31, 10.0.0.8/30, 10.0.0.12/32).
void appendBlocks(Range range, std::vector<Block> &out);

// "a.b.c.d/p", always with the prefix length, /32 included.
std::string formatBlock(const Block &block);
void appendBlock(std::string &out, const Block &block);

} // namespace summary
