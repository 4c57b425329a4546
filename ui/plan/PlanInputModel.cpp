// SPDX-License-Identifier: MIT
#include "ui/plan/PlanInputModel.h"

#include "ui/plan/PlanEdits.h"

#include <QUndoStack>

#include <algorithm>

// Holds the plan's rows and settings and turns each edit into an undo step. A public edit first
// checks or tidies its arguments and drops changes that would do nothing, then pushes a command;
// the push runs the command's redo, which comes back through an apply* function. That function
// alters m_plan, wraps row changes in Qt's begin and end calls so that views stay in step, and
// emits edited. Calling an apply* function directly would change the plan behind the stack's back
// and leave recorded row numbers stale. Only replace goes round the stack, and it clears it.
PlanInputModel::PlanInputModel(QObject *parent)
    : QAbstractTableModel(parent), m_undo(new QUndoStack(this))
{}

// Gives a pointer to member, so reading, comparing and writing a cell share one column mapping.
// Any column other than Name and Value falls to answer, so callers check the range first.
std::string PlanRow::*PlanInputModel::field(int column)
{
    switch (column) {
    case Name:
        return &PlanRow::name;
    case Value:
        return &PlanRow::value;
    default:
        return &PlanRow::answer;
    }
}

void PlanInputModel::setCell(int row, int column, const std::string &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return;
    // An editor closed without a change must not leave an empty step on the stack.
    if (m_plan.rows[static_cast<std::size_t>(row)].*field(column) != text)
        m_undo->push(new CellEdit(*this, row, column, text));
}

void PlanInputModel::insertEntries(int at, std::vector<PlanRow> entries, const QString &what)
{
    if (entries.empty())
        return;
    // A position past either end becomes the nearest end: with 4 rows, 9 inserts at 4, after the
    // last row.
    at = std::clamp(at, 0, rowCount());
    m_undo->push(new RowsInsert(*this, at, std::move(entries), what));
}

void PlanInputModel::removeEntries(std::vector<int> rows)
{
    // RowsRemove and applyRemove rely on ascending, distinct, existing rows. With 4 rows, {3, 1,
    // 3, 7} becomes {1, 3}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return row < 0 || row >= rowCount(); });
    if (!rows.empty())
        m_undo->push(new RowsRemove(*this, std::move(rows)));
}

void PlanInputModel::moveEntries(int first, int last, int delta)
{
    // Moves go one place at a time, as applyMove can only swap the block with a single neighbour.
    // A block already at the top cannot go up, nor one at the bottom down.
    if (first < 0 || last < first || first + delta < 0 || last + delta >= rowCount() ||
        (delta != -1 && delta != 1))
        return;
    m_undo->push(new RowsMove(*this, first, last, delta));
}

void PlanInputModel::setSettings(const PlanSettings &settings, const QString &what, int mergeId)
{
    if (settings != this->settings())
        m_undo->push(new SettingsEdit(*this, settings, what, mergeId));
}

void PlanInputModel::replace(Plan plan)
{
    beginResetModel();
    m_plan = std::move(plan);
    endResetModel();
    // The old steps hold row numbers and texts of the plan just replaced. They are dropped before
    // the signals below, whose listeners then see the new plan with an empty stack.
    m_undo->clear();
    emit settingsChanged();
    emit edited();
}

void PlanInputModel::applyCell(int row, int column, const std::string &text)
{
    m_plan.rows[static_cast<std::size_t>(row)].*field(column) = text;
    emit dataChanged(index(row, column), index(row, column));
    emit edited();
}

void PlanInputModel::applyInsert(int at, const std::vector<PlanRow> &entries)
{
    // Qt wants the last new row included: three entries at 2 are rows 2..4. An empty list would
    // give a last row before the first, which insertEntries rules out.
    beginInsertRows({}, at, at + static_cast<int>(entries.size()) - 1);
    m_plan.rows.insert(m_plan.rows.begin() + at, entries.begin(), entries.end());
    endInsertRows();
    emit edited();
}

void PlanInputModel::applyRemove(const std::vector<int> &ascendingRows)
{
    // Runs of neighbouring rows go in one step each, from the last run to the first.
    for (std::size_t end = ascendingRows.size(); end > 0;) {
        // Going from the end keeps the smaller row numbers valid. For {1, 2, 5}, row 5 goes first,
        // then rows 1..2 together.
        std::size_t start = end - 1;
        while (start > 0 && ascendingRows[start - 1] + 1 == ascendingRows[start])
            --start;
        const int first = ascendingRows[start];
        const int last = ascendingRows[end - 1];
        beginRemoveRows({}, first, last);
        m_plan.rows.erase(m_plan.rows.begin() + first, m_plan.rows.begin() + last + 1);
        endRemoveRows();
        end = start;
    }
    emit edited();
}

void PlanInputModel::applyRestore(const std::vector<int> &ascendingRows,
                                  const std::vector<PlanRow> &entries)
{
    // Ascending: each run of neighbouring rows goes back where it was, the rows before it
    // already in place.
    for (std::size_t start = 0; start < ascendingRows.size();) {
        // For {1, 2, 5}, entries 0 and 1 go in at 1, then entry 2 at 5, which is right only
        // because the first two are already back.
        std::size_t end = start + 1;
        while (end < ascendingRows.size() && ascendingRows[end] == ascendingRows[end - 1] + 1)
            ++end;
        const int at = ascendingRows[start];
        beginInsertRows({}, at, at + static_cast<int>(end - start) - 1);
        m_plan.rows.insert(m_plan.rows.begin() + at, entries.begin() + static_cast<long>(start),
                           entries.begin() + static_cast<long>(end));
        endInsertRows();
        start = end;
    }
    emit edited();
}

void PlanInputModel::applyMove(int first, int last, int delta)
{
    // Qt's destination is the row the moved rows go before, counted before the move.
    const int destination = delta < 0 ? first - 1 : last + 2;
    beginMoveRows({}, first, last, {}, destination);
    // The neighbour jumps over the block. Rows 2..3 going up have destination 1, and row 1 ends at
    // 3; going down they have destination 5, and row 4 ends at 2.
    const auto begin = m_plan.rows.begin();
    if (delta < 0)
        std::rotate(begin + first - 1, begin + first, begin + last + 1);
    else
        std::rotate(begin + first, begin + last + 1, begin + last + 2);
    endMoveRows();
    emit edited();
}

void PlanInputModel::applySettings(const PlanSettings &settings)
{
    // Read before the parent is overwritten, because the heading of the Value column depends on
    // the family and views must be told when it changes.
    const Family before = parentFamily(m_plan.parent);
    m_plan.parent = settings.parent;
    m_plan.options = settings.options;
    if (parentFamily(m_plan.parent) != before)
        emit headerDataChanged(Qt::Horizontal, Value, Value);
    emit settingsChanged();
    emit edited();
}

int PlanInputModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so Qt expects 0 under any valid parent.
    return parent.isValid() ? 0 : static_cast<int>(m_plan.rows.size());
}

int PlanInputModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlanInputModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    // Editing starts from the same text that is shown.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return QString::fromStdString(m_plan.rows[static_cast<std::size_t>(index.row())].*
                                  field(index.column()));
}

QVariant PlanInputModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case Name:
        return QStringLiteral("名称");
    case Value:
        // Under an IPv6 parent a row asks for /64s or a length.
        return parentFamily(m_plan.parent) == Family::V6
                   ? QStringLiteral("/64 个数、/长度或已用网络")
                   : QStringLiteral("主机数或已用网络");
    case Answer:
        return QStringLiteral("我的子网");
    default:
        return {};
    }
}

Qt::ItemFlags PlanInputModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool PlanInputModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Text typed in a view is trimmed here; setCell itself stores what it is given. The result is
    // true even when the text is unchanged and no step is pushed.
    setCell(index.row(), index.column(), value.toString().trimmed().toStdString());
    return true;
}
