// SPDX-License-Identifier: MIT
#pragma once

#include "core/plan/Plan.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

class QUndoStack;

// What the plan keeps beside its rows: the parent block as typed and the sizing options.
struct PlanSettings {
    std::string parent;
    PlanOptions options;

    bool operator==(const PlanSettings &) const = default;
};

// The plan being edited (core/plan/Plan.h), as a table of its rows (名称, 主机数或已用网络,
// 我的子网) with the parent and options beside it. Every change made through the public operations
// is a step on the undo stack; the apply* functions are what the steps themselves call.
class PlanInputModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Name, Value, Answer, ColumnCount };

    explicit PlanInputModel(QObject *parent = nullptr);

    QUndoStack *undoStack() const { return m_undo; }
    // The plan as the core reads it: rows as typed, in the user's order.
    const Plan &plan() const { return m_plan; }
    const std::vector<PlanRow> &entries() const { return m_plan.rows; }
    PlanSettings settings() const { return {m_plan.parent, m_plan.options}; }

    // Edits, each one undo step. Rows to remove may come in any order.
    void setCell(int row, int column, const std::string &text);
    void insertEntries(int at, std::vector<PlanRow> entries, const QString &what);
    void removeEntries(std::vector<int> rows);
    // Moves rows first..last one place up (-1) or down (+1).
    void moveEntries(int first, int last, int delta);
    // `merge` joins the step with the one before when both change the same setting, as typing
    // into the parent field does, key by key.
    void setSettings(const PlanSettings &settings, const QString &what, int mergeId = -1);

    // A plan opened from a file: no undo step, and the plan counts as saved.
    void replace(Plan plan);

    void applyCell(int row, int column, const std::string &text);
    void applyInsert(int at, const std::vector<PlanRow> &entries);
    void applyRemove(const std::vector<int> &ascendingRows);
    // Puts removed rows back where they were.
    void applyRestore(const std::vector<int> &ascendingRows, const std::vector<PlanRow> &entries);
    void applyMove(int first, int last, int delta);
    void applySettings(const PlanSettings &settings);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static std::string PlanRow::*field(int column);

signals:
    // After every change of the rows or the settings.
    void edited();
    void settingsChanged();

private:
    Plan m_plan;
    QUndoStack *m_undo;
};
