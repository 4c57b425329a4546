// SPDX-License-Identifier: MIT
// Thousands of random user actions on the real window. Nothing may crash or raise a message
// box, and whenever no octet input has the focus (so every input shows the number it was
// computed with) every result field must equal the integer model. The seed is printed with
// any failure; TOLVANE_MONKEY_SEED and TOLVANE_MONKEY_ACTIONS replay or lengthen a run.

#include "TestMain.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <random>

// Runs one long random session: randomUserActions seeds m_random, then each turn draws an action,
// sends it as key or mouse input and looks at the result. The window is opened once for the whole
// run, so each action meets the state left by those before it. The draws in this class go through
// pick in a fixed order, so adding, removing or reordering one changes what a given seed replays.
// Focus links the actions: typing and pasting put it in an octet input, moving it elsewhere lets
// the next state be checked.
class MonkeyTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { openWindow(); }
    void cleanupTestCase() { closeWindow(); }
    void randomUserActions();

private:
    // A number from 0 to count - 1; the distribution includes both ends, so count must be at least
    // 1. The standard leaves its algorithm open, so a seed may replay differently with another
    // standard library.
    int pick(qsizetype count)
    {
        return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(m_random);
    }
    // Key events need a receiver, so the form stands in when no widget has the focus.
    QWidget *focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : &form();
    }
    bool octetFocused()
    {
        for (int k = 1; k <= 4; ++k)
            if (octet(k)->hasFocus())
                return true;
        return false;
    }
    std::uint32_t shownAddress()
    {
        std::uint32_t address = 0;
        // Octet 1 ends up in the top byte: 192, 168, 1, 130 give 0xC0A80182.
        for (int k = 1; k <= 4; ++k)
            address = address << 8 | static_cast<std::uint32_t>(octet(k)->value());
        return address;
    }

    void typeKey();
    void paste();
    void clickArrowButton();
    void moveFocus();
    void prefixKey();

    std::mt19937 m_random;
};

void MonkeyTest::typeKey()
{
    static const Qt::Key keys[] = {
        Qt::Key_0,      Qt::Key_1,     Qt::Key_2,      Qt::Key_3,     Qt::Key_4,
        Qt::Key_5,      Qt::Key_6,     Qt::Key_7,      Qt::Key_8,     Qt::Key_9,
        Qt::Key_A,      Qt::Key_Q,     Qt::Key_Plus,   Qt::Key_Minus, Qt::Key_Period,
        Qt::Key_Comma,  Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace,
        Qt::Key_Delete, Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right,
        Qt::Key_Home,   Qt::Key_End,   Qt::Key_Escape};
    static const Qt::Key withControl[] = {Qt::Key_A, Qt::Key_X, Qt::Key_Z}; // select, cut, undo
    // Focus moves only when no octet has it, so keys from successive turns pile up in one input
    // and reach half-typed and overlong texts.
    if (!octetFocused())
        octet(pick(4) + 1)->setFocus(Qt::MouseFocusReason);
    if (pick(10) == 0)
        QTest::keyClick(focused(), withControl[pick(std::ssize(withControl))], Qt::ControlModifier);
    else
        QTest::keyClick(focused(), keys[pick(std::ssize(keys))]);
}

void MonkeyTest::paste()
{
    static const QString alphabet = QStringLiteral("0123456789+-.,a 无\t");
    QString text;
    // pick runs once, as the loop starts: 0 to 6 characters, so an empty clipboard text is tried
    // too.
    for (int i = pick(7); i > 0; --i)
        text += alphabet[pick(alphabet.size())];
    QGuiApplication::clipboard()->setText(text);
    if (!octetFocused())
        octet(pick(4) + 1)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
}

void MonkeyTest::clickArrowButton()
{
    TSpinEdit *input = octet(pick(4) + 1);
    // The focus isn't set first, so the clicked arrow may belong to another octet than the one
    // being typed in.
    QTest::mouseClick(pick(2) ? input->upButton() : input->downButton(), Qt::LeftButton);
}

void MonkeyTest::moveFocus()
{
    static const char *targets[] = {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4", "ip2",
                                    "yanma3",    "guangbo1",  "zhujiwei",  "fangwei2",  "Label4"};
    switch (pick(3)) {
    case 0:
        QTest::keyClick(focused(), Qt::Key_Tab);
        break;
    case 1:
        // Qt reports Shift+Tab as Key_Backtab with Shift held, so both are sent.
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    default:
        QTest::mouseClick(control(QString::fromLatin1(targets[pick(std::ssize(targets))])),
                          Qt::LeftButton, {}, QPoint(5, 5));
        break;
    }
}

void MonkeyTest::prefixKey()
{
    static const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    prefix()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(prefix(), keys[pick(std::ssize(keys))]);
}

void MonkeyTest::randomUserActions()
{
    const quint32 seed = qEnvironmentVariableIsSet("TOLVANE_MONKEY_SEED")
                             ? qEnvironmentVariable("TOLVANE_MONKEY_SEED").toUInt()
                             : 20261216U;
    // A value that isn't a number reads as 0 actions, and the last check then fails, as 0 > 0 is
    // false.
    const int actions = qEnvironmentVariableIsSet("TOLVANE_MONKEY_ACTIONS")
                            ? qEnvironmentVariableIntValue("TOLVANE_MONKEY_ACTIONS")
                            : 20000;
    m_random.seed(seed);

    // A message box would wait for a click for ever: note it and close it.
    QString messageBox;
    QTimer watchdog;
    // A box run with exec() blocks the action that raised it, but its nested event loop still
    // serves this timer, which closes it and lets the loop go on to report the text.
    connect(&watchdog, &QTimer::timeout, this, [&messageBox] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            messageBox = box->text();
            box->reject();
        }
    });
    watchdog.start(20);

    int checks = 0;
    for (int i = 0; i < actions; ++i) {
        // Ten equal draws set the weights: typing 4, moving the focus 2, and 1 each for pasting,
        // arrow buttons, prefix keys and dragging.
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            typeKey();
            break;
        case 4:
            paste();
            break;
        case 5:
            clickArrowButton();
            break;
        case 6:
        case 7:
            moveFocus();
            break;
        case 8:
            prefixKey();
            break;
        default:
            // From -6 to 6, so drags go both ways and 0 comes up too.
            dragPrefix(pick(13) - 6);
            break;
        }
        const QString where = QStringLiteral("seed %1, action %2: ").arg(seed).arg(i);
        QVERIFY2(messageBox.isEmpty(), qPrintable(where + messageBox));
        if (!octetFocused()) {
            ++checks;
            const QString difference = differenceFromReference(shownAddress(), prefix()->value());
            QVERIFY2(difference.isEmpty(), qPrintable(where + difference));
        }
    }
    // Lets a watchdog timeout that is already due run before the last look at messageBox.
    QCoreApplication::processEvents();
    QVERIFY2(messageBox.isEmpty(), qPrintable(messageBox));
    qInfo("seed %u: %d actions, %d checked states", seed, actions, checks);
    // Guards against a run that passes because the focus hardly left the octets: 20000 actions
    // need more than 2000 checked states.
    QVERIFY(checks > actions / 10);
}

TOLVANE_TEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
