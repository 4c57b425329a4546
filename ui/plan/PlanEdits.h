// SPDX-License-Identifier: MIT
#pragma once

#include "ui/plan/PlanInputModel.h"

#include <QUndoCommand>

#include <utility>
#include <vector>

// The undo steps of a plan. Each keeps what it needs to go both ways and changes the model
// only through its apply* functions.

class CellEdit : public QUndoCommand
{
public:
    CellEdit(PlanInputModel &model, int row, int column, std::string text);
    void redo() override;
    void undo() override;

private:
    PlanInputModel &m_model;
    int m_row, m_column;
    // The cell's text as it was when the step was made, and the text redo writes.
    std::string m_before, m_after;
};

class RowsInsert : public QUndoCommand
{
public:
    RowsInsert(PlanInputModel &model, int at, std::vector<PlanRow> entries, const QString &text);
    void redo() override;
    void undo() override;

private:
    PlanInputModel &m_model;
    int m_at;
    // Kept after redo, which passes them by reference, so that the step can be redone after an
    // undo.
    std::vector<PlanRow> m_entries;
};

class RowsRemove : public QUndoCommand
{
public:
    // `rows` ascending, without repeats.
    RowsRemove(PlanInputModel &model, std::vector<int> rows);
    void redo() override;
    void undo() override;

private:
    PlanInputModel &m_model;
    // Numbers as they stood before the removal; m_entries[i] is the row that was at m_rows[i].
    std::vector<int> m_rows;
    std::vector<PlanRow> m_entries;
};

// Stores no row contents: a move is undone by the opposite move.
class RowsMove : public QUndoCommand
{
public:
    RowsMove(PlanInputModel &model, int first, int last, int delta);
    void redo() override;
    void undo() override;

private:
    PlanInputModel &m_model;
    // The block's first and last row before the move, both included.
    int m_first, m_last, m_delta;
};

class SettingsEdit : public QUndoCommand
{
public:
    SettingsEdit(PlanInputModel &model, PlanSettings after, const QString &text, int mergeId);
    void redo() override;
    void undo() override;
    // QUndoStack tries mergeWith only when two successive steps share an id other than -1, so -1
    // keeps a step separate.
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    PlanInputModel &m_model;
    PlanSettings m_before, m_after;
    int m_mergeId;
};
