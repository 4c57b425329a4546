// SPDX-License-Identifier: MIT
#include "ui/WindowFeatures.h"

#include "ui/AddressPaste.h"
#include "ui/SubnetListWindow.h"
#include "ui/Unit1.h"
#include "ui/plan/PlanWindow.h"

#include <QAction>
#include <QMenu>

void addWindowFeatures(TForm1 &form)
{
    new AddressPaste(form);

    auto *listSubnets = new QAction(QStringLiteral("列出全部子网…"), &form);
    listSubnets->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    listSubnets->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(listSubnets, &QAction::triggered, &form,
                     [&form] { SubnetListWindow::showFor(form); });
    form.addAction(listSubnets);

    // Ctrl+Shift+P: no standard key of any platform (QKeySequence::StandardKey) uses it.
    auto *plan = new QAction(QStringLiteral("子网规划…"), &form);
    plan->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    plan->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(plan, &QAction::triggered, &form, [&form] { PlanWindow::showFor(form); });
    form.addAction(plan);

    form.addMenuEntries([listSubnets, plan](QMenu &menu) {
        menu.addAction(listSubnets);
        menu.addAction(plan);
    });
}
