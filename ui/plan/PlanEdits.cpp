// SPDX-License-Identifier: MIT
#include "ui/plan/PlanEdits.h"

// Each step records what it needs when it is constructed, before the model changes, because
// pushing it onto a QUndoStack runs redo at once. Redo and undo then hand the recorded rows, texts
// or settings to the model's apply* functions, which push no steps themselves. Row numbers stay
// right because the stack undoes and redoes strictly in order.
CellEdit::CellEdit(PlanInputModel &model, int row, int column, std::string text)
    : m_model(model), m_row(row), m_column(column),
      m_before(model.entries()[static_cast<std::size_t>(row)].*PlanInputModel::field(column)),
      m_after(std::move(text))
{
    setText(QStringLiteral("修改第 %1 行").arg(row + 1));
}

void CellEdit::redo()
{
    m_model.applyCell(m_row, m_column, m_after);
}

void CellEdit::undo()
{
    m_model.applyCell(m_row, m_column, m_before);
}

RowsInsert::RowsInsert(PlanInputModel &model, int at, std::vector<PlanRow> entries,
                       const QString &text)
    : m_model(model), m_at(at), m_entries(std::move(entries))
{
    setText(text);
}

void RowsInsert::redo()
{
    m_model.applyInsert(m_at, m_entries);
}

void RowsInsert::undo()
{
    // The inserted rows still sit together from m_at, so m_at 2 with three entries gives 2, 3, 4,
    // ascending as applyRemove needs.
    std::vector<int> rows(m_entries.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = m_at + static_cast<int>(i);
    m_model.applyRemove(rows);
}

RowsRemove::RowsRemove(PlanInputModel &model, std::vector<int> rows)
    : m_model(model), m_rows(std::move(rows))
{
    // Copied now, because redo erases these rows from the model.
    m_entries.reserve(m_rows.size());
    for (const int row : m_rows)
        m_entries.push_back(model.entries()[static_cast<std::size_t>(row)]);
    setText(QStringLiteral("删除 %1 行").arg(m_rows.size()));
}

void RowsRemove::redo()
{
    m_model.applyRemove(m_rows);
}

void RowsRemove::undo()
{
    m_model.applyRestore(m_rows, m_entries);
}

RowsMove::RowsMove(PlanInputModel &model, int first, int last, int delta)
    : m_model(model), m_first(first), m_last(last), m_delta(delta)
{
    setText(delta < 0 ? QStringLiteral("上移") : QStringLiteral("下移"));
}

void RowsMove::redo()
{
    m_model.applyMove(m_first, m_last, m_delta);
}

void RowsMove::undo()
{
    // The block now stands m_delta away: rows 2..3 moved by 1 are at 3..4 and go back by -1.
    m_model.applyMove(m_first + m_delta, m_last + m_delta, -m_delta);
}

SettingsEdit::SettingsEdit(PlanInputModel &model, PlanSettings after, const QString &text,
                           int mergeId)
    : m_model(model), m_before(model.settings()), m_after(std::move(after)), m_mergeId(mergeId)
{
    setText(text);
}

void SettingsEdit::redo()
{
    m_model.applySettings(m_after);
}

void SettingsEdit::undo()
{
    m_model.applySettings(m_before);
}

bool SettingsEdit::mergeWith(const QUndoCommand *other)
{
    // Only the target is taken over; m_before stays that of the first step, so one undo takes back
    // the whole run.
    m_after = static_cast<const SettingsEdit *>(other)->m_after;
    return true;
}
