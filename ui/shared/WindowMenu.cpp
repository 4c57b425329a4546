// SPDX-License-Identifier: MIT
#include "ui/shared/WindowMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// Kept as a child of the main window, so the list lives and dies with the actions it names.
class WindowEntries : public QObject
{
public:
    explicit WindowEntries(QWidget &mainWindow) : QObject(&mainWindow) {}
    QList<QPointer<QAction>> actions;
};

WindowEntries *entriesOf(const QWidget &mainWindow)
{
    // Without a meta-object of its own, the class is found by its C++ type.
    for (QObject *child : mainWindow.children())
        if (auto *entries = dynamic_cast<WindowEntries *>(child))
            return entries;
    return nullptr;
}

} // namespace

void setWindowEntries(QWidget &mainWindow, const QList<QAction *> &entries)
{
    WindowEntries *held = entriesOf(mainWindow);
    if (!held)
        held = new WindowEntries(mainWindow);
    held->actions.clear();
    for (QAction *action : entries)
        held->actions.append(action);
}

QList<QAction *> windowEntries(const QWidget &mainWindow)
{
    QList<QAction *> entries;
    if (const WindowEntries *held = entriesOf(mainWindow)) {
        for (const QPointer<QAction> &action : held->actions)
            if (action)
                entries.append(action);
    }
    return entries;
}

QMenu *addWindowMenu(QMenuBar &bar, const QWidget &mainWindow, QMenu *before)
{
    auto *menu = new QMenu(QStringLiteral("窗口(&W)"), &bar);
    menu->setObjectName(QStringLiteral("windowMenu"));
    menu->addActions(windowEntries(mainWindow));
    if (before)
        bar.insertMenu(before->menuAction(), menu);
    else
        bar.addMenu(menu);
    return menu;
}

void addWindowSubmenu(QMenu &menu, const QWidget &mainWindow)
{
    QMenu *windows = menu.addMenu(QStringLiteral("窗口"));
    windows->setObjectName(QStringLiteral("windowMenu"));
    windows->addActions(windowEntries(mainWindow));
}
