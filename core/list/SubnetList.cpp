// SPDX-License-Identifier: MIT
#include "core/list/SubnetList.h"

#include "core/address/IpAddress.h"

#include <stdexcept>

namespace {

// Computes the subnets of a parent block by bit arithmetic. Both constructors hand a parent length
// to split, which fixes the masked parent address and the row count; row then derives a whole
// subnet from its index, and addressRow goes the other way, from the held address to an index. The
// mask helper treats 0 and 32 bits apart, because shifting a 32-bit value by 32 is undefined.
std::uint32_t maskOf(int bits)
{
    return bits <= 0 ? 0 : bits >= 32 ? ~std::uint32_t{0} : ~std::uint32_t{0} << (32 - bits);
}

} // namespace

SubnetList::SubnetList(std::uint32_t address, int prefix, int networkBits)
    : m_address(address), m_prefix(prefix)
{
    // 33 is longer than any valid prefix, so subnetBits() comes out negative and split sets no
    // rows.
    split(networkBits < 1 ? 33 : networkBits); // not classified yet: nothing to split
}

SubnetList::SubnetList(std::uint32_t address, int prefix, ParentPrefix parent)
    : m_address(address), m_prefix(prefix)
{
    if (parent.length < 1 || parent.length > prefix)
        throw std::invalid_argument("parent prefix length must be 1..prefix");
    split(parent.length);
}

void SubnetList::split(int parentPrefix)
{
    if (m_prefix < 1 || m_prefix > 32)
        throw std::invalid_argument("prefix length must be 1..32");
    m_parentPrefix = parentPrefix;
    m_parent = m_address & maskOf(parentPrefix);
    // subnetBits() reads m_parentPrefix, so that must be assigned first. A /26 in a /24 gives s =
    // 2 and 4 rows.
    const int s = subnetBits();
    // s <= 31: a parent is at least /1.
    m_rowCount = s < 0 ? 0 : std::uint32_t{1} << s;
}

std::uint64_t SubnetList::hostsPerSubnet() const
{
    const int h = hostBits();
    return h == 0 ? 1 : h == 1 ? 2 : (std::uint64_t{1} << h) - 2;
}

SubnetRow SubnetList::row(std::uint32_t index) const
{
    if (index >= m_rowCount)
        throw std::out_of_range("no such subnet row");
    SubnetRow row;
    row.index = index;
    const int h = hostBits();
    // h is 0..31 (prefix >= 1), and index < 2^s with s + h <= 31: no bit is shifted out.
    row.network = m_parent | (index << h);
    row.broadcast = row.network | ~maskOf(m_prefix);
    const bool inside = m_prefix <= 30; // /31 and /32 use every address they have
    row.first = inside ? row.network + 1 : row.network;
    row.last = inside ? row.broadcast - 1 : row.broadcast;
    row.hosts = hostsPerSubnet();
    // A lone row is first and last at once but has no subnet bits, so it counts; of two rows,
    // neither does.
    row.classicCounted = m_rowCount == 1 || (index != 0 && index != m_rowCount - 1);
    return row;
}

IpPrefix SubnetList::subnet(std::uint32_t index) const
{
    return IpPrefix(IpAddress::v4(row(index).network), m_prefix);
}

std::uint32_t SubnetList::addressRow() const
{
    if (m_rowCount == 0)
        return 0;
    return (m_address >> hostBits()) & (m_rowCount - 1);
}

bool SubnetList::hasSameRows(const SubnetList &other) const
{
    return m_rowCount == other.m_rowCount && m_prefix == other.m_prefix &&
           m_parentPrefix == other.m_parentPrefix && m_parent == other.m_parent;
}
