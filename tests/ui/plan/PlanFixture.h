// SPDX-License-Identifier: MIT
#pragma once

// What the planner tests share beyond the main window: the planner, its two tables, and rows
// entered the way a user enters them.

#include "../ListFixture.h"

#include "core/plan/PlanCheckTable.h"
#include "ui/plan/PlanInputModel.h"
#include "ui/plan/PlanWindow.h"
#include "ui/shared/LargeTableView.h"
#include "ui/shared/TableModel.h"

#include <QAbstractItemView>
#include <QInputMethodEvent>

class PlanFixture : public ListFixture
{
protected:
    PlanWindow *planWindow()
    {
        return form().findChild<PlanWindow *>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Ctrl+Shift+P in the main window, made active first as the window manager would.
    PlanWindow *openPlan()
    {
        form().activateWindow();
        if (!QTest::qWaitForWindowActive(&form()))
            return nullptr;
        QTest::keyClick(&form(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        PlanWindow *window = planWindow();
        // A child window counts as active with its parent; wait until it really is.
        if (!window ||
            !QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
            return nullptr;
        // A changed plan would ask on closing; the tests that ask for it set their own.
        window->setCloseQuestion([](QWidget *) { return QMessageBox::Discard; });
        return window;
    }
    LargeTableView *rowsView() { return planWindow()->rowsView(); }
    LargeTableView *resultsView() { return planWindow()->resultsView(); }
    PlanInputModel *input() { return planWindow()->input(); }
    template <typename T = QWidget> T *planControl(const QString &name)
    {
        auto *widget = planWindow()->findChild<T *>(name);
        if (!widget)
            qFatal("no planner control %s", qPrintable(name));
        return widget;
    }

    // Types `text` as a user does: ASCII key by key, anything else committed by an input
    // method, as a Chinese one commits "销售部".
    static void typeText(QWidget *widget, const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(widget, QString(c));
            } else {
                QInputMethodEvent event;
                event.setCommitString(QString(c));
                QApplication::sendEvent(widget, &event);
            }
        }
    }

    // F2 on a cell of the rows table, as a user starts editing it: the cell's editor, or null.
    QWidget *editCell(int row, int column)
    {
        LargeTableView *view = rowsView();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        QTest::keyClick(view, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        return editor != view ? editor : nullptr;
    }
    // Types `text` into a cell of the rows table as a user does: select it, type, Enter.
    void typeCell(int row, int column, const QString &text)
    {
        QWidget *editor = editCell(row, column);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the editor's text queued
    }
    // A new row through the 添加 button, then its name and hosts typed in.
    void addRow(const QString &name, const QString &value)
    {
        const int row = input()->rowCount();
        QTest::mouseClick(planControl<QWidget>(QStringLiteral("add")), Qt::LeftButton);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != rowsView());
        typeText(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        typeCell(row, PlanInputModel::Value, value);
    }
    void setParentText(const QString &text)
    {
        auto *parent = planControl<QLineEdit>(QStringLiteral("parent"));
        parent->setFocus();
        parent->selectAll();
        QTest::keyClick(parent, Qt::Key_Delete);
        typeText(parent, text);
    }

    QString resultCell(int row, int column)
    {
        return resultsView()->model()->index(row, column).data().toString();
    }
    // The results' 说明 column, found by its header; -1 when they have none.
    int reasonColumn()
    {
        const QAbstractItemModel *model = resultsView()->model();
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == QStringLiteral("说明"))
                return column;
        return -1;
    }
    QStringList resultRow(int row)
    {
        QStringList cells;
        for (int column = 0; column < resultsView()->model()->columnCount(); ++column)
            cells << resultCell(row, column);
        return cells;
    }
    QStringList rowTexts()
    {
        QStringList rows;
        for (int row = 0; row < input()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < PlanInputModel::ColumnCount; ++column)
                cells << input()->index(row, column).data().toString();
            rows << cells.join(u'|');
        }
        return rows;
    }
};
