// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The 窗口 menu: the windows beside the main one, each with the key that opens it from any
// window. The entries are one list of actions owned by the main window (their keys are
// registered once, there); whoever attaches the tool windows sets it, and every window with a
// menu bar or a context menu lists it.
void setWindowEntries(QWidget &mainWindow, const QList<QAction *> &entries);
QList<QAction *> windowEntries(const QWidget &mainWindow);

// Adds "窗口(&W)" with the entries to `bar`, before `before` when given (a 帮助 menu).
QMenu *addWindowMenu(QMenuBar &bar, const QWidget &mainWindow, QMenu *before = nullptr);
// Adds the entries to a context menu as the submenu "窗口".
void addWindowSubmenu(QMenu &menu, const QWidget &mainWindow);
