// SPDX-License-Identifier: MIT
// The window driven as a user drives it: keys, arrow buttons, focus changes and the mouse.

#include "TestMain.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

class InputTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup()
    {
        closeWindow();
        // Restored here because a failed check returns from the test at once, while cleanup()
        // still runs. A restore at the end of the test would be skipped and the changed locale
        // would reach later tests.
        QLocale::setDefault(m_defaultLocale);
    }

    void firstShowState();
    void gainingFocusSelectsTheValue_data();
    void gainingFocusSelectsTheValue();
    void clickInTheTextPlacesTheCaret();
    void typingIntoTheFirstOctet_data();
    void typingIntoTheFirstOctet();
    void leavingClampsAndWritesBack_data();
    void leavingClampsAndWritesBack();
    void refusedKeysChangeNothing();
    void pasteIsAccepted();
    void arrowsStopAtTheEnds_data();
    void arrowsStopAtTheEnds();
    void heldArrowButtonRepeats();
    void prefixKeys_data();
    void prefixKeys();
    void prefixDragRefreshesAtEveryPosition();
    void fourthOctetNeverChangesTheClass();
    void escapedExceptionIsShownAndTheProgramGoesOn();
    void unchangedResultsKeepTheirSelection();

private:
    // Initialised with the test object, before a test can change the default.
    const QLocale m_defaultLocale; // what a test that changes the default locale restores
};

void InputTest::firstShowState()
{
    QCOMPARE(differenceFromReference(0, 24), QString());
    QCOMPARE(text("Label4"), QStringLiteral("地址类：A类"));
    QCOMPARE(text("Label11"), QStringLiteral("子网掩码位数: 24"));
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(octet(k)->text(), QStringLiteral("0"));
    QCOMPARE(prefix()->value(), 24);
    // Filling in the initial values must not add refreshes of its own.
    QCOMPARE(refreshes(), 1U);
}

// Only rows that end in the first octet can change the class: 192 gives C and 172 gives B. The Tab
// and arrow rows type into another octet, so the first stays 0 and the class stays A.
void InputTest::gainingFocusSelectsTheValue_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("input"); // the octet input that ends up with the focus
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("classText");

    const QString A = QStringLiteral("地址类：A类"), C = QStringLiteral("地址类：C类");
    // This way has no branch in the test: it relies on the focus the window gives by itself on
    // opening.
    QTest::newRow("first show") << "show" << 1 << "192" << C;
    QTest::newRow("window activated again") << "activation" << 1 << "192" << C;
    QTest::newRow("Tab") << "tab" << 2 << "168" << A;
    QTest::newRow("Shift+Tab") << "backtab" << 1 << "172" << QStringLiteral("地址类：B类");
    QTest::newRow("arrow button") << "arrow" << 3 << "16" << A;
}

// Typing right after the focus arrives replaces the value instead of adding to it.
void InputTest::gainingFocusSelectsTheValue()
{
    QFETCH(QString, way);
    QFETCH(int, input);
    QFETCH(QString, typed);
    QFETCH(QString, classText);

    if (way == QLatin1String("activation")) {
        // The caret placed in the text, then another window, then back.
        QTest::mouseClick(octet(1), Qt::LeftButton, {}, QPoint(4, octet(1)->height() / 2));
        // Without this check a selection left from the first show could make the later typing
        // pass, even if activation selected nothing.
        QVERIFY(!octet(1)->hasSelectedText());
        QWidget other;
        other.show();
        other.activateWindow();
        // The form has to lose activation for real before it can regain it, so both switches are
        // waited for.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
    } else if (way == QLatin1String("tab")) {
        QTest::keyClick(octet(1), Qt::Key_Tab);
    } else if (way == QLatin1String("backtab")) {
        octet(2)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(octet(2), Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (way == QLatin1String("arrow")) {
        QTest::mouseClick(octet(3)->upButton(), Qt::LeftButton);
        // The click has stepped 0 to 1 and moved the focus. That 1 must now be selected, or typing
        // 16 would add to it.
        QCOMPARE(octet(3)->text(), QStringLiteral("1"));
    }
    QCOMPARE(QApplication::focusWidget(), octet(input));
    // If the old 0 were not selected it would stay in the text. With the caret behind it, 192
    // would end as 019, since the input holds three characters.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(octet(input)->text(), typed);
    QCOMPARE(text("Label4"), classText);
}

void InputTest::clickInTheTextPlacesTheCaret()
{
    retype(2, QStringLiteral("68"));
    // The focus has to leave first, so that it is the click that brings it back.
    QTest::keyClick(octet(2), Qt::Key_Tab);
    QTest::mouseClick(octet(2), Qt::LeftButton, {}, QPoint(2, octet(2)->height() / 2));
    QVERIFY(octet(2)->hasFocus());
    QTest::keyClick(octet(2), Qt::Key_1);
    // Tells the three outcomes apart: a caret before the text gives 168, a caret at the end would
    // give 681, and a selected value would be replaced by 1.
    QCOMPARE(octet(2)->text(), QStringLiteral("168"));
}

void InputTest::typingIntoTheFirstOctet_data()
{
    QTest::addColumn<QString>("keys");
    // Both lists need one entry for each key, because the test indexes them by key position.
    QTest::addColumn<QStringList>("classTexts"); // after each key
    QTest::addColumn<QStringList>("groups");     // ip1 after each key

    const QString A = QStringLiteral("地址类：A类"), C = QStringLiteral("地址类：C类"),
                  DE = QStringLiteral("地址类：DE两类地址我们用不上");
    QTest::newRow("192 goes A, A, C")
        << "192" << QStringList{A, A, C} << QStringList{"00000001", "00010011", "11000000"};
    // The group shows the low eight bits of the value: -5 gives 256 - 5 = 251, which is 11111011.
    // The lone sign before it reads as 0.
    QTest::newRow("negative keeps the class")
        << "-5" << QStringList{A, A} << QStringList{"00000000", "11111011"};
    // The class follows the full value, but the group again keeps eight bits: 999 - 3 * 256 = 231,
    // which is 11100111.
    QTest::newRow("999 is typed as it is")
        << "999" << QStringList{A, A, DE} << QStringList{"00001001", "01100011", "11100111"};
}

void InputTest::typingIntoTheFirstOctet()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, classTexts);
    QFETCH(QStringList, groups);

    retype(1, QString());
    QCOMPARE(octet(1)->text(), QString());
    QCOMPARE(text("ip1"), QStringLiteral("00000000")); // empty text reads as 0
    for (int i = 0; i < keys.size(); ++i) {
        const std::uint64_t before = refreshes();
        QTest::keyClick(octet(1), keys[i].toLatin1());
        // One refresh for each key, even when the value stays the same: the sign of -5 turns an
        // empty text that reads as 0 into another text that reads as 0.
        QCOMPARE(refreshes(), before + 1);
        QCOMPARE(text("Label4"), classTexts[i]);
        QCOMPARE(text("ip1"), groups[i]);
    }
    QCOMPARE(octet(1)->text(), keys);
    // The value is not clamped while typing, so 999 and -5 are still reported as they are.
    QCOMPARE(octet(1)->value(), keys.toInt());
}

void InputTest::leavingClampsAndWritesBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownAfterLeaving");
    // 1 where leaving rewrites the text, 0 where the text stays. The lone sign already reads as 0
    // and still counts, because its text changes.
    QTest::addColumn<int>("refreshesOnLeaving");

    // clang-format off
    QTest::newRow("-5 becomes 0") << "-5" << "0" << 1;
    QTest::newRow("999 becomes 255") << "999" << "255" << 1;
    QTest::newRow("in range stays") << "17" << "17" << 0;
    QTest::newRow("empty stays empty") << "" << "" << 0;
    QTest::newRow("a lone sign shows its 0") << "-" << "0" << 1;
    QTest::newRow("a decimal shows its 0") << "1.5" << "0" << 1;
    // clang-format on
}

void InputTest::leavingClampsAndWritesBack()
{
    QFETCH(QString, typed);
    QFETCH(QString, shownAfterLeaving);
    QFETCH(int, refreshesOnLeaving);

    QLocale::setDefault(QLocale::c()); // "." is the decimal separator here; cleanup() restores it
    retype(1, typed);
    QCOMPARE(octet(1)->text(), typed);
    const std::uint64_t before = refreshes();
    QTest::keyClick(octet(1), Qt::Key_Tab);
    QVERIFY(octet(2)->hasFocus());
    QCOMPARE(octet(1)->text(), shownAfterLeaving);
    QCOMPARE(refreshes(), before + static_cast<std::uint64_t>(refreshesOnLeaving));
    // Empty text converts to 0, so that row is compared with 0.0.0.0. The value is made unsigned
    // before the shift below, as 255 << 24 does not fit in a signed 32-bit int.
    const auto first = static_cast<std::uint32_t>(shownAfterLeaving.toInt());
    QCOMPARE(differenceFromReference(first << 24, 24), QString());
}

void InputTest::refusedKeysChangeNothing()
{
    retype(2, QStringLiteral("12"));
    const std::uint64_t before = refreshes();
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Z, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(octet(2), key);
    QTest::keyClicks(octet(2), QStringLiteral("x/*"));
    QCOMPARE(octet(2)->text(), QStringLiteral("12"));
    QCOMPARE(refreshes(), before);
    // Return and Enter must not move on to the next input either.
    QVERIFY(octet(2)->hasFocus());

    // The 3 still fits behind 12; the 4 would be a fourth character and is dropped.
    QTest::keyClicks(octet(2), QStringLiteral("34")); // at most three characters
    QCOMPARE(octet(2)->text(), QStringLiteral("123"));
    QTest::keyClick(octet(2), Qt::Key_Backspace);
    QCOMPARE(octet(2)->text(), QStringLiteral("12"));
}

void InputTest::pasteIsAccepted()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("172"));
    retype(1, QString());
    QTest::keyClick(octet(1), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(octet(1)->text(), QStringLiteral("172"));
    QCOMPARE(text("Label4"), QStringLiteral("地址类：B类"));

    // Paste is not filtered, like typing it is not validated; leaving shows the 0 it reads as.
    QGuiApplication::clipboard()->setText(QStringLiteral("abcdef"));
    retype(1, QString());
    QTest::keyClick(octet(1), Qt::Key_V, Qt::ControlModifier);
    // The length limit holds for a paste too: abcdef is cut to its first three characters.
    QCOMPARE(octet(1)->text(), QStringLiteral("abc"));
    QCOMPARE(text("ip1"), QStringLiteral("00000000"));
    QTest::keyClick(octet(1), Qt::Key_Tab);
    QCOMPARE(octet(1)->text(), QStringLiteral("0"));
}

void InputTest::arrowsStopAtTheEnds_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("expected");

    QTest::newRow("down at 0") << "0" << false << "0";
    QTest::newRow("up at 0") << "0" << true << "1";
    QTest::newRow("up at 255") << "255" << true << "255";
    QTest::newRow("down at 255") << "255" << false << "254";
    // Stepping from outside the range lands on the nearest end, not one step beyond the typed
    // value: 999 up gives 255, and -5 down gives 0.
    QTest::newRow("up from 999 clamps") << "999" << true << "255";
    QTest::newRow("down from -5 clamps") << "-5" << false << "0";
    // Empty text counts as 0, so one step up gives 1.
    QTest::newRow("up from empty") << "" << true << "1";
}

void InputTest::arrowsStopAtTheEnds()
{
    QFETCH(QString, start);
    QFETCH(bool, up);
    QFETCH(QString, expected);

    for (const bool useKey : {true, false}) {
        // Typed anew on each pass, so that the button starts from the same text as the key did.
        retype(3, start);
        const std::uint64_t before = refreshes();
        if (useKey)
            QTest::keyClick(octet(3), up ? Qt::Key_Up : Qt::Key_Down);
        else
            QTest::mouseClick(up ? octet(3)->upButton() : octet(3)->downButton(), Qt::LeftButton);
        QCOMPARE(octet(3)->text(), expected);
        // A step that leaves the text alone causes no refresh, as at 0 going down. A clamping step
        // such as 999 to 255 causes one, not one for the clamp and another for the step.
        QCOMPARE(refreshes(), before + (expected == start ? 0U : 1U));
        QCOMPARE(text("ip3"), QString::fromStdString(reference::bits8(expected.toUInt())));
    }
}

void InputTest::heldArrowButtonRepeats()
{
    QToolButton *up = octet(4)->upButton();
    QObject receiver;        // ends the connection with this function
    QList<qint64> changedAt; // ms after the press
    QElapsedTimer clock;
    connect(octet(4), &QLineEdit::textChanged, &receiver,
            [&changedAt, &clock] { changedAt << clock.elapsed(); });

    clock.start();
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(octet(4)->text(), QStringLiteral("1")); // one step at the press
    // Waiting here runs the event loop, which the repeat timer needs to fire. A value of 5 means
    // the step at the press and four repeats.
    QTRY_VERIFY(octet(4)->value() >= 5);
    const QString held = octet(4)->text();
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(octet(4)->text(), held); // no step at the release

    // Repeats start 400 ms after the press and follow every 100 ms. A loaded machine fires
    // them late, never early (Qt's coarse timers by at most 5 %, allowed for with some
    // rounding), so the k-th repeat comes at 360 + (k - 1) * 90 ms at the soonest.
    QCOMPARE(changedAt.size(), qsizetype(held.toInt()));
    // Entry 0 is the press itself, so entry k is the k-th repeat. For the fourth the bound is 360
    // + 3 * 90 = 630 ms, while timers 5 % early would give 380 + 3 * 95 = 665 ms.
    for (qsizetype k = 1; k < changedAt.size(); ++k)
        QVERIFY2(changedAt[k] >= 360 + (k - 1) * 90,
                 qPrintable(QStringLiteral("repeat %1 at %2 ms").arg(k).arg(changedAt[k])));

    // A repeat timer still running would fire before a timer started now for three of its
    // intervals, however late both are.
    bool later = false;
    QTimer::singleShot(300, Qt::PreciseTimer, &receiver, [&later] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(octet(4)->text(), held);
    QVERIFY(octet(4)->hasFocus());
}

void InputTest::prefixKeys_data()
{
    // Each key starts from the prefix 24 of a newly opened window.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    QTest::newRow("Left decreases") << int(Qt::Key_Left) << 23;
    QTest::newRow("Right increases") << int(Qt::Key_Right) << 25;
    QTest::newRow("Up decreases") << int(Qt::Key_Up) << 23;
    QTest::newRow("Down increases") << int(Qt::Key_Down) << 25;
    QTest::newRow("PageUp decreases by 1") << int(Qt::Key_PageUp) << 23;
    QTest::newRow("PageDown increases by 1") << int(Qt::Key_PageDown) << 25;
    QTest::newRow("Home goes to 1") << int(Qt::Key_Home) << 1;
    QTest::newRow("End goes to 32") << int(Qt::Key_End) << 32;
}

void InputTest::prefixKeys()
{
    QFETCH(int, key);
    QFETCH(int, expected);

    retype(1, QStringLiteral("10"));
    prefix()->setFocus();
    const std::uint64_t before = refreshes();
    QTest::keyClick(prefix(), static_cast<Qt::Key>(key));
    QCOMPARE(prefix()->value(), expected);
    // Home and End jump in one change: going from 24 to 1 must not refresh at the positions
    // between.
    QCOMPARE(refreshes(), before + 1);
    QCOMPARE(differenceFromReference(10U << 24, expected), QString());
}

void InputTest::prefixDragRefreshesAtEveryPosition()
{
    retype(1, QStringLiteral("192"));
    retype(2, QStringLiteral("168"));
    QStringList captions;
    connect(prefix(), &QScrollBar::valueChanged, this,
            [&] { captions << text("Label11"); }); // runs after the window's own handler

    dragPrefix(6);

    QStringList expected;
    for (int p = 25; p <= 30; ++p)
        expected << QStringLiteral("子网掩码位数: %1").arg(p);
    // The drag starts at 24, so six positions give 25 to 30. A window that refreshed only on
    // release would deliver a single caption.
    QCOMPARE(captions, expected);
    QCOMPARE(differenceFromReference(0xC0A80000, 30), QString());
}

void InputTest::fourthOctetNeverChangesTheClass()
{
    retype(1, QStringLiteral("192"));
    const QString classText = text("Label4");
    // Several of these would change the class if typed into the first octet, such as 0 to A or 999
    // to DE.
    for (const QString &keys : {QStringLiteral("0"), QStringLiteral("255"), QStringLiteral("127"),
                                QStringLiteral("999"), QStringLiteral("-5"), QStringLiteral("")}) {
        retype(4, keys);
        QCOMPARE(text("Label4"), classText);
    }
    QTest::keyClick(octet(4), Qt::Key_Up);
    QTest::mouseClick(octet(4)->downButton(), Qt::LeftButton);
    QTest::keyClick(octet(4), Qt::Key_Tab);
    QCOMPARE(text("Label4"), classText);
}

void InputTest::escapedExceptionIsShownAndTheProgramGoesOn()
{
    // The calculator refuses a prefix beyond 32; a prefix control that allowed one would make
    // the handler throw. The message is shown and the window goes on.
    QString shown;
    // Has to be queued before the key click: the message box runs its own event loop inside that
    // click, and this timer fires there to read and close it. If no box is open by then, the text
    // stays empty and the comparison below fails.
    QTimer::singleShot(0, this, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    prefix()->setMaximum(33);
    prefix()->setFocus();
    QTest::keyClick(prefix(), Qt::Key_End);
    QCOMPARE(shown, QStringLiteral("prefix length must be 1..32"));

    // Lowering the maximum also pulls the value back from 33 to 32, which is why the last
    // comparison uses prefix 32.
    prefix()->setMaximum(32);
    retype(1, QStringLiteral("130"));
    QCOMPARE(text("Label4"), QStringLiteral("地址类：B类"));
    QCOMPARE(differenceFromReference(0x82000000, 32), QString());
}

void InputTest::unchangedResultsKeepTheirSelection()
{
    // A refresh rewrites only the fields whose text changes: the mask does not depend on the
    // address, so a selection in it survives typing.
    auto *mask = control<QLineEdit>("yanma1");
    mask->setSelection(0, 4);
    retype(4, QStringLiteral("77"));
    // Shows that the refresh really ran, 77 being 01001101. Otherwise the selection would survive
    // simply because nothing happened.
    QCOMPARE(text("ip4"), QStringLiteral("01001101"));
    // Setting the text of a line edit drops its selection, so a mask rewritten with the same
    // digits would fail here.
    QCOMPARE(mask->selectedText(), QStringLiteral("1111"));
}

TOLVANE_TEST_MAIN(InputTest)
#include "InputTest.moc"
