// SPDX-License-Identifier: MIT
// What a desktop user expects beyond the numbers: accessible names, tooltips, the window
// icon, copying results and a window readable under a dark theme.

#include "TestMain.h"
#include "WindowFixture.h"

#include "ui/shared/DisplaySystem.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <vector>

// Checks the window from outside, as a screen reader, a keyboard or mouse user and a desktop theme
// meet it, and also tests how the display platform is chosen. Each test gets its own window from
// init() and loses it in cleanup(). Clipboard, application palette and environment variables
// outlast a window: tests clear the clipboard before a copy, and guards put the palette and the
// environment back even when a check fails early.
class DesktopTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void accessibleNames_data();
    void accessibleNames();
    void computedLabelsReadTheirResult_data();
    void computedLabelsReadTheirResult();
    void arrowButtonsSayWhatTheyDo();
    void resultFieldsExplainThemselves();
    void windowIcon();
    void ctrlCCopiesAReadOnlyField_data();
    void ctrlCCopiesAReadOnlyField();
    void doubleClickSelectsTheWholeAddress();
    void editMenusSpeakChinese();
    void contextMenuCopiesAllResults();
    void resultFieldMenuHasTheWindowEntries();
    void colouredFieldsKeepDarkTextUnderADarkPalette();
    void displaySystem_data();
    void displaySystem();
};

// A spread of control kinds, not the full list. A group's name carries its position, so ip3 must
// be announced as the third segment and a mix-up between neighbours would show.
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
    // Qt keeps and frees the interface, so it must not be deleted here. Null means the control
    // offers nothing to assistive tools.
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

void DesktopTest::computedLabelsReadTheirResult_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");

    QTest::newRow("class") << "Label4"
                           << "地址类：B类";
    QTest::newRow("prefix") << "Label11"
                            << "子网掩码位数: 26";
    QTest::newRow("mask") << "Label17"
                          << "子网掩码 255.255.255.192";
    QTest::newRow("network") << "Label5"
                             << "子网地址 172.16.5.0";
    QTest::newRow("broadcast") << "Label6"
                               << "广播地址 172.16.5.63";
}

// A screen reader hears what the label shows now, not a fixed name: checked after a change
// of address and of prefix, so a name frozen at the first refresh fails too.
void DesktopTest::computedLabelsReadTheirResult()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);

    form().setAddress(0xAC100509); // 172.16.5.9
    prefix()->setValue(26);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control(name));
    QVERIFY(accessible);
    // The role must stay that of plain text, so that the computed name is read as a label and not
    // as a control to operate.
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

void DesktopTest::arrowButtonsSayWhatTheyDo()
{
    for (int k = 1; k <= 4; ++k) {
        // The first element is spelt std::pair so that the list has a type to deduce; the second
        // then converts to it.
        for (const auto &[button, verb] :
             {std::pair{octet(k)->upButton(), "加1"}, {octet(k)->downButton(), "减1"}}) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Button);
            // For the first input the names are "第1段加1" and "第1段减1": segment and direction
            // together, since a button is announced without the input it belongs to.
            QCOMPARE(accessible->text(QAccessible::Name),
                     QStringLiteral("第%1段").arg(k) + QString::fromUtf8(verb));
        }
    }
}

// The four count fields can show "无效" in place of a number, when the prefix is shorter than the
// network part of the class: a first octet of 200 has 24 network bits, so /20 leaves 20 - 24 = -4
// subnet bits. The tooltip has to mention that word.
void DesktopTest::resultFieldsExplainThemselves()
{
    for (const char *name : {"ziwangwei", "zhujiwei", "zuidaziwangshu", "zuidazhujishu"})
        QVERIFY2(control(name)->toolTip().contains(QStringLiteral("“无效”")), name);
    // The two wordings do not contain each other, so swapped tooltips would fail.
    QVERIFY(control("fangwei1")->toolTip().contains(QStringLiteral("第一个可用主机地址")));
    QVERIFY(control("fangwei2")->toolTip().contains(QStringLiteral("最后一个可用主机地址")));
}

void DesktopTest::windowIcon()
{
    const QIcon icon = form().windowIcon();
    QVERIFY(!icon.isNull());
    // Compares the whole list, so an added size fails as much as a missing one.
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
}

void DesktopTest::ctrlCCopiesAReadOnlyField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("selectionStart"); // -1: Ctrl+A; -2: nothing selected
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("copied");

    QTest::newRow("all selected") << "zuidazhujishu" << -1 << 0 << "254";
    QTest::newRow("nothing selected copies the field") << "zuidazhujishu" << -2 << 0 << "254";
    QTest::newRow("nothing selected, an address") << "fangwei2" << -2 << 0 << "10.0.0.254";
    QTest::newRow("a selection copies the selection") << "fangwei2" << 0 << 2 << "10";
}

void DesktopTest::ctrlCCopiesAReadOnlyField()
{
    QFETCH(QString, field);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, copied);

    retype(1, QStringLiteral("10"));
    auto *edit = control<QLineEdit>(field);
    const QString shown = edit->text();
    // A line edit selects all its text when it gains focus by Tab, so the mouse reason is given,
    // and deselect() then makes sure the rows start without a selection.
    edit->setFocus(Qt::MouseFocusReason);
    edit->deselect();
    // An empty clipboard proves that the text found later came from this key press.
    QGuiApplication::clipboard()->clear();
    if (selectionStart == -1)
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    else if (selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Copying must leave the field as it was.
    QCOMPARE(edit->text(), shown);
}

void DesktopTest::doubleClickSelectsTheWholeAddress()
{
    form().setAddress(0xC0A80182); // 192.168.1.130
    auto *first = control<QLineEdit>("fangwei1");
    // Pins the text first, because the click position below is measured from it.
    QCOMPARE(first->text(), QStringLiteral("192.168.1.1"));
    // On the second number, where a word selection would take "168" alone.
    const QPoint second(first->fontMetrics().horizontalAdvance(QStringLiteral("192.16")),
                        first->height() / 2);
    QTest::mouseDClick(first, Qt::LeftButton, {}, second);
    QCOMPARE(first->selectedText(), QStringLiteral("192.168.1.1"));
}

void DesktopTest::editMenusSpeakChinese()
{
    auto *range = control<QLineEdit>("fangwei1");
    // The caller owns a standard context menu, hence the unique_ptr. Its entries are Qt's own, so
    // this shows that Qt's translation is loaded and not just the window's texts.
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

    // Right click on a heading label: the window's own menu opens; choose its first entry.
    QStringList entries;
    // Queued ahead of the right click, so that it can act while the menu is open even if the menu
    // holds up sendEvent() until it closes.
    QTimer::singleShot(0, this, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            entries << action->text();
        menu->actions().first()->trigger();
        // trigger() runs the action but does not close the menu, which would otherwise stay open.
        menu->close();
    });
    QWidget *heading = control("Label9");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            heading->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(heading, &event);

    // value(0) yields an empty text when no menu opened, so the test fails here with a readable
    // message instead of reading past the list.
    QCOMPARE(entries.value(0), QStringLiteral("复制全部结果"));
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

// Right click on a result field: the edit's own entries, then the window's.
void DesktopTest::resultFieldMenuHasTheWindowEntries()
{
    form().setAddress(0xC0A80182); // 192.168.1.130
    QGuiApplication::clipboard()->clear();
    // Separators are listed as well, with an empty text, so positions in this list match those in
    // actions().
    const auto texts = [](const QMenu &of) {
        QStringList entries;
        for (const QAction *action : of.actions())
            entries << action->text();
        return entries;
    };
    // One binary group, one count and one address of the range.
    for (const char *name : {"ip2", "ziwangwei", "fangwei2"}) {
        auto *field = control<QLineEdit>(name);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                                field->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(field, &event);
        // The pointer turns null by itself when the menu is destroyed, which is what the wait
        // further down relies on.
        QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY2(menu, name);
        // A second menu from the same field in the same state serves as the model: its entries
        // must come first and unchanged in the menu the user sees.
        const std::unique_ptr<QMenu> standard(field->createStandardContextMenu());
        const QStringList entries = texts(*menu), own = texts(*standard);
        QCOMPARE(entries.mid(0, own.size()), own);
        QVERIFY(own.join(u' ').contains(QStringLiteral("复制")));
        const qsizetype copyAll = entries.indexOf(QStringLiteral("复制全部结果"));
        // Strictly greater, so at least one further item has to stand between the edit's entries
        // and this one. A missing entry gives -1 and fails as well.
        QVERIFY2(copyAll > own.size(), qPrintable(entries.join(u' ')));
        menu->actions().at(copyAll)->trigger();
        menu->close();
        QTRY_VERIFY(!menu); // the menu deletes itself when closed
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(
            QStringLiteral("IP地址：192.168.1.130\n")));
        // Otherwise the next field would pass on the text this one copied.
        QGuiApplication::clipboard()->clear();
    }
}

// A dark theme gives light text; on the fixed yellow, aqua and lime it must stay dark, while
// everything else follows the theme.
void DesktopTest::colouredFieldsKeepDarkTextUnderADarkPalette()
{
    const QPalette light = QApplication::palette();
    // The palette belongs to the application. The guard restores it even when a check below
    // returns early, so later tests do not run in dark colours.
    const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
    QPalette dark;
    for (const auto &[role, colour] : {std::pair{QPalette::Window, QColor(53, 53, 53)},
                                       {QPalette::WindowText, Qt::white},
                                       {QPalette::Base, QColor(35, 35, 35)},
                                       {QPalette::Text, Qt::white},
                                       {QPalette::Button, QColor(53, 53, 53)},
                                       {QPalette::ButtonText, Qt::white}})
        dark.setColor(role, colour);
    QApplication::setPalette(dark);

    // Waits until the new palette has reached an ordinary input, which also shows that uncoloured
    // fields do follow the theme. Grabbing earlier could catch the old colours.
    QTRY_COMPARE(octet(1)->palette().color(QPalette::Text), QColor(Qt::white));
    for (const char *name : {"ip1", "yanma1", "ziwangwei", "fangwei1"}) {
        const QImage image = control(name)->grab().toImage();
        int darkPixels = 0;
        // Judges the drawn picture and not the palette, since a style may paint otherwise.
        // Lightness runs from 0 to 255: fully saturated yellow or aqua has 127 and white 255, so
        // neither the coloured ground nor light text falls below 80.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkPixels += QColor(image.pixel(x, y)).lightness() < 80 ? 1 : 0;
        QVERIFY2(darkPixels >= 20, name); // the glyphs of its text
    }
}

// An X11 display puts xcb first, with wayland as the second choice when both are offered. With no
// display, or a platform named by the user in the environment or on the command line, the answer
// must be empty so as not to override anything. An empty environment entry stands for an unset
// variable.
void DesktopTest::displaySystem_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY
    QTest::addColumn<QString>("platform");        // empty: Qt chooses

    const QStringList noArguments{QStringLiteral("tolvane-subnet")};
    QTest::newRow("X11 desktop") << noArguments << QStringList{"", ":0", ""} << "xcb";
    QTest::newRow("Wayland desktop with XWayland")
        << noArguments << QStringList{"", ":0", "wayland-0"} << "xcb;wayland";
    QTest::newRow("Wayland alone") << noArguments << QStringList{"", "", "wayland-0"} << "wayland";
    QTest::newRow("no display") << noArguments << QStringList{"", "", ""} << "";
    QTest::newRow("the user's QT_QPA_PLATFORM")
        << noArguments << QStringList{"wayland", ":0", "wayland-0"} << "";
    QTest::newRow("the user's -platform")
        << QStringList{"tolvane-subnet", "-platform", "wayland"} << QStringList{"", ":0", ""} << "";
    QTest::newRow("the user's --platform") << QStringList{"tolvane-subnet", "--platform", "xcb"}
                                           << QStringList{"", "", "wayland-0"} << "";
}

void DesktopTest::displaySystem()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, platform);

    const char *const names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    // No value means unset, which is not the same as set to an empty text. Keeping the two apart
    // lets the restore below put back exactly what was there.
    const auto set = [](const char *name, const std::optional<QByteArray> &value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    };
    std::optional<QByteArray> saved[3];
    for (int i = 0; i < 3; ++i) {
        if (qEnvironmentVariableIsSet(names[i]))
            saved[i] = qgetenv(names[i]);
        set(names[i],
            environment[i].isEmpty() ? std::nullopt : std::optional(environment[i].toUtf8()));
    }
    // These variables belong to the process, so they are put back on every way out, a failed
    // comparison included.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 3; ++i)
            set(names[i], saved[i]);
    });
    // Owns the characters that argv points to, so it must stay alive and unchanged until the call
    // below returns.
    std::vector<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes.push_back(argument.toUtf8());
    std::vector<const char *> argv;
    for (const QByteArray &argument : bytes)
        argv.push_back(argument.constData());

    // argv has no closing null pointer here, so the count passed along is its only limit.
    QCOMPARE(QString::fromUtf8(preferredPlatform(static_cast<int>(argv.size()), argv.data())),
             platform);
}

TOLVANE_TEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
