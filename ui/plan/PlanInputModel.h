// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

class QUndoStack;

// One row of a plan as the user wrote it: a name, a number of hosts or a network in use, and
// the user's own subnet for check mode. Texts as typed (UTF-8): a mistake stays on its row,
// where the plan says what is wrong with it.
struct PlanEntry {
    std::string name;
    std::string value;
    std::string answer;

    bool operator==(const PlanEntry &) const = default;
};

// What the plan keeps beside its rows: the parent block as typed and the sizing options.
struct PlanSettings {
    std::string parent;
    bool gateway = false;
    bool p2p31 = false;
    int growthPercent = 0;

    bool operator==(const PlanSettings &) const = default;
};

// The plan being edited, as a table of its rows (名称, 主机数或网络, 我的子网) with the settings
// beside it. Every change made through the public operations is a step on the undo stack;
// the apply* functions are what the steps themselves call.
class PlanInputModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Name, Value, Answer, ColumnCount };

    explicit PlanInputModel(QObject *parent = nullptr);

    QUndoStack *undoStack() const { return m_undo; }
    const std::vector<PlanEntry> &entries() const { return m_entries; }
    const PlanSettings &settings() const { return m_settings; }

    // Edits, each one undo step. Rows to remove may come in any order.
    void setCell(int row, int column, const std::string &text);
    void insertEntries(int at, std::vector<PlanEntry> entries, const QString &what);
    void removeEntries(std::vector<int> rows);
    // Moves rows first..last one place up (-1) or down (+1).
    void moveEntries(int first, int last, int delta);
    // `merge` joins the step with the one before when both change the same setting, as typing
    // into the parent field does, key by key.
    void setSettings(const PlanSettings &settings, const QString &what, int mergeId = -1);

    // A plan opened from a file: no undo step, and the plan counts as saved.
    void replace(const PlanSettings &settings, std::vector<PlanEntry> entries);

    void applyCell(int row, int column, const std::string &text);
    void applyInsert(int at, const std::vector<PlanEntry> &entries);
    void applyRemove(const std::vector<int> &ascendingRows);
    // Puts removed rows back where they were.
    void applyRestore(const std::vector<int> &ascendingRows, const std::vector<PlanEntry> &entries);
    void applyMove(int first, int last, int delta);
    void applySettings(const PlanSettings &settings);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static std::string PlanEntry::*field(int column);

signals:
    // After every change of the rows or the settings.
    void edited();
    void settingsChanged();

private:
    std::vector<PlanEntry> m_entries;
    PlanSettings m_settings;
    QUndoStack *m_undo;
};
