// SPDX-License-Identifier: MIT
#pragma once

// What the subnet list tests share beyond the window: the list window, its table, and the
// rows the list must show, computed from the integer reference model.

#include "RowSpanText.h"
#include "WindowFixture.h"

#include "ui/list/SubnetListWindow.h"

#include <QStringList>

class ListFixture : public WindowFixture
{
protected:
    // Sets the window to an address and prefix the way a user does: typing and the prefix bar.
    void setWindow(std::uint32_t address, int prefixLength)
    {
        for (int k = 1; k <= 4; ++k)
            retype(k, QString::number((address >> (32 - 8 * k)) & 0xFF));
        prefix()->setValue(prefixLength);
    }

    SubnetListWindow *listWindow()
    {
        return form().findChild<SubnetListWindow *>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Ctrl+L in the main window, made active first as the window manager would.
    SubnetListWindow *openList()
    {
        form().activateWindow();
        if (!QTest::qWaitForWindowActive(&form()))
            return nullptr;
        QTest::keyClick(&form(), Qt::Key_L, Qt::ControlModifier);
        SubnetListWindow *window = listWindow();
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }
    LargeTableView *table() { return listWindow()->view(); }
    QAbstractItemModel *model() { return table()->model(); }
    int rows() { return table()->rowCount(); }
    // What the table paints in a cell: the model's text for it.
    QString cell(int row, int column)
    {
        return model()->index(row, column).data(Qt::DisplayRole).toString();
    }
    bool greyed(int row) { return model()->index(row, 0).data(Qt::ForegroundRole).isValid(); }
    // The whole row lies in the table's viewport.
    bool shown(int row)
    {
        const QRect place = table()->visualRect(model()->index(row, 0));
        return !place.isEmpty() && table()->viewport()->rect().contains(place);
    }

    // Row `index` of the list of `address` at `prefixLength`, from the reference model of
    // the subnet's own network address: the fields in column order.
    static QStringList expectedRow(std::uint32_t address, int prefixLength, std::uint32_t index)
    {
        const int networkBits = reference::networkBitsOf(address >> 24);
        const std::uint32_t parent = address & (~0U << (32 - networkBits));
        const std::uint32_t network =
            parent + static_cast<std::uint32_t>(std::uint64_t{index} << (32 - prefixLength));
        const reference::Expected e = reference::compute(network, prefixLength);
        return {QString::number(index),
                QString::fromStdString(e.networkDotted) + u'/' + QString::number(prefixLength),
                QString::fromStdString(e.first),
                QString::fromStdString(e.last),
                QString::fromStdString(e.broadcastDotted),
                QString::fromStdString(e.maxHosts)};
    }
    static QStringList columnNames()
    {
        return {QStringLiteral("序号"),           QStringLiteral("子网"),
                QStringLiteral("第一个可用地址"), QStringLiteral("最后一个可用地址"),
                QStringLiteral("广播地址"),       QStringLiteral("可用主机数")};
    }
};
