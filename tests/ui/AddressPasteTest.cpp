// SPDX-License-Identifier: MIT
// Whole addresses pasted into the octet inputs by every road a paste takes, and the window
// menu's "复制 CIDR" and "粘贴地址".

#include "TestMain.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

// Puts address text into a live window through key, mouse, menu and drop events, then compares the
// octets, the prefix and the results with typed input, the reference model or a snapshot taken
// before. Each row gets a window opened by init() and closed by cleanup(), but clipboard and
// tooltip belong to the whole application and carry over between rows. pasteThrough() and
// chooseFromWindowMenu() make the user's gesture, and the test functions judge the outcome. A
// failed check inside a helper leaves only that helper, so callers of pasteThrough() must ask
// currentTestFailed() before going on.
class AddressPasteTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup()
    {
        // The tooltip is shared by the application, so one raised by a wrong address could
        // otherwise reach the next row, where a visible tooltip may count as a failure.
        QToolTip::hideText();
        closeWindow();
    }

    void addressPasteEqualsTyping_data();
    void addressPasteEqualsTyping();
    void wrongAddressChangesNothing_data();
    void wrongAddressChangesNothing();
    void otherTextPastesAsBefore_data();
    void otherTextPastesAsBefore();
    void copyCidr_data();
    void copyCidr();
    void pasteAddressEntry_data();
    void pasteAddressEntry();
    void setAddressTellsFollowersOnce_data();
    void setAddressTellsFollowersOnce();

private:
    // Returns the texts and not the values, so that half-typed input such as "1.5" stays visible
    // as it stands. The list counts from 0 and the inputs from 1: octet(k) is element k - 1.
    QStringList octetTexts()
    {
        QStringList texts;
        for (int k = 1; k <= 4; ++k)
            texts << octet(k)->text();
        return texts;
    }
    // Everything a paste could change, in one text so that a failure shows the difference.
    QString snapshot()
    {
        // The refresh count is included so that a change which was made and then undone still
        // shows, provided it caused a refresh.
        return QStringLiteral("%1 /%2, %3 refreshes\n%4")
            .arg(octetTexts().join(u'.'), QString::number(prefix()->value()),
                 QString::number(refreshes()), form().resultsText());
    }
    void pasteThrough(const QString &road, int k, const QString &text);
    bool chooseFromWindowMenu(const QString &entry);
    // The offscreen platform leaves no window active once a popup menu closes; a window
    // manager gives the activation back, and with it the focus to the window's focus widget.
    void reactivate()
    {
        // hasFocus() holds only in the active window, so a focus check after a menu would fail
        // without this step.
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    }
    static bool hasRoad(const QString &road)
    {
        // Only some platforms have a selection clipboard, which the middle click pastes from. Rows
        // for that road are skipped elsewhere; the other roads need only the ordinary clipboard or
        // their own drag data.
        return road != "middle click" || QGuiApplication::clipboard()->supportsSelection();
    }
};

// Pastes `text` into octet input k the way the user does on `road`.
void AddressPasteTest::pasteThrough(const QString &road, int k, const QString &text)
{
    TSpinEdit *input = octet(k);
    input->setFocus();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (road == "Ctrl+V") {
        clipboard->setText(text);
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    } else if (road == "Shift+Insert") {
        clipboard->setText(text);
        QTest::keyClick(input, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (road == "menu") {
        clipboard->setText(text);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                input->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(input, &event);
        QMenu *menu = nullptr;
        // sendEvent() has returned with the menu still to be found, so this polls while events are
        // handled. The assignment sits inside the condition to look again on each try.
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        // Looks the entry up by Qt's own translation key, so it is found in whichever language is
        // loaded. Only the start is compared, because Qt may append a tab and the shortcut to the
        // text.
        const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
        const QList<QAction *> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(), [&](QAction *action) {
            return action->text().startsWith(pasteText);
        });
        QVERIFY(paste != actions.end() && (*paste)->isEnabled());
        // A real click at the centre of the entry, rather than trigger(), also takes the menu
        // through its own closing, which the next line checks.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*paste).center());
        QVERIFY(!menu->isVisible());
        reactivate();
    } else if (road == "middle click") {
        // The selection is a separate buffer from the one Ctrl+V reads, so the text has to be put
        // there by name.
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(input, Qt::MiddleButton);
    } else if (road == "drop") {
        // Both events only point to this data, so it must outlive them. Sending them synchronously
        // lets it live on the stack.
        QMimeData data;
        data.setText(text);
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(input, &enter);
        // A drop is delivered only to a widget that accepted the drag first, so a refusal here
        // already means the user could not drop the text.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(input, &drop);
        QVERIFY(drop.isAccepted());
    } else {
        // A misspelt road in a data row fails here instead of passing with nothing pasted.
        QFAIL(qPrintable(road));
    }
}

// Opens the window's own menu with a right click on a heading and clicks `entry` when it is
// enabled; returns whether it was.
bool AddressPasteTest::chooseFromWindowMenu(const QString &entry)
{
    bool enabled = false;
    // Queued before the right click because a menu that runs its own event loop keeps sendEvent()
    // below from returning until it closes. The lambda writes to the local `enabled` by reference,
    // so it has to run before this function returns.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // actions() hands back a copy of the list, so the loop can go on after the click has
        // closed the menu.
        for (QAction *action : menu->actions()) {
            if (action->text() == entry && action->isEnabled()) {
                enabled = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
        }
        // Reached with the menu open when the entry is absent or disabled. Left open, it could
        // hold up the caller for good.
        if (menu->isVisible())
            menu->close();
    });
    QWidget *heading = control("Label9");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            heading->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(heading, &event);
    reactivate();
    return enabled;
}

void AddressPasteTest::addressPasteEqualsTyping_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("octets");
    QTest::addColumn<int>("prefixLength");

    // clang-format off
    QTest::newRow("Ctrl+V, first input, prefix")
        << "Ctrl+V" << 1 << "192.168.1.130/26" << QStringList{"192", "168", "1", "130"} << 26;
    QTest::newRow("Ctrl+V, second input, mask after a space")
        << "Ctrl+V" << 2 << "10.11.12.13 255.255.255.128" << QStringList{"10", "11", "12", "13"} << 25;
    QTest::newRow("Ctrl+V, third input, full width with white space")
        << "Ctrl+V" << 3 << "\u3000１７２．１６．５．４／１２\n" << QStringList{"172", "16", "5", "4"} << 12;
    QTest::newRow("Ctrl+V, fourth input, no prefix keeps 24")
        << "Ctrl+V" << 4 << "8.8.4.4" << QStringList{"8", "8", "4", "4"} << 24;
    QTest::newRow("Shift+Insert, mask after a tab")
        << "Shift+Insert" << 2 << "172.16.0.1\t255.255.0.0" << QStringList{"172", "16", "0", "1"} << 16;
    QTest::newRow("menu, first input, /32")
        << "menu" << 1 << "255.255.255.255/32" << QStringList{"255", "255", "255", "255"} << 32;
    QTest::newRow("menu, fourth input, /1 and zeros")
        << "menu" << 4 << "0.0.0.0/1" << QStringList{"0", "0", "0", "0"} << 1;
    QTest::newRow("middle click, third input")
        << "middle click" << 3 << "10.0.0.1,255.0.0.0" << QStringList{"10", "0", "0", "1"} << 8;
    QTest::newRow("drop, second input")
        << "drop" << 2 << "127.0.0.1/8" << QStringList{"127", "0", "0", "1"} << 8;
    // clang-format on
}

// Checks the paste twice: against the reference model, and against a second window where the same
// octets and prefix are entered one by one.
void AddressPasteTest::addressPasteEqualsTyping()
{
    QFETCH(QString, road);
    QFETCH(int, input);
    QFETCH(QString, text);
    QFETCH(QStringList, octets);
    QFETCH(int, prefixLength);

    if (!hasRoad(road))
        QSKIP("no selection to paste from on this platform");
    retype(1, QStringLiteral("99")); // something to replace, in another input too
    pasteThrough(road, input, text);
    // QVERIFY and QFAIL return only from the function they stand in, so without this test the
    // comparisons would run on after a failed paste.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(octetTexts(), octets);
    QCOMPARE(prefix()->value(), prefixLength);
    QTRY_VERIFY(octet(input)->hasFocus());
    // The input that took the paste keeps the focus with its own octet selected, so typing next
    // replaces that octet.
    QCOMPARE(octet(input)->selectedText(), octets[input - 1]);
    QVERIFY(!QToolTip::isVisible());
    // Shifts the octets in from the left: 192, 168, 1, 130 become 0xC0A80182.
    std::uint32_t address = 0;
    for (const QString &o : octets)
        address = address << 8 | o.toUInt();
    // An empty text means that no field differs.
    QCOMPARE(differenceFromReference(address, prefixLength), QString());

    // The same values typed into a fresh window show the same results.
    const QString pasted = form().resultsText();
    // The results were copied out above because this destroys the window they came from.
    closeWindow();
    openWindow();
    for (int k = 1; k <= 4; ++k)
        retype(k, octets[k - 1]);
    prefix()->setValue(prefixLength);
    QCOMPARE(form().resultsText(), pasted);
}

// Each text looks enough like an address to be refused with a reason, unlike the shorter texts and
// words of otherTextPastesAsBefore_data(), which go in as plain text.
void AddressPasteTest::wrongAddressChangesNothing_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    // clang-format off
    QTest::newRow("octet above 255, Ctrl+V") << "Ctrl+V" << "300.1.1.1/24" << QStringLiteral("第1段 300 超出 0..255");
    QTest::newRow("split mask, menu") << "menu" << "10.0.0.0 255.0.255.0" << QStringLiteral("子网掩码 255.0.255.0 不连续");
    QTest::newRow("prefix 33, Shift+Insert") << "Shift+Insert" << "10.0.0.0/33" << QStringLiteral("掩码位数 33 超出 1..32");
    QTest::newRow("trailing dot, middle click") << "middle click" << "1.2.3.4." << QStringLiteral("IP地址末尾多了一个“.”");
    QTest::newRow("sign, drop") << "drop" << "1.-2.3.4" << QStringLiteral("第2段 -2 不是数字");
    // clang-format on
}

void AddressPasteTest::wrongAddressChangesNothing()
{
    QFETCH(QString, road);
    QFETCH(QString, text);
    QFETCH(QString, reason);

    if (!hasRoad(road))
        QSKIP("no selection to paste from on this platform");
    retype(1, QStringLiteral("10"));
    retype(3, QStringLiteral("7"));
    prefix()->setValue(20);
    const QString before = snapshot();
    pasteThrough(road, 3, text);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(snapshot(), before);
    QVERIFY(octet(3)->hasFocus());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), reason);
}

void AddressPasteTest::otherTextPastesAsBefore_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // at most three characters, as typing

    // clang-format off
    QTest::newRow("a number, Ctrl+V") << "Ctrl+V" << "12" << "12";
    QTest::newRow("a number, menu") << "menu" << "12" << "12";
    QTest::newRow("a decimal, Shift+Insert") << "Shift+Insert" << "1.5" << "1.5";
    QTest::newRow("three parts, Ctrl+V") << "Ctrl+V" << "10.1.2" << "10.";
    QTest::newRow("words, drop") << "drop" << "abcdef" << "abc";
    // clang-format on
}

void AddressPasteTest::otherTextPastesAsBefore()
{
    QFETCH(QString, road);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    // Empties the input so that the three-character limit applies to the pasted text alone:
    // "10.1.2" leaves "10.".
    retype(2, QString());
    pasteThrough(road, 2, text);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(octet(2)->text(), shown);
    QCOMPARE(octet(2)->value(), shown.toInt()); // 0 when it reads as no integer
    for (const int k : {1, 3, 4})
        QCOMPARE(octet(k)->text(), QStringLiteral("0"));
    // The prefix a fresh window starts with, which plain text must not touch.
    QCOMPARE(prefix()->value(), 24);
    QVERIFY(!QToolTip::isVisible());
}

// The copied address is the network, not the typed address: with /26, 130 & 192 = 128; with /1,
// 200 & 128 = 128. An octet of 999 counts by its low byte, 999 - 3 * 256 = 231.
void AddressPasteTest::copyCidr_data()
{
    QTest::addColumn<QStringList>("octets");
    QTest::addColumn<int>("prefixLength");
    QTest::addColumn<QString>("copied");

    // clang-format off
    QTest::newRow("/26 network") << QStringList{"192", "168", "1", "130"} << 26 << "192.168.1.128/26";
    QTest::newRow("/32 is the address") << QStringList{"10", "0", "0", "5"} << 32 << "10.0.0.5/32";
    QTest::newRow("/1") << QStringList{"200", "1", "1", "1"} << 1 << "128.0.0.0/1";
    QTest::newRow("999 still typed counts as 231") << QStringList{"10", "0", "0", "999"} << 32 << "10.0.0.231/32";
    // clang-format on
}

void AddressPasteTest::copyCidr()
{
    QFETCH(QStringList, octets);
    QFETCH(int, prefixLength);
    QFETCH(QString, copied);

    for (int k = 1; k <= 4; ++k)
        retype(k, octets[k - 1]);
    prefix()->setValue(prefixLength);
    // Without this, text left from an earlier row could pass for a fresh copy.
    QGuiApplication::clipboard()->clear();
    QVERIFY(chooseFromWindowMenu(QStringLiteral("复制 CIDR")));
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(copied.section(u'/', 0, 0), text("Label5")); // the network the window shows
}

// Unlike a paste into an input, the menu entry is offered only when the clipboard holds a
// complete, correct address, so wrong text shows up as a disabled entry and not as a tooltip. The
// mask ending in 252 has 30 leading ones.
void AddressPasteTest::pasteAddressEntry_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("octets"); // empty: the entry is disabled
    QTest::addColumn<int>("prefixLength");

    // clang-format off
    QTest::newRow("address with prefix") << "10.1.2.3/8" << QStringList{"10", "1", "2", "3"} << 8;
    QTest::newRow("address with mask, full width") << "１９２．１６８．０．９　２５５．２５５．２５５．２５２" << QStringList{"192", "168", "0", "9"} << 30;
    QTest::newRow("a number is no address") << "12" << QStringList() << 24;
    QTest::newRow("a wrong address is none") << "300.1.1.1" << QStringList() << 24;
    QTest::newRow("empty clipboard") << "" << QStringList() << 24;
    // clang-format on
}

void AddressPasteTest::pasteAddressEntry()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, octets);
    QFETCH(int, prefixLength);

    // Gives the paste something to overwrite and the snapshot something to lose.
    retype(3, QStringLiteral("77"));
    const QString before = snapshot();
    QGuiApplication::clipboard()->setText(clipboard);
    const bool enabled = chooseFromWindowMenu(QStringLiteral("粘贴地址"));
    QCOMPARE(enabled, !octets.isEmpty());
    if (!enabled) {
        QCOMPARE(snapshot(), before);
        return;
    }
    QCOMPARE(octetTexts(), octets);
    QCOMPARE(prefix()->value(), prefixLength);
    // The entry belongs to no single input, so the focus goes to the first one, whereas a paste
    // into an input leaves it there.
    QTRY_VERIFY(octet(1)->hasFocus());
    QCOMPARE(octet(1)->selectedText(), octets[0]);
    QCOMPARE(octet(3)->text(), octets[2]); // leaving the third input did not clamp anything
}

void AddressPasteTest::setAddressTellsFollowersOnce_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<int>("told");
    QTest::newRow("all four octets change") << quint32{0xC0A80182} << 1;
    QTest::newRow("one octet changes") << quint32{0x00000005} << 1;
    QTest::newRow("nothing changes") << quint32{0} << 0;
}

// Followers (the list, the planner) recompute on refreshed(): they must hear of the new
// address once, when the window already shows all of it, not after each octet.
void AddressPasteTest::setAddressTellsFollowersOnce()
{
    QFETCH(quint32, address);
    QFETCH(int, told);

    QStringList shownWhenTold;
    QSignalSpy spy(&form(), &TForm1::refreshed);
    // Records what a follower would read at the moment of the signal. Were it sent halfway through
    // the octets, the recorded text would differ from the final one compared below.
    connect(&form(), &TForm1::refreshed, this, [&] { shownWhenTold << form().resultsText(); });
    form().setAddress(address);

    QCOMPARE(spy.count(), told);
    QCOMPARE(differenceFromReference(address, prefix()->value()), QString());
    if (told > 0)
        QCOMPARE(shownWhenTold.last(), form().resultsText());
}

TOLVANE_TEST_MAIN(AddressPasteTest)

#include "AddressPasteTest.moc"
