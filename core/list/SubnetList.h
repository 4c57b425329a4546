// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

class IpPrefix; // core/address/IpAddress.h

// Every subnet of a parent block that holds an address, at a given prefix length.
//
// The parent is the address's network at a shorter prefix: by default its classful network
// (the `networkBits` the calculator counts subnet bits from), or any block from /1 on; with
// s = prefix - parentPrefix subnet bits it splits into 2^s subnets in address order. Nothing is
// stored per subnet: row(i) computes subnet i from its index, so a list of 2^24 rows costs what a
// list of 4 does. Plain unsigned arithmetic on the 32-bit address, no digit texts.
//
// Usable range and host count follow the window's rules: network + 1 .. broadcast - 1 and
// 2^h - 2 up to /30; both addresses and 2 at /31; the address itself and 1 at /32.

struct SubnetRow {
    std::uint32_t index = 0; // 0-based position in the list
    std::uint32_t network = 0, first = 0, last = 0, broadcast = 0;
    std::uint64_t hosts = 0;
    // Whether the classic 2^s - 2 count ("最大子网数") includes this subnet: it leaves out the
    // first (subnet zero) and the last (all ones) when there are subnet bits at all.
    bool classicCounted = true;
};

// The prefix length of the block a list splits, when it is not the classful network.
struct ParentPrefix {
    int length = 0;
};

class SubnetList
{
public:
    SubnetList() = default;
    // The classful network: `prefix` 1..32; `networkBits` 8, 16 or 24 (anything below 1 means
    // no class yet, and more than `prefix` a prefix inside the network part: no rows).
    SubnetList(std::uint32_t address, int prefix, int networkBits);
    // Any block: `prefix` 1..32 and `parent.length` 1..prefix, or std::invalid_argument.
    // (10.20.30.40 at /24 in parent /16 lists the 256 subnets of 10.20.0.0/16.)
    SubnetList(std::uint32_t address, int prefix, ParentPrefix parent);

    std::uint32_t address() const { return m_address; }
    int prefix() const { return m_prefix; }
    int parentPrefix() const { return m_parentPrefix; }
    // The classful list's name for the parent's prefix length.
    int networkBits() const { return m_parentPrefix; }
    int subnetBits() const { return m_prefix - m_parentPrefix; }
    int hostBits() const { return 32 - m_prefix; }

    // The block that is split, and the number of addresses in each subnet.
    std::uint32_t parentNetwork() const { return m_parent; }
    std::uint64_t addressesPerSubnet() const { return std::uint64_t{1} << hostBits(); }
    std::uint64_t hostsPerSubnet() const;

    // 2^s rows for s >= 0 (2^24 for a class A network at /32, 2^31 for a /1); none for s < 0.
    std::uint32_t rowCount() const { return m_rowCount; }
    // Row `index` (< rowCount()).
    SubnetRow row(std::uint32_t index) const;
    // The subnet of row `index` as the prefix type both families share.
    IpPrefix subnet(std::uint32_t index) const;
    // The row of the subnet that holds address() (0 when there are no rows).
    std::uint32_t addressRow() const;

    // The same rows as `other`, cell for cell (`other` may hold another address of them).
    bool hasSameRows(const SubnetList &other) const;

    bool operator==(const SubnetList &) const = default;

private:
    void split(int parentPrefix);

    std::uint32_t m_address = 0;
    int m_prefix = 32;
    int m_parentPrefix = 33; // no rows
    std::uint32_t m_parent = 0;
    std::uint32_t m_rowCount = 0;
};
