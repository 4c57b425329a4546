// SPDX-License-Identifier: MIT
// What a desktop user expects beyond the numbers: accessible names, tooltips, the window
// icon and copying results.

#include "TestMain.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

class DesktopTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void accessibleNames_data();
    void accessibleNames();
    void resultFieldsExplainThemselves();
    void windowIcon();
    void ctrlCCopiesAReadOnlyField();
    void editMenusSpeakChinese();
    void contextMenuCopiesAllResults();
};

void DesktopTest::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");

    QTest::newRow("octet input") << "SpinEdit2"
                                 << "IP地址第2段";
    QTest::newRow("address group") << "ip3"
                                   << "IP地址第3段（二进制）";
    QTest::newRow("mask group") << "yanma4"
                                << "子网掩码第4段（二进制）";
    QTest::newRow("broadcast group") << "guangbo1"
                                     << "广播地址第1段（二进制）";
    QTest::newRow("prefix control") << "ScrollBar1"
                                    << "子网掩码位数";
    QTest::newRow("host bits") << "zhujiwei"
                               << "主机位";
    QTest::newRow("maximum subnets") << "zuidaziwangshu"
                                     << "最大子网数";
    QTest::newRow("range start") << "fangwei1"
                                 << "地址范围起点";
    QTest::newRow("heading label") << "Label10"
                                   << "最大主机数：";
}

void DesktopTest::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    // What a screen reader is told, through Qt's accessibility interface.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control(name));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

void DesktopTest::resultFieldsExplainThemselves()
{
    for (const char *name : {"ziwangwei", "zhujiwei", "zuidaziwangshu", "zuidazhujishu"})
        QVERIFY2(control(name)->toolTip().contains(QStringLiteral("“无效”")), name);
    QVERIFY(control("fangwei1")->toolTip().contains(QStringLiteral("第一个可用主机地址")));
    QVERIFY(control("fangwei2")->toolTip().contains(QStringLiteral("最后一个可用主机地址")));
}

void DesktopTest::windowIcon()
{
    const QIcon icon = form().windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
}

void DesktopTest::ctrlCCopiesAReadOnlyField()
{
    retype(1, QStringLiteral("10"));
    auto *hosts = control<QLineEdit>("zuidazhujishu");
    hosts->setFocus();
    QTest::keyClick(hosts, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(hosts, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("254"));
    QCOMPARE(hosts->text(), QStringLiteral("254"));
}

void DesktopTest::editMenusSpeakChinese()
{
    auto *range = control<QLineEdit>("fangwei1");
    std::unique_ptr<QMenu> menu(range->createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text();
    QVERIFY2(entries.join(u' ').contains(QStringLiteral("复制")), qPrintable(entries.join(u' ')));
}

void DesktopTest::contextMenuCopiesAllResults()
{
    retype(1, QStringLiteral("192"));
    retype(2, QStringLiteral("168"));
    retype(3, QStringLiteral("1"));
    retype(4, QStringLiteral("130"));
    prefix()->setValue(26);
    QGuiApplication::clipboard()->clear();

    // Right click on a heading label: the window's own menu opens; choose its one entry.
    QStringList entries;
    QTimer::singleShot(0, this, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            entries << action->text();
        menu->actions().first()->trigger();
        menu->close();
    });
    QWidget *heading = control("Label9");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            heading->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(heading, &event);

    QCOMPARE(entries, QStringList{QStringLiteral("复制全部结果")});
    const QString expected =
        QStringLiteral("IP地址：192.168.1.130\n"
                       "地址类：C类\n"
                       "IP地址（二进制）：11000000 10101000 00000001 10000010\n"
                       "子网掩码位数: 26\n"
                       "子网掩码：255.255.255.192\n"
                       "子网掩码（二进制）：11111111 11111111 11111111 11000000\n"
                       "子网地址：192.168.1.128\n"
                       "子网地址（二进制）：11000000 10101000 00000001 10000000\n"
                       "广播地址：192.168.1.191\n"
                       "广播地址（二进制）：11000000 10101000 00000001 10111111\n"
                       "子网位：2\n"
                       "最大子网数：2\n"
                       "主机位：6\n"
                       "最大主机数：62\n"
                       "地址范围：192.168.1.129 到 192.168.1.190\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

TOLVANE_TEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
