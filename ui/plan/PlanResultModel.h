// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <utility>

class PlanResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PlanResultModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    std::optional<std::pair<std::uint32_t, int>> subnetAt(int row) const;
};
