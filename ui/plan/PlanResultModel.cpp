// SPDX-License-Identifier: MIT
#include "ui/plan/PlanResultModel.h"

#include "core/plan/PlanTable.h"
#include "core/table/StoredTable.h"
#include "core/table/TableWriter.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// The relative luminance of WCAG, from 0 for black to 1 for white. Each sRGB channel is made
// linear first, since the three weights, which add up to 1, hold for light and not for the stored
// values.
double luminance(const QColor &colour)
{
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The free blocks' grey: the text colour taken toward the background, as far as keeps the
// contrast of WCAG AA (4.5:1) with some margin, in a light palette or a dark one.
QColor freeBlockColour(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    const double background = luminance(base) + 0.05;
    // Starts halfway to the background and steps back by 0.05 until the contrast reaches 4.8.
    // Black text on white: 0.5 gives about 3.98, 0.45 about 4.76 and 0.4 about 5.74, so the grey
    // at 0.4 is taken. The larger luminance is divided by the smaller, which makes the same test
    // work for light text on a dark background.
    for (double toward = 0.5; toward > 0; toward -= 0.05) {
        const QColor grey = QColor::fromRgbF(
            static_cast<float>(text.redF() + (base.redF() - text.redF()) * toward),
            static_cast<float>(text.greenF() + (base.greenF() - text.greenF()) * toward),
            static_cast<float>(text.blueF() + (base.blueF() - text.blueF()) * toward));
        const double foreground = luminance(grey) + 0.05;
        if (std::max(foreground, background) / std::min(foreground, background) >= 4.8)
            return grey;
    }
    // Where the text colour itself hardly stands out from the background no grey passes, and the
    // free blocks then look like ordinary rows.
    return text;
}

} // namespace

PlanResultModel::PlanResultModel(QObject *parent) : QAbstractTableModel(parent) {}

template <typename Assign>
void PlanResultModel::replace(int rows, int columns, bool checking, Assign assign)
{
    // m_columns starts at 0, so the first showing is a reset. A change of mode resets too, even
    // where the counts agree, since the columns then mean something else.
    if (columns != m_columns || checking != isChecking()) {
        beginResetModel();
        assign();
        m_columns = columns;
        endResetModel();
        return;
    }
    // The same columns: lines come or go at the end and every text may change, so the views
    // keep their column widths, selection and scroll position.
    const int before = rowCount();
    if (rows > before)
        beginInsertRows({}, before, rows - 1);
    else if (rows < before)
        beginRemoveRows({}, rows, before - 1);
    assign();
    if (rows > before)
        endInsertRows();
    else if (rows < before)
        endRemoveRows();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    // The check's names follow the parent's family.
    if (checking)
        emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

void PlanResultModel::showAllocation(const Plan &plan, PlanResult result, bool byAddress)
{
    const auto rows = static_cast<int>(result.rows.size() + result.free.size());
    const int columns =
        result.family == Family::V6 ? int{plan6_columns::Count} + 1 : int{plan_columns::Count} + 1;
    replace(rows, columns, false, [&] {
        m_plan = &plan;
        // The order is read from `result` before the move empties it, and the table is built after
        // the move, from the member that stays and not from the argument.
        std::vector<std::size_t> order =
            byAddress ? rowsByAddress(result) : std::vector<std::size_t>();
        m_result = std::move(result);
        m_table.emplace(plan, m_result, std::move(order));
        m_checkTable.reset();
        m_check.reset();
    });
}

void PlanResultModel::showCheck(const Plan &plan, PlanCheck check, bool withReference)
{
    const auto rows = static_cast<int>(check.rows.size());
    replace(rows, withReference ? PlanCheckTable::Reference + 1 : PlanCheckTable::Reference, true,
            [&] {
                m_plan = &plan;
                // Each table goes before the data it was built from, and the new one is built
                // last, from the check that the model now owns.
                m_table.reset();
                m_result = {};
                m_checkTable.reset();
                m_check = std::move(check);
                m_checkTable.emplace(plan, *m_check, withReference);
            });
}

int PlanResultModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_plan)
        return 0;
    if (m_check)
        return static_cast<int>(m_check->rows.size());
    return static_cast<int>(m_result.rows.size() + m_result.free.size());
}

int PlanResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

std::optional<std::size_t> PlanResultModel::planRow(int line) const
{
    const auto at = static_cast<std::size_t>(line);
    // A check keeps the plan's own order, so line and row are the same number and there is no line
    // without a row.
    if (m_check)
        return at;
    return m_table->planRow(at);
}

std::optional<IpPrefix> PlanResultModel::blockAt(int line) const
{
    // planRow() passes the line on without a check of its own, so the range is tested before it is
    // called.
    if (line < 0 || line >= rowCount())
        return std::nullopt;
    const std::optional<std::size_t> row = planRow(line);
    if (m_check) {
        const Verdict &verdict = m_check->rows[*row];
        if (verdict.state == VerdictState::NotChecked)
            return std::nullopt;
        return verdict.answer;
    }
    if (!row)
        return m_result.free[static_cast<std::size_t>(line) - m_result.rows.size()];
    const RowResult &result = m_result.rows[*row];
    return result.hasBlock() ? std::optional(result.block) : std::nullopt;
}

QString PlanResultModel::cellText(int line, int column) const
{
    // A check's table answers for each shown column. When allocating, the reason column lies past
    // the last column of m_table, so it is caught before that table is asked.
    if (m_checkTable)
        return text(m_checkTable->cellText(static_cast<std::uint64_t>(line), column));
    if (column == reasonColumn())
        return reason(line);
    // A wrong row's reason is whole in 说明; its 子网 cell only says so.
    const std::optional<std::size_t> row = planRow(line);
    if (row && column == plan_columns::Subnet && m_result.rows[*row].state == RowState::Error)
        return QStringLiteral("有误");
    return text(m_table->cellText(static_cast<std::uint64_t>(line), column));
}

QString PlanResultModel::reason(int line) const
{
    const std::optional<std::size_t> row = planRow(line);
    if (m_check)
        return text(m_check->rows[*row].reason);
    if (!row)
        return {};
    const RowResult &result = m_result.rows[*row];
    return result.state == RowState::DoesNotFit || result.state == RowState::Error
               ? text(result.reason)
               : QString();
}

QVariant PlanResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::ToolTipRole: {
        const QString why = reason(index.row());
        // An invalid QVariant rather than an empty string tells the view that there is no tooltip.
        return why.isEmpty() ? QVariant() : QVariant(why);
    }
    case Qt::ForegroundRole: {
        const std::optional<std::size_t> row = planRow(index.row());
        bool problem = false;
        bool free = !row;
        if (m_check)
            problem = m_check->rows[*row].state == VerdictState::Wrong;
        else if (row)
            problem = m_result.rows[*row].state == RowState::DoesNotFit ||
                      m_result.rows[*row].state == RowState::Error;
        if (problem)
            return QBrush(Qt::darkRed);
        // The palette is read at each request, so the grey fits the palette in force when the cell
        // is painted.
        if (free)
            return QBrush(freeBlockColour(QGuiApplication::palette()));
        return {};
    }
    default:
        return {};
    }
}

QVariant PlanResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // This also guards shown(): m_columns is 0 until something is shown, and until then there is
    // no table to take names from.
    if (section < 0 || section >= m_columns)
        return {};
    if (!m_check && section == reasonColumn())
        return QStringLiteral("说明");
    return text(std::string(shown().columns()[static_cast<std::size_t>(section)]));
}

std::string PlanResultModel::tsv(const std::vector<int> &lines)
{
    // The writer asks a table for rows in ascending order within a span: a span a line keeps
    // the order of `lines`.
    std::vector<table::RowSpan> spans;
    // No lines means the whole table as one span. A span names its last row, hence the - 1, and
    // the test for rows keeps 0 - 1 from becoming a huge unsigned number.
    if (lines.empty() && rowCount() > 0)
        spans.push_back({0, static_cast<std::uint64_t>(rowCount() - 1)});
    for (const int line : lines)
        spans.push_back({static_cast<std::uint64_t>(line), static_cast<std::uint64_t>(line)});
    return table::tableText(shown(), table::Style::Tsv, spans);
}

// Check mode exports what it shows; a plan exports its table's own columns, without the
// reasons that the window shows in a column of their own. The export gets a copy: the plan may
// change while it writes.
std::unique_ptr<table::Table> PlanResultModel::csvRecords() const
{
    return table::StoredTable::copyOf(shown());
}
