// SPDX-License-Identifier: MIT
#include "ui/ipv6/Ipv6SubnetModel.h"

#include "core/address/Ipv6Text.h"
#include "core/address/SubnetIndex.h"

#include <array>

namespace {

// Presents a split prefix as table rows through a window that can slide over 64-bit subnet
// numbers. setSplit() fixes the parent, the length and the last number, and data() turns a row
// into a subnet by adding m_offset. rowOf() is the way to a number outside the window: it resets
// the model at another offset, so rows and indexes taken before the call no longer name the same
// subnets.
constexpr std::array<const char *, 4> Names{"序号", "子网", "第一个地址", "最后一个地址"};

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

Ipv6SubnetModel::Ipv6SubnetModel(QObject *parent) : QAbstractTableModel(parent) {}

void Ipv6SubnetModel::setSplit(const IpPrefix &parent, int length)
{
    // Without the row check, a first split equal to the default members would be taken as already
    // set and show no rows.
    if (m_rows > 0 && parent == m_parent && length == m_length)
        return;
    beginResetModel();
    m_parent = parent;
    m_length = length;
    m_lastIndex = lastSubnetIndex(parent, length);
    m_offset = 0;
    // The minimum comes before the + 1: a last number of 2^64 - 1 would wrap to 0 if one were
    // added first.
    m_rows = static_cast<int>(std::min<std::uint64_t>(m_lastIndex, WindowRows - 1) + 1);
    endResetModel();
}

int Ipv6SubnetModel::rowOf(std::uint64_t index)
{
    if (index - m_offset < static_cast<std::uint64_t>(m_rows))
        return static_cast<int>(index - m_offset); // wraps to a large number below the window
    beginResetModel();
    // Windows start at multiples of WindowRows: subnet 1,500,000 gives offset 1,048,576 and row
    // 451,424.
    m_offset = index - index % WindowRows;
    m_rows = static_cast<int>(std::min<std::uint64_t>(m_lastIndex - m_offset, WindowRows - 1) + 1);
    endResetModel();
    return static_cast<int>(index - m_offset);
}

int Ipv6SubnetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int Ipv6SubnetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Names.size());
}

QVariant Ipv6SubnetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == 0 ? Qt::AlignRight | Qt::AlignVCenter
                                                       : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const std::uint64_t number = m_offset + static_cast<std::uint64_t>(index.row());
    const IpPrefix subnet = nthSubnet(m_parent, m_length, number);
    switch (index.column()) {
    case 0:
        return QString::number(number);
    case 1:
        return latin1(prefixText(subnet));
    case 2:
        return latin1(canonicalText(subnet.first()));
    default:
        return latin1(canonicalText(subnet.last()));
    }
}

QVariant Ipv6SubnetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(Names.size()))
        return {};
    return QString::fromUtf8(Names[static_cast<std::size_t>(section)]);
}
