// SPDX-License-Identifier: MIT
// The IPv6 window through the real widgets: opening it, typing addresses that update the
// results at once, refused texts that change nothing, the prefix by spin box, slider and
// text, the bits with the prefix boundary, EUI-64 from a MAC address, copying, and the list
// of subnets at a longer prefix with its 跳到 field, its copy and its export.

#include "TestMain.h"
#include "WindowFixture.h"

#include "ui/ipv6/Ipv6Window.h"
#include "ui/shared/LargeTableView.h"
#include "ui/shared/TableExport.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

// Drives the IPv6 subnet window with key presses, mouse clicks and clipboard reads, and compares
// what its widgets then show with fixed texts. Qt Test runs init and cleanup around each test
// function and each data row, so the main window is opened and closed for every case. A test gets
// its window from openIpv6, feeds it through type or split, and reads it back through field,
// rowText or in. Widgets are found by object name, so those names are a contract between the
// window and these tests. The list of subnets may fill after the keys are handled, so its row
// count is awaited before rows are read.
class Ipv6WindowTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void menuEntryAndShortcutOpenTheWindow();
    void typedAddressShowsItsResultsAtOnce_data();
    void typedAddressShowsItsResultsAtOnce();
    void refusedTextSaysWhyAndChangesNothing_data();
    void refusedTextSaysWhyAndChangesNothing();
    void prefixFollowsSpinBoxSliderAndText();
    void binaryMarksThePrefixBoundary_data();
    void binaryMarksThePrefixBoundary();
    void macAddressGivesEui64AndSlaac_data();
    void macAddressGivesEui64AndSlaac();
    void copyButtons();
    void subnetListSplitsThePrefix_data();
    void subnetListSplitsThePrefix();
    void jumpToNumberOrAddress_data();
    void jumpToNumberOrAddress();
    void copySelectedSubnets();
    void exportWritesTheListOrSaysWhyNot_data();
    void exportWritesTheListOrSaysWhyNot();
    void contextMenuCopiesTheSelection();

private:
    // Ctrl+Shift+6 in the main window, made active first as the window manager would.
    Ipv6Window *openIpv6()
    {
        // A shortcut is delivered in the active window, hence the wait before the key. Failure
        // comes back as nullptr because QVERIFY returns without a value and cannot stand in a
        // function that returns a pointer; the callers check the result instead.
        form().activateWindow();
        if (!QTest::qWaitForWindowActive(&form()))
            return nullptr;
        QTest::keyClick(&form(), Qt::Key_6, Qt::ControlModifier | Qt::ShiftModifier);
        // The window is looked up as a child of the main window, which also finds one opened
        // earlier and since closed. With no such child the wait is skipped and the null pointer
        // reaches the caller.
        auto *window = form().findChild<Ipv6Window *>();
        if (window && !QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }
    // Finds a control by type and object name. A missing one ends the whole test program through
    // qFatal, so callers use the result without a null check; a renamed control shows up as that
    // message and not as a crash.
    template <typename T = QWidget> T *in(Ipv6Window *window, const QString &name)
    {
        auto *widget = window->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    // Reads a result whose control is named "field" followed by the enumerator's number. Some
    // results are labels and others line edits: the label is tried first, and if neither exists
    // the lookup through in stops the program.
    QString field(Ipv6Window *window, Ipv6Field which)
    {
        const QString name = QStringLiteral("field%1").arg(static_cast<int>(which));
        if (auto *label = window->findChild<QLabel *>(name))
            return label->text();
        return in<QLineEdit>(window, name)->text();
    }
    // The address typed, then the subnet length typed into its spin box.
    LargeTableView *split(Ipv6Window *window, const QString &address, int length)
    {
        // The address goes in first, so that the length is entered against the prefix it is to
        // divide.
        type(window, QStringLiteral("address"), address);
        auto *spin = in<QSpinBox>(window, QStringLiteral("subnetLength"));
        spin->setFocus();
        // Selecting the old number makes the typed digits replace it; without this 128 typed at
        // the end of 64 would be read as one longer text.
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(length));
        // Return makes the spin box take the typed text as its value. The list is handed back at
        // once, without waiting for its rows, so callers wait for the row count they need.
        QTest::keyClick(spin, Qt::Key_Return);
        return in<LargeTableView>(window, QStringLiteral("subnets"));
    }
    // Joins the display texts of one row with single spaces, read from the model and not from the
    // painted table. A row then reads as number, subnet, first address and last address, such as
    // "1 2001:db8::7/128 2001:db8::7 2001:db8::7".
    static QString rowText(const LargeTableView *list, int row)
    {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->model()->index(row, column).data().toString();
        return cells.join(u' ');
    }
    // Replaces the content of a line edit as a user would: focus, select, delete, enter. The
    // window sees the empty text and, for typed keys, each partial text on the way, so what a test
    // compares is the state after the last key.
    void type(Ipv6Window *window, const QString &name, const QString &keys)
    {
        auto *input = in<QLineEdit>(window, name);
        input->setFocus();
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Delete);
        // Key events carry ASCII only; what an input method or a paste gives comes in one piece.
        const bool ascii =
            std::all_of(keys.begin(), keys.end(), [](QChar c) { return c.unicode() < 128; });
        // "2001:db8::/31" goes through single key events, while the full-width "ｆｆ０２：：１／１２８" takes
        // the other branch and is inserted whole at the cursor of the emptied field.
        if (ascii)
            QTest::keyClicks(input, keys);
        else
            input->insert(keys);
    }
};

void Ipv6WindowTest::menuEntryAndShortcutOpenTheWindow()
{
    // The menu's entries come back as a list of texts, which is printed if the expected entry is
    // not among them.
    const QStringList entries = useWindowMenu(QStringLiteral("IPv6 子网…"));
    QVERIFY2(entries.contains(QStringLiteral("IPv6 子网…")), qPrintable(entries.join(u' ')));
    auto *window = form().findChild<Ipv6Window *>();
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("IPv6 子网"));
    // Escape hides the window without destroying it: the same pointer is read afterwards and must
    // be what the next opening gives.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());

    QCOMPARE(openIpv6(), window); // one window per main window, opened again
    // The shortcut is read from the action itself, so the comparison tests what is really
    // registered. If no action has that text the sequence stays empty and the comparison fails.
    QKeySequence shortcut;
    for (const QAction *action : form().actions())
        if (action->text() == QStringLiteral("IPv6 子网…"))
            shortcut = action->shortcut();
    QCOMPARE(shortcut, QKeySequence(QStringLiteral("Ctrl+Shift+6")));
    // Walks Qt's standard keys through the meta enum, so the list need not be kept here. Bindings
    // differ by platform; the check covers those of the platform the test runs on, and a clash is
    // reported by the standard key's name.
    const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int i = 0; i < keys.keyCount(); ++i) {
        const auto key = static_cast<QKeySequence::StandardKey>(keys.value(i));
        QVERIFY2(!QKeySequence::keyBindings(key).contains(shortcut), keys.key(i));
    }
    // Two enabled actions with one shortcut in the same window make it ambiguous in Qt, and then
    // neither is triggered. The IPv6 action is passed over by its text, as it holds the shortcut
    // rightly.
    for (const QAction *action : form().actions())
        QVERIFY2(action->text() == QStringLiteral("IPv6 子网…") || action->shortcut() != shortcut,
                 qPrintable(action->text()));
}

void Ipv6WindowTest::typedAddressShowsItsResultsAtOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QStringList>("expected"); // "field number=text"

    // Packs a field and its expected text into one string, so a row can list as many fields as it
    // cares about in a plain QStringList. The number is the enumerator's value, the same one that
    // field uses to find the control.
    auto expect = [](Ipv6Field which, const char *text) {
        return QStringLiteral("%1=%2").arg(static_cast<int>(which)).arg(QString::fromUtf8(text));
    };
    // A /48 leaves 80 free bits, so 2^80 addresses, and 64 - 48 = 16 bits for /64 subnets, so
    // 65,536. The reverse zone has 48 / 4 = 12 hex digits, last one first. The final 1 of the
    // address shows in the canonical form but not in the network.
    QTest::newRow("documentation /48")
        << "2001:DB8:0:0:0:0:0:1/48" << 48
        << QStringList{expect(Ipv6Field::Canonical, "2001:db8::1"),
                       expect(Ipv6Field::Full, "2001:0db8:0000:0000:0000:0000:0000:0001"),
                       expect(Ipv6Field::Network, "2001:db8::/48"),
                       expect(Ipv6Field::Last, "2001:db8:0:ffff:ffff:ffff:ffff:ffff"),
                       expect(Ipv6Field::Addresses, "1,208,925,819,614,629,174,706,176"),
                       expect(Ipv6Field::Slash64s, "65,536"),
                       expect(Ipv6Field::Type, "文档地址 (2001:db8::/32)"),
                       expect(Ipv6Field::ReverseZones, "0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa"),
                       expect(Ipv6Field::Zone, "无")};
    // The text carries no length, so the prefix the window opened with, 64, must remain. The zone
    // after the percent sign has its own field and does not appear in the network.
    QTest::newRow("link-local with zone, prefix kept")
        << "fe80::1%eth0" << 64
        << QStringList{
               expect(Ipv6Field::Zone, "eth0"), expect(Ipv6Field::Type, "链路本地地址 (fe80::/10)"),
               expect(Ipv6Field::Scope, "链路本地范围"), expect(Ipv6Field::Network, "fe80::/64")};
    // Full-width digits, letters and signs are read like their ASCII forms. A /128 is a single
    // address, and the count of /64 subnets turns into words because it would be less than one.
    QTest::newRow("full-width multicast /128")
        << QStringLiteral("ｆｆ０２：：１／１２８") << 128
        << QStringList{expect(Ipv6Field::Canonical, "ff02::1"),
                       expect(Ipv6Field::Scope, "链路本地范围"), expect(Ipv6Field::Addresses, "1"),
                       expect(Ipv6Field::Slash64s, "不足一个 /64")};
    // Reverse zones are cut at hex digits, 4 bits each. 31 bits are 7 whole digits and 3 bits of
    // the eighth, so one bit is free: the digit 8 (binary 1000) may also be 9 (1001), which gives
    // two zones.
    QTest::newRow("off a nibble boundary")
        << "2001:db8::/31" << 31
        << QStringList{expect(Ipv6Field::ReverseZones,
                              "8.b.d.0.1.0.0.2.ip6.arpa 9.b.d.0.1.0.0.2.ip6.arpa")};
}

void Ipv6WindowTest::typedAddressShowsItsResultsAtOnce()
{
    QFETCH(QString, text);
    QFETCH(int, prefix);
    QFETCH(QStringList, expected);
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    type(window, QStringLiteral("address"), text);
    // Spin box and slider show the same prefix, so both are compared; one that did not follow the
    // typed text would be noticed here.
    QCOMPARE(in<QSpinBox>(window, QStringLiteral("prefix"))->value(), prefix);
    QCOMPARE(in<QSlider>(window, QStringLiteral("prefixSlider"))->value(), prefix);
    // An empty reason means that the text was accepted.
    QCOMPARE(in<QLabel>(window, QStringLiteral("reason"))->text(), QString());
    for (const QString &row : expected) {
        // The part before the first equals sign is the field's number, and everything after it is
        // the expected text, so a text holding an equals sign of its own would still arrive whole.
        const int which = row.section(u'=', 0, 0).toInt();
        QCOMPARE(field(window, static_cast<Ipv6Field>(which)), row.section(u'=', 1));
    }
}

void Ipv6WindowTest::refusedTextSaysWhyAndChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // Groups are counted from 1 in the message, and the third one here has five digits where four
    // are the most.
    QTest::newRow("long group") << "2001:db8:12345::"
                                << "第 3 组 12345 超过 4 位十六进制";
    QTest::newRow("two gaps") << "1::2::3"
                              << "“::” 只能出现一次";
    // 129 is the first length past the range, so an error of one in the bound would let it
    // through.
    QTest::newRow("prefix 129") << "2001:db8::/129"
                                << "前缀长度 129 超出 0..128";
}

void Ipv6WindowTest::refusedTextSaysWhyAndChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    type(window, QStringLiteral("address"), QStringLiteral("2001:db8::1/56"));
    // The complete results serve as the reference for the comparison after the refused text.
    const QString before = window->resultsText();
    // Makes sure that the reference holds real results; two empty texts would compare equal and
    // prove nothing.
    QVERIFY(before.contains(QStringLiteral("网络：2001:db8::/56")));

    // Pasted in one piece: typed, its first characters would be an address of their own.
    auto *input = in<QLineEdit>(window, QStringLiteral("address"));
    // With the old text selected, insert replaces it in a single change, so the window passes from
    // one accepted text straight to the refused one.
    input->selectAll();
    input->insert(text);
    QCOMPARE(in<QLabel>(window, QStringLiteral("reason"))->text(), reason);
    QCOMPARE(field(window, Ipv6Field::Network), QStringLiteral("2001:db8::/56"));
    QCOMPARE(in<QSpinBox>(window, QStringLiteral("prefix"))->value(), 56);
    // The first line of the results repeats the text in the address field, which did change. The
    // comparison therefore starts at the second line, where nothing may differ.
    QCOMPARE(window->resultsText().section(u'\n', 1), before.section(u'\n', 1));

    // A good text after a refused one must clear the reason and bring the results up to date
    // again.
    type(window, QStringLiteral("address"), QStringLiteral("::1"));
    QCOMPARE(in<QLabel>(window, QStringLiteral("reason"))->text(), QString());
    QCOMPARE(field(window, Ipv6Field::Type), QStringLiteral("环回地址 (::1/128)"));
}

void Ipv6WindowTest::prefixFollowsSpinBoxSliderAndText()
{
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    auto *spin = in<QSpinBox>(window, QStringLiteral("prefix"));
    auto *slider = in<QSlider>(window, QStringLiteral("prefixSlider"));
    auto *input = in<QLineEdit>(window, QStringLiteral("address"));
    type(window, QStringLiteral("address"), QStringLiteral("2001:db8:abcd:1234::1"));
    // No length was typed, so the network uses the window's starting prefix of 64.
    QCOMPARE(field(window, Ipv6Field::Network), QStringLiteral("2001:db8:abcd:1234::/64"));

    spin->setFocus();
    // One step down from 64. A /63 leaves one bit for /64 subnets, hence 2 of them, and the fourth
    // group keeps its value because the last bit of 1234 is already 0.
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(slider->value(), 63);
    QCOMPARE(field(window, Ipv6Field::Network), QStringLiteral("2001:db8:abcd:1234::/63"));
    QCOMPARE(field(window, Ipv6Field::Slash64s), QStringLiteral("2"));

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageDown); // a nibble at a time
    QCOMPARE(spin->value(), 59);
    // At 59 the last 5 bits of the fourth group are free: hex 34 is binary 0011 0100, clearing its
    // low five bits leaves 0010 0000, so 1234 becomes 1220.
    QCOMPARE(field(window, Ipv6Field::Network), QStringLiteral("2001:db8:abcd:1220::/59"));
    QCOMPARE(input->text(), QStringLiteral("2001:db8:abcd:1234::1")); // no length written

    // A length written in the text follows the controls, so that text and results agree.
    type(window, QStringLiteral("address"), QStringLiteral("2001:db8::/32"));
    QCOMPARE(slider->value(), 32);
    slider->setFocus();
    // End takes the slider to its maximum, 128. The length in the text is rewritten from /32 to
    // /128, and the one address left is the count shown.
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(spin->value(), 128);
    QCOMPARE(input->text(), QStringLiteral("2001:db8::/128"));
    QCOMPARE(field(window, Ipv6Field::Addresses), QStringLiteral("1"));
    spin->setFocus();
    spin->selectAll();
    // No Return follows, so the spin box has to act on the typed digit itself.
    QTest::keyClicks(spin, QStringLiteral("0"));
    // The address part of the text stays as typed even though the network is now ::/0. With no
    // digits fixed by the prefix, the reverse zone is the bare ip6.arpa.
    QCOMPARE(input->text(), QStringLiteral("2001:db8::/0"));
    QCOMPARE(field(window, Ipv6Field::Network), QStringLiteral("::/0"));
    QCOMPARE(field(window, Ipv6Field::ReverseZones), QStringLiteral("ip6.arpa"));
}

// The expected text has four groups of 16 bits on each of two lines, with a bar after the last bit
// of the prefix. The rows put the bar at each kind of place it can fall: within a group, between
// the lines, and at either end.
void Ipv6WindowTest::binaryMarksThePrefixBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("binary");
    const QString ones = QStringLiteral("1111111111111111");
    const QString zeros = QStringLiteral("0000000000000000");
    // 20 bits are one whole group and 4 bits of the second, so the bar splits that group into 4
    // and 12 bits with no spaces around it.
    QTest::newRow("inside a group") << "ffff::/20"
                                    << ones + u' ' + QStringLiteral("0000|000000000000 ") + zeros +
                                           u' ' + zeros + u'\n' + QStringList(4, zeros).join(u' ');
    // Bit 64 ends the first line; the bar then opens the second line and is not left hanging at
    // the end of the first.
    QTest::newRow("between the lines")
        << "ffff:ffff:ffff:ffff::/64"
        << QStringList(4, ones).join(u' ') + u'\n' + QStringLiteral("| ") +
               QStringList(4, zeros).join(u' ');
    // With 128 bits the whole address lies before the bar, so the bar closes the text after a
    // space.
    QTest::newRow("after the last bit")
        << "::1/128"
        << QStringList(4, zeros).join(u' ') + u'\n' + QStringList(3, zeros).join(u' ') +
               QStringLiteral(" 0000000000000001 |");
    // With a prefix of 0 no bit lies before the bar, so it comes first.
    QTest::newRow("before the first bit")
        << "::/0"
        << QStringLiteral("| ") + QStringList(4, zeros).join(u' ') + u'\n' +
               QStringList(4, zeros).join(u' ');
}

void Ipv6WindowTest::binaryMarksThePrefixBoundary()
{
    QFETCH(QString, text);
    QFETCH(QString, binary);
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    type(window, QStringLiteral("address"), text);
    QCOMPARE(field(window, Ipv6Field::Binary), binary);
}

void Ipv6WindowTest::macAddressGivesEui64AndSlaac_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("interfaceId");
    QTest::addColumn<QString>("slaac");
    // EUI-64 puts ff:fe between the third and fourth byte and flips the bit of value 2 in the
    // first: 00 becomes 02. The identifier keeps its leading zero as 021a, while the full address
    // shortens that group to 21a.
    QTest::newRow("dashes in a /64") << "2001:db8:1:2::/64"
                                     << "00-1A-2B-3C-4D-5E"
                                     << "021a:2bff:fe3c:4d5e"
                                     << "2001:db8:1:2:21a:2bff:fe3c:4d5e";
    // The bit is already set here, so flipping clears it: 02 becomes 00 and the first group is
    // 0000. In the address that zero group joins the zeros before it, which gives
    // fe80::5eff:fe00:5301.
    QTest::newRow("cisco dots, local bit") << "fe80::/64"
                                           << "0200.5e00.5301"
                                           << "0000:5eff:fe00:5301"
                                           << "fe80::5eff:fe00:5301";
    // The identifier depends on the MAC address alone and is still shown. Joining it to a network
    // needs exactly 64 bits on each side, so the address field gives the reason instead.
    QTest::newRow("not a /64") << "2001:db8::/48"
                               << "00:1a:2b:3c:4d:5e"
                               << "021a:2bff:fe3c:4d5e"
                               << "SLAAC 需要 /64 前缀";
    // Three bytes are no MAC address: the identifier's field lists the accepted notations, and the
    // SLAAC field stays empty so that one mistake is not reported twice.
    QTest::newRow("not a MAC")
        << "2001:db8::/64"
        << "00:1a:2b"
        << "MAC 地址应写成 00-1A-2B-3C-4D-5E、00:1a:2b:3c:4d:5e 或 001a.2b3c.4d5e"
        << "";
}

void Ipv6WindowTest::macAddressGivesEui64AndSlaac()
{
    QFETCH(QString, address);
    QFETCH(QString, mac);
    QFETCH(QString, interfaceId);
    QFETCH(QString, slaac);
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    type(window, QStringLiteral("address"), address);
    type(window, QStringLiteral("mac"), mac);
    // Each of the two fields holds either a value or the reason why there is none, so the same
    // comparison serves accepted and refused input.
    QCOMPARE(field(window, Ipv6Field::InterfaceId), interfaceId);
    QCOMPARE(field(window, Ipv6Field::Slaac), slaac);
}

void Ipv6WindowTest::copyButtons()
{
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    // The address is typed in capitals with leading zeros, so the copied canonical form differs
    // from the typed text and a button copying the input would be caught.
    type(window, QStringLiteral("address"), QStringLiteral("2001:0DB8::0001/32"));
    type(window, QStringLiteral("mac"), QStringLiteral("00-1A-2B-3C-4D-5E"));
    QClipboard *clipboard = QGuiApplication::clipboard();

    QTest::mouseClick(in<QPushButton>(window, QStringLiteral("copyCanonical")), Qt::LeftButton);
    QCOMPARE(clipboard->text(), QStringLiteral("2001:db8::1"));
    // The canonical address is copied without its length, the network with it.
    QTest::mouseClick(in<QPushButton>(window, QStringLiteral("copyNetwork")), Qt::LeftButton);
    QCOMPARE(clipboard->text(), QStringLiteral("2001:db8::/32"));
    QTest::mouseClick(in<QPushButton>(window, QStringLiteral("copyAll")), Qt::LeftButton);
    const QStringList lines = clipboard->text().split(u'\n');
    // The first line repeats the address as typed, and the last, empty entry stands for the
    // newline that ends the copied text. The bits come on one line here, not two, with the bar
    // after the 32nd, and they are the address's own, down to the final 1. A /32 leaves 2^96
    // addresses and 2^32 subnets of /64. As 32 is not 64, the SLAAC line carries the reason.
    const QStringList expected{
        QStringLiteral("地址：2001:0DB8::0001/32"),
        QStringLiteral("前缀长度：32"),
        QStringLiteral("规范形式：2001:db8::1"),
        QStringLiteral("完整形式：2001:0db8:0000:0000:0000:0000:0000:0001"),
        QStringLiteral("区域：无"),
        QStringLiteral("网络：2001:db8::/32"),
        QStringLiteral("第一个地址：2001:db8::"),
        QStringLiteral("最后一个地址：2001:db8:ffff:ffff:ffff:ffff:ffff:ffff"),
        QStringLiteral("地址数：79,228,162,514,264,337,593,543,950,336"),
        QStringLiteral("/64 子网数：4,294,967,296"),
        QStringLiteral("类型：文档地址 (2001:db8::/32)"),
        QStringLiteral("范围：全局范围"),
        QStringLiteral("反向解析名称：1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0."
                       "0.2.ip6.arpa"),
        QStringLiteral("反向区域：8.b.d.0.1.0.0.2.ip6.arpa"),
        QStringLiteral("二进制：0010000000000001 0000110110111000 | 0000000000000000 "
                       "0000000000000000 0000000000000000 0000000000000000 0000000000000000 "
                       "0000000000000001"),
        QStringLiteral("MAC 地址：00-1A-2B-3C-4D-5E"),
        QStringLiteral("EUI-64 接口标识：021a:2bff:fe3c:4d5e"),
        QStringLiteral("SLAAC 地址：SLAAC 需要 /64 前缀"),
        QString()};
    QCOMPARE(lines, expected);
}

void Ipv6WindowTest::subnetListSplitsThePrefix_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("rows"); // in the model: at most a window of 2^20
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("lastRow");
    QTest::addColumn<QString>("note");

    // 64 - 48 = 16 bits number the subnets, from 0 to 65535. The number appears as the fourth
    // group, so the last one is ffff. The note groups the total by thousands but leaves the row
    // numbers plain.
    QTest::newRow("/48 into /64s")
        << "2001:db8::1/48" << 64 << 65536
        << "0 2001:db8::/64 2001:db8:: 2001:db8::ffff:ffff:ffff:ffff"
        << "65535 2001:db8:0:ffff::/64 2001:db8:0:ffff:: 2001:db8:0:ffff:ffff:ffff:ffff:ffff"
        << "2001:db8::/48 分成 /64：共 65,536 个子网，显示序号 0 到 65535";
    // 2^64 subnets are far more than an int can count as rows, so the model holds the first 2^20.
    // Its last row is number 1048575, hex fffff, which spreads over two groups as f:ffff.
    QTest::newRow("/0 into /64s, a window of them")
        << "::/0" << 64 << (1 << 20) << "0 ::/64 :: ::ffff:ffff:ffff:ffff"
        << "1048575 0:0:f:ffff::/64 0:0:f:ffff:: ::f:ffff:ffff:ffff:ffff:ffff"
        << "::/0 分成 /64：共 18,446,744,073,709,551,616 个子网，显示序号 0 到 1048575";
    // The address ends in 7, but the /127 it lies in starts at 6, and numbering begins there. In a
    // /128 the first and the last address are the same.
    QTest::newRow("/127 into /128s")
        << "2001:db8::7/127" << 128 << 2 << "0 2001:db8::6/128 2001:db8::6 2001:db8::6"
        << "1 2001:db8::7/128 2001:db8::7 2001:db8::7"
        << "2001:db8::6/127 分成 /128：共 2 个子网，显示序号 0 到 1";
}

void Ipv6WindowTest::subnetListSplitsThePrefix()
{
    QFETCH(QString, address);
    QFETCH(int, length);
    QFETCH(int, rows);
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    LargeTableView *list = split(window, address, length);
    // Rows may arrive after the keys are handled. Waiting for the exact count also makes sure that
    // the last row read below exists.
    QTRY_COMPARE(list->rowCount(), rows);
    QFETCH(QString, firstRow);
    QFETCH(QString, lastRow);
    QFETCH(QString, note);
    QCOMPARE(rowText(list, 0), firstRow);
    QCOMPARE(rowText(list, rows - 1), lastRow);
    QCOMPARE(in<QLabel>(window, QStringLiteral("listNote"))->text(), note);
}

void Ipv6WindowTest::jumpToNumberOrAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("jumpTo");
    QTest::addColumn<QString>("currentRow"); // empty when refused
    QTest::addColumn<QString>("note");

    // The number asked for is 2^64 - 1, the last there is. The window of 2^20 rows ends on it and
    // so starts at 2^64 - 1048576 = 18446744073708503040.
    QTest::newRow("the last of 2^64")
        << "::/0"
        << "18446744073709551615"
        << "18446744073709551615 ffff:ffff:ffff:ffff::/64 ffff:ffff:ffff:ffff:: "
           "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"
        << "::/0 分成 /64：共 18,446,744,073,709,551,616 个子网，显示序号 "
           "18446744073708503040 到 18446744073709551615";
    // The first 64 bits of the address, read as a number, are the subnet's number under ::/0. The
    // host part 9 is dropped, and the window shown holds the target as its second row.
    QTest::newRow("the subnet of an address")
        << "::/0"
        << "2001:db8:0:1::9"
        << "2306139568115548161 2001:db8:0:1::/64 2001:db8:0:1:: "
           "2001:db8:0:1:ffff:ffff:ffff:ffff"
        << "::/0 分成 /64：共 18,446,744,073,709,551,616 个子网，显示序号 "
           "2306139568115548160 到 2306139568116596735";
    // 42 is hex 2a, the fourth group of the subnet. The rows shown already hold it, so the range
    // in the note stays the same.
    QTest::newRow("number in the window shown")
        << "2001:db8::/48"
        << "42"
        << "42 2001:db8:0:2a::/64 2001:db8:0:2a:: 2001:db8:0:2a:ffff:ffff:ffff:ffff"
        << "2001:db8::/48 分成 /64：共 65,536 个子网，显示序号 0 到 65535";
    QTest::newRow("number past the last") << "2001:db8::/48"
                                          << "65536" << QString() << "序号 65536 超出 0..65535";
    // 2^64 is one too many and does not fit in 64 bits; cut to that size it would be 0, a valid
    // row, so it must be refused as typed.
    QTest::newRow("number past 2^64") << "::/0"
                                      << "18446744073709551616" << QString()
                                      << "序号 18446744073709551616 超出 0..18446744073709551615";
    // The /48 fixes the first three groups, and this address has 1 in the third where the prefix
    // has 0.
    QTest::newRow("address outside the prefix")
        << "2001:db8::/48"
        << "2001:db8:1::" << QString() << "地址 2001:db8:1:: 不在 2001:db8::/48 中";
}

void Ipv6WindowTest::jumpToNumberOrAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, jumpTo);
    QFETCH(QString, currentRow);
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    LargeTableView *list = split(window, address, 64);
    // Row 1 is made current next, so at least two rows must have arrived.
    QTRY_VERIFY(list->rowCount() > 1);
    // Starting from row 1, which is no row's target, shows both that an accepted jump moves and
    // that a refused one does not.
    list->setCurrentRow(1);
    const QString before = rowText(list, 1);
    type(window, QStringLiteral("jumpTo"), jumpTo);
    QTest::keyClick(in<QLineEdit>(window, QStringLiteral("jumpTo")), Qt::Key_Return);
    QFETCH(QString, note);
    QCOMPARE(in<QLabel>(window, QStringLiteral("listNote"))->text(), note);
    if (currentRow.isEmpty()) {
        // Refused: the list stays where it was.
        QCOMPARE(rowText(list, list->currentRow()), before);
        return;
    }
    QCOMPARE(rowText(list, list->currentRow()), currentRow);
    // After an accepted jump the list has the keyboard, so the arrow keys go on from the row
    // found.
    QVERIFY(list->hasFocus());
}

void Ipv6WindowTest::copySelectedSubnets()
{
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    LargeTableView *list = split(window, QStringLiteral("2001:db8::/126"), 128);
    QTRY_COMPARE(list->rowCount(), 4);
    list->setFocus();
    list->setCurrentRow(1);
    // Shift+Down extends the selection from row 1 to row 2, leaving rows 0 and 3 out of the copy.
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // Copied rows are separated by tabs under a line of column names, and the last row ends with a
    // newline too.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("序号\t子网\t第一个地址\t最后一个地址\n"
                            "1\t2001:db8::1/128\t2001:db8::1\t2001:db8::1\n"
                            "2\t2001:db8::2/128\t2001:db8::2\t2001:db8::2\n"));
}

void Ipv6WindowTest::exportWritesTheListOrSaysWhyNot_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("proposed"); // the file name the chooser is offered; empty: none
    QTest::addColumn<QByteArray>("file");  // what the file holds; for a refusal, the warning

    // The proposed name is made from the network and the subnet length, with colons turned into
    // hyphens and the slash into an underscore. The file starts with the UTF-8 byte order mark, by
    // which spreadsheet programs recognise the encoding, and its lines end in CR LF.
    QTest::newRow("four subnets") << "2001:db8::1/126" << 128 << "2001-db8--_128.csv"
                                  << QByteArray("\xEF\xBB\xBF序号,子网,第一个地址,最后一个地址\r\n"
                                                "0,2001:db8::/128,2001:db8::,2001:db8::\r\n"
                                                "1,2001:db8::1/128,2001:db8::1,2001:db8::1\r\n"
                                                "2,2001:db8::2/128,2001:db8::2,2001:db8::2\r\n"
                                                "3,2001:db8::3/128,2001:db8::3,2001:db8::3\r\n");
    // 128 - 103 = 25 bits make 33,554,432 subnets, twice the limit of 2^24. The advice follows
    // from that: at /127 there are exactly 16,777,216, which the limit still admits.
    QTest::newRow("one more bit than the limit")
        << "2001:db8::/103" << 128 << QString()
        << QStringLiteral(
               "2001:db8::/103 分成 /128 共有 33,554,432 个子网，超过了导出的上限 "
               "16,777,216 个（约 1.8 GB）。\n把子网长度设为 /127 或更短即可导出全部子网")
               .toUtf8();
    // Just the start of the warning is given, since the test looks for this text within the
    // message.
    QTest::newRow("2^64 subnets")
        << "::/0" << 64 << QString()
        << QStringLiteral("::/0 分成 /64 共有 18,446,744,073,709,551,616 个子网").toUtf8();
}

// The chooser is offered a name from the split; a split too long for a file is refused before
// any file is asked for, with a warning that says how to export less.
void Ipv6WindowTest::exportWritesTheListOrSaysWhyNot()
{
    QFETCH(QString, address);
    QFETCH(int, length);
    QFETCH(QString, proposed);
    QFETCH(QByteArray, file);
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    split(window, address, length);
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("list.csv"));
    QString offered;
    // Takes the place of the file dialog, which would wait for a user. It also records the
    // proposed name, so an empty record afterwards shows that no file was asked for.
    window->exporter().setPathChooser([&](QWidget *, const QString &name) {
        offered = name;
        return chosen;
    });
    // Must listen before the click, because the export may finish while the click is still being
    // handled.
    QSignalSpy finished(&window->exporter(), &TableExport::finished);
    QTest::mouseClick(in<QPushButton>(window, QStringLiteral("exportButton")), Qt::LeftButton);
    if (proposed.isEmpty()) {
        QVERIFY(offered.isEmpty());
        auto *warning = window->findChild<QMessageBox *>(QStringLiteral("ipv6Message"));
        QVERIFY(warning);
        // The warning breaks its lines where it likes: compared without white space.
        const auto words = [](QString text) { return text.remove(QRegularExpression("\\s")); };
        QVERIFY2(words(warning->text()).contains(words(QString::fromUtf8(file))),
                 qPrintable(warning->text()));
        warning->close();
        // A refused export leaves nothing behind, not even an empty file.
        QVERIFY(QDir(folder.path()).isEmpty());
        return;
    }
    // The proposal may include a folder, so its last part is what gets compared.
    QCOMPARE(QFileInfo(offered).fileName(), proposed);
    // A signal already received is counted first; wait alone would look for a further one and time
    // out.
    QVERIFY(finished.count() == 1 || finished.wait());
    QCOMPARE(finished.first().first().value<CsvExport::Result>(), CsvExport::Result::Written);
    QFile written(chosen);
    // Opened without text translation, so that CR LF reaches the comparison unchanged.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), file);
    QVERIFY(in<QLabel>(window, QStringLiteral("listNote"))
                ->text()
                .startsWith(QStringLiteral("已导出 4 个子网到 ")));
}

void Ipv6WindowTest::contextMenuCopiesTheSelection()
{
    Ipv6Window *window = openIpv6();
    QVERIFY(window);
    LargeTableView *list = split(window, QStringLiteral("2001:db8::/127"), 128);
    QTRY_COMPARE(list->rowCount(), 2);
    list->setCurrentRow(1);
    // Emptied first, so the text found at the end must come from the menu entry.
    QGuiApplication::clipboard()->clear();
    QStringList entries;
    // The menu runs its own event loop inside sendEvent below, so the code that uses it has to be
    // scheduled beforehand and fires within that loop. If no menu is open the list of entries
    // stays empty and the comparison fails.
    QTimer::singleShot(0, window, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            entries << action->text();
            if (action->text() == QStringLiteral("复制选中的行"))
                action->trigger();
        }
        // Closing the menu ends its event loop and lets sendEvent return.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                            list->viewport()->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(list->viewport(), &event);
    // The empty text is the separator's. The extra parentheses keep the commas of the list from
    // being taken as further macro arguments.
    QCOMPARE(entries, (QStringList{QStringLiteral("复制选中的行"), QStringLiteral("全选"),
                                   QString(), QStringLiteral("导出 CSV…")}));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("序号\t子网\t第一个地址\t最后一个地址\n"
                            "1\t2001:db8::1/128\t2001:db8::1\t2001:db8::1\n"));
}

TOLVANE_TEST_MAIN(Ipv6WindowTest)
#include "Ipv6WindowTest.moc"
