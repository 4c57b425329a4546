// SPDX-License-Identifier: MIT
#include "ui/plan/PlanResultModel.h"

PlanResultModel::PlanResultModel(QObject *parent) : QAbstractTableModel(parent) {}

int PlanResultModel::rowCount(const QModelIndex &) const
{
    return 0;
}

int PlanResultModel::columnCount(const QModelIndex &) const
{
    return 0;
}

QVariant PlanResultModel::data(const QModelIndex &, int) const
{
    return {};
}

std::optional<std::pair<std::uint32_t, int>> PlanResultModel::subnetAt(int) const
{
    return std::nullopt;
}
