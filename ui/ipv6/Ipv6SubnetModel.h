// SPDX-License-Identifier: MIT
#pragma once

// moc of Qt 6.4 cannot parse the concepts that <compare> brings in; it needs none of this.
#ifndef Q_MOC_RUN
#include "core/address/IpAddress.h"
#endif

#include <QAbstractTableModel>

#include <cstdint>

// A prefix split at a longer length, up to 2^64 subnets, as rows 序号, 子网, 第一个地址 and
// 最后一个地址. An item model counts rows in int, so the model shows a window of at most
// WindowRows subnets that starts at a 64-bit number; moving to a subnet outside it moves the
// window. Cells are computed when asked for: nothing is kept per row.
class Ipv6SubnetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int WindowRows = 1 << 20;

    explicit Ipv6SubnetModel(QObject *parent = nullptr);

    // Another split resets the model to its first window; the same one changes nothing.
    void setSplit(const IpPrefix &parent, int length);
    const IpPrefix &parentPrefix() const { return m_parent; }
    int length() const { return m_length; }
    std::uint64_t lastIndex() const { return m_lastIndex; }
    // The number of the subnet in the first row.
    std::uint64_t firstShown() const { return m_offset; }
    // The row of subnet `index` (at most lastIndex()), moving the window to hold it if need be.
    int rowOf(std::uint64_t index);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    IpPrefix m_parent{IpAddress{}, 0};
    int m_length = 0;
    std::uint64_t m_lastIndex = 0;
    std::uint64_t m_offset = 0;
    int m_rows = 0; // none until a split is set
};
