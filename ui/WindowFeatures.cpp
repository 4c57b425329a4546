// SPDX-License-Identifier: MIT
#include "ui/WindowFeatures.h"

#include "core/address/DottedAddress.h"
#include "core/summary/Wildcard.h"
#include "ui/ipv6/Ipv6Window.h"
#include "ui/list/SubnetListWindow.h"
#include "ui/main/AddressPaste.h"
#include "ui/main/Unit1.h"
#include "ui/plan/PlanWindow.h"
#include "ui/summary/SummaryWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

// A window-wide entry with its shortcut, in every window menu.
QAction *addWindowEntry(TForm1 &form, const QString &text, const QKeySequence &shortcut,
                        void (*open)(TForm1 &))
{
    auto *action = new QAction(text, &form);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, &form, [&form, open] { open(form); });
    form.addAction(action);
    return action;
}

} // namespace

void addWindowFeatures(TForm1 &form)
{
    new AddressPaste(form);

    QAction *listSubnets =
        addWindowEntry(form, QStringLiteral("列出全部子网…"), QKeySequence(Qt::CTRL | Qt::Key_L),
                       [](TForm1 &f) { SubnetListWindow::showFor(f); });
    // Ctrl+Shift+P and Ctrl+Shift+R: no standard key binds them, on any platform Qt knows.
    QAction *plan = addWindowEntry(form, QStringLiteral("子网规划…"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                                   [](TForm1 &f) { PlanWindow::showFor(f); });
    QAction *summarize = addWindowEntry(form, QStringLiteral("路由汇总…"),
                                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                                        [](TForm1 &f) { SummaryWindow::showFor(f); });
    // Ctrl+Shift+6, as "IPv6": no standard key binds it either.
    QAction *ipv6 = addWindowEntry(form, QStringLiteral("IPv6 子网…"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_6),
                                   [](TForm1 &f) { Ipv6Window::showFor(f); });
    form.addMenuEntries([&form, listSubnets, plan, summarize, ipv6](QMenu &menu) {
        menu.addAction(listSubnets);
        menu.addAction(plan);
        menu.addAction(summarize);
        menu.addAction(ipv6);
        menu.addAction(QStringLiteral("复制反掩码"), &form, [&form] {
            QGuiApplication::clipboard()->setText(
                QString::fromStdString(dottedAddress(summary::wildcardOf(form.prefixLength()))));
        });
    });
}
