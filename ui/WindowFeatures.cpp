// SPDX-License-Identifier: MIT
#include "ui/WindowFeatures.h"

#include "ui/AddressPaste.h"
#include "ui/SubnetListWindow.h"
#include "ui/Unit1.h"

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
    form.addMenuEntries([listSubnets](QMenu &menu) { menu.addAction(listSubnets); });
}
