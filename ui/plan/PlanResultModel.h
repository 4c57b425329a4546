// SPDX-License-Identifier: MIT
#pragma once

#include "core/plan/PlanCheck.h"
#include "core/plan/PlanCheckTable.h"
#include "core/plan/PlanTable.h"
#include "core/plan/Vlsm.h"
#include "core/table/Table.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The result of a plan as a table. Allocating, it has the result columns (core/plan/PlanTable.h)
// and a 说明 column with the reason of a row that does not fit or is wrong: one line per row of
// the plan, in the user's order or by address, then one per free block ("空闲"). Checking, it
// has the check's columns (core/plan/PlanCheckTable.h).
//
// Cells are formatted by the core when they are asked for; the model keeps the result and the
// order of its lines, nothing per cell.
class PlanResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PlanResultModel(QObject *parent = nullptr);

    // `plan` must live as long as the model shows it (the planner's own plan does).
    void showAllocation(const Plan &plan, PlanResult result, bool byAddress);
    void showCheck(const Plan &plan, PlanCheck check, bool withReference);

    bool isChecking() const { return m_check.has_value(); }
    // 说明, after the result columns of the plan's family; allocating only.
    int reasonColumn() const { return m_columns - 1; }
    const PlanResult &result() const { return m_check ? m_check->reference : m_result; }
    const std::optional<PlanCheck> &check() const { return m_check; }

    // The block a line stands for, if it has one: a placed or fixed row, a free block, or in
    // check mode the user's own subnet.
    std::optional<IpPrefix> blockAt(int line) const;

    // The lines (all when `lines` is empty) with the header as tab-separated text, and every
    // line as CSV records for the export: the result columns when allocating (the 说明 column
    // is the window's own), the shown columns when checking.
    std::string tsv(const std::vector<int> &lines);
    std::unique_ptr<table::Table> csvRecords() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Replaces what is shown; only other columns reset the views.
    template <typename Assign> void replace(int rows, int columns, bool checking, Assign assign);
    // The plan row of a line, or none for a free block.
    std::optional<std::size_t> planRow(int line) const;
    QString cellText(int line, int column) const;
    QString reason(int line) const;
    // The table of what is shown: the check's, or the plan's result without 说明.
    const table::Table &shown() const
    {
        return m_checkTable ? *m_checkTable : static_cast<const table::Table &>(*m_table);
    }
    table::Table &shown()
    {
        return m_checkTable ? *m_checkTable : static_cast<table::Table &>(*m_table);
    }

    const Plan *m_plan = nullptr;
    PlanResult m_result;
    std::optional<PlanResultTable> m_table; // of m_result, in the order shown
    std::optional<PlanCheck> m_check;
    std::optional<PlanCheckTable> m_checkTable; // of m_check
    int m_columns = 0;
};
