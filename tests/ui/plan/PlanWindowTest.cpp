// SPDX-License-Identifier: MIT
// The 子网规划 window through the real widgets: opening it, its parent, entering rows, undo
// and redo, pasting from a spreadsheet, the plan and its check, files, closing a changed plan,
// and setting the main window from a result.

#include "../TestMain.h"
#include "PlanFixture.h"

#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>

// Drives the planner with real key presses, mouse clicks and clipboard text, then reads back
// result cells, labels, written files and the undo stack. A typical test sets the main window,
// opens the planner, enters rows through the fixture's helpers or a paste, and compares the
// recomputed result table straight away. Questions and file choices are answered by callbacks
// given to setCloseQuestion and setPathChooser, so a test decides the answer and can count how
// often it was asked. The fixture's window is opened and closed around each run, but the clipboard
// is shared by the whole process, so a test that pastes fills it first.
class PlanWindowTest : public QObject, public PlanFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and again for each data row of a
    // data-driven one, so no run inherits rows, options or undo steps from another.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void menuEntryOpensOnePlanner();
    void shortcutIsNoStandardKey();
    void parentComesFromTheMainWindow_data();
    void parentComesFromTheMainWindow();
    void everyEditIsUndoneAndRedone();
    void pasteFromASpreadsheet();
    void closingAChangedPlanAsks_data();
    void closingAChangedPlanAsks();
    void closingTheMainWindowAsksForAChangedPlan();
    void closeRequestWhileAskingIsThatQuestions_data();
    void closeRequestWhileAskingIsThatQuestions();
    void cellEditorKeepsItsOwnKeys();
    void escapeCancelsAnEditThenCloses();
    void workedExampleInTheTable();
    void editRecomputesAtOnce();
    void requestsThatDoNotFit();
    void wrongRowShowsItsReason();
    void checkModeShowsVerdicts();
    void ipv6ParentAsksForLengthsAndCounts();
    void saveAndOpenRoundTrip();
    void refusedFileLeavesThePlanUntouched_data();
    void refusedFileLeavesThePlanUntouched();
    void planFileFromTheCommandLine();
    void doubleClickAndEnterSetTheMainWindow();
    void copyAndExportGiveEveryResultColumn();
    void titleAndStatusFollowTheDocument();
    void menusShowEveryEntryWithItsKeys();
    void selectAllThenCopyGivesTheRows();
    void everyColumnWholeAtEverySize_data();
    void everyColumnWholeAtEverySize();
    void freeRowsAreReadable();
    void rowsSetApartByColourAndTooltip_data();
    void rowsSetApartByColourAndTooltip();
    void selectionAndScrollStayAcrossRecomputes();

private:
    // 192.168.1.0/24 with 50, 30, 10 and 2 hosts, typed in.
    void enterWorkedExample()
    {
        setWindow(0xC0A80182, 24);
        QVERIFY(openPlan());
        addRow(QStringLiteral("销售部"), QStringLiteral("50"));
        addRow(QStringLiteral("研发部"), QStringLiteral("30"));
        addRow(QStringLiteral("财务部"), QStringLiteral("10"));
        addRow(QStringLiteral("专线"), QStringLiteral("2"));
    }
    // Reads one result column from top to bottom, free blocks included. Outside check mode those
    // blocks follow the plan's own rows, so callers that want just the rows cut the list with
    // mid().
    QStringList column(int column)
    {
        QStringList cells;
        for (int row = 0; row < resultsView()->model()->rowCount(); ++row)
            cells << resultCell(row, column);
        return cells;
    }
};

void PlanWindowTest::menuEntryOpensOnePlanner()
{
    // No planner exists until something asks for it; the steps below show that the menu entry is
    // what creates it.
    QVERIFY(!planWindow());
    QStringList entries;
    // The context menu runs its own event loop inside the sendEvent below, so the code that works
    // the menu has to be queued beforehand. If no menu is up when it fires, entries stays empty
    // and the check after sendEvent fails with a readable message.
    QTimer::singleShot(0, this, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Notes each entry as its text, a space and its keys, and triggers the planner's entry on
        // the way. The menu is closed afterwards so that its loop ends and sendEvent can return.
        for (QAction *action : menu->actions()) {
            entries << action->text() + u' ' + action->shortcut().toString();
            if (action->text() == QStringLiteral("子网规划…"))
                action->trigger();
        }
        menu->close();
    });
    QWidget *heading = control("Label9");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            heading->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(heading, &event);

    QVERIFY2(entries.contains(QStringLiteral("子网规划… Ctrl+Shift+P")),
             qPrintable(entries.join(u',')));
    PlanWindow *window = planWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The title is read from the native window, which is why the test waits for exposure first:
    // windowHandle() is null until a native window has been created.
    QCOMPARE(window->windowHandle()->title(), QStringLiteral("子网规划"));
    QVERIFY(window->isWindow());
    // The planner is a top-level window of its own and not modal, so the main window stays usable
    // beside it.
    QCOMPARE(window->windowModality(), Qt::NonModal);

    // The shortcut raises the same one, also after it was closed.
    window->close();
    // Closing hides the planner without destroying it. Getting the same pointer back twice, and
    // finding one PlanWindow among the form's children, shows that neither a reopening nor a
    // second request creates another.
    QCOMPARE(openPlan(), window);
    QCOMPARE(openPlan(), window);
    QCOMPARE(form().findChildren<PlanWindow *>().size(), 1);
}

void PlanWindowTest::shortcutIsNoStandardKey()
{
    const QKeySequence planner(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    // Walks Qt's whole list of standard keys through its meta-enum, so no list has to be kept
    // here. The bindings behind those keys depend on the platform the test runs on. A clash would
    // matter because Qt treats two matching shortcuts as ambiguous and triggers neither normally.
    const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int i = 0; i < keys.keyCount(); ++i) {
        const auto key = static_cast<QKeySequence::StandardKey>(keys.value(i));
        QVERIFY2(!QKeySequence::keyBindings(key).contains(planner), keys.key(i));
    }
    // Nor any shortcut of the main window.
    for (QAction *action : form().findChildren<QAction *>())
        if (action->text() != QStringLiteral("子网规划…"))
            QVERIFY2(!action->shortcuts().contains(planner), qPrintable(action->text()));
}

void PlanWindowTest::parentComesFromTheMainWindow_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QString>("parent");
    QTest::newRow("host in a /24") << 0xC0A80182U << 24 << "192.168.1.0/24";
    QTest::newRow("host in a /26") << 0xC0A80182U << 26 << "192.168.1.128/26";
    QTest::newRow("/1") << 0xFFFFFFFFU << 1 << "128.0.0.0/1";
    QTest::newRow("/32") << 0x0A000001U << 32 << "10.0.0.1/32";
}

void PlanWindowTest::parentComesFromTheMainWindow()
{
    QFETCH(quint32, address);
    QFETCH(int, prefix);
    QFETCH(QString, parent);
    setWindow(address, prefix);
    QVERIFY(openPlan());
    QCOMPARE(planControl<QLineEdit>("parent")->text(), parent);
    // Taking over the main window's network is not an edit, so a planner that was just opened can
    // be closed without a question.
    QVERIFY(!planWindow()->isModified());

    // It can be edited: a mask instead of a prefix, full-width digits, anything the paste reads.
    setParentText(QStringLiteral("１０．０．０．０ 255.0.0.0"));
    // The settings keep the text exactly as typed, full-width digits and mask included.
    // Normalising it on entry would fail here.
    QCOMPARE(QString::fromStdString(input()->settings().parent),
             QStringLiteral("１０．０．０．０ 255.0.0.0"));
    QVERIFY(planWindow()->isModified());
}

// Records the rows after each edit, then undoes back through the recorded states and redoes to the
// end. Besides the row texts it compares the settings and the widgets, since undo has to bring all
// three back together.
void PlanWindowTest::everyEditIsUndoneAndRedone()
{
    QVERIFY(openPlan());
    // States are the row texts joined with semicolons, a row being written as name|value|answer.
    // The first state is the plan before any row was added.
    QStringList states{rowTexts().join(u';')};
    addRow(QStringLiteral("销售部"), QStringLiteral("50"));
    addRow(QStringLiteral("研发部"), QStringLiteral("30"));
    states << rowTexts().join(u';');
    typeCell(0, PlanInputModel::Value, QStringLiteral("60"));
    states << rowTexts().join(u';');
    rowsView()->setCurrentIndex(input()->index(1, 0));
    // Moves 研发部 from row 1 to row 0. The current row has to move along with it, because the remove
    // button is clicked next without selecting anything and must delete that same row.
    QTest::mouseClick(planControl("up"), Qt::LeftButton);
    states << rowTexts().join(u';');
    QCOMPARE(states.last(), QStringLiteral("研发部|30|;销售部|60|"));
    QTest::mouseClick(planControl("remove"), Qt::LeftButton);
    states << rowTexts().join(u';');
    QCOMPARE(states.last(), QStringLiteral("销售部|60|"));
    planControl<QCheckBox>("gateway")->click();
    setParentText(QStringLiteral("10.0.0.0/8"));
    // Kept for comparison after the redo, so an option or a parent that is not restored shows up
    // even when the rows are right.
    const PlanSettings edited = input()->settings();
    QCOMPARE(edited.parent, std::string("10.0.0.0/8"));
    QVERIFY(edited.options.gateway);

    // Ctrl+Z from the parent field undoes the plan's steps, not the field's own typing: the
    // whole typed parent is one step, the option another.
    auto *parent = planControl<QLineEdit>("parent");
    QTest::keyClick(parent, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(parent->text(), QStringLiteral("0.0.0.0/24"));
    QTest::keyClick(parent, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!planControl<QCheckBox>("gateway")->isChecked());
    // Five states were recorded and the last one is already on screen, so the loop starts at index
    // 3. One undo each takes back the removal, the move and the changed value; the first state
    // needs the inner loop.
    for (int i = static_cast<int>(states.size()) - 2; i >= 0; --i) {
        QTest::keyClick(rowsView(), Qt::Key_Z, Qt::ControlModifier);
        // Adding a row and naming it are two steps, so the first state comes after more.
        if (i == 0)
            while (input()->undoStack()->canUndo())
                QTest::keyClick(rowsView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts().join(u';'), states.at(i));
    }
    // With the stack undone to its start the plan counts as unchanged again, although there are
    // still steps to redo.
    QVERIFY(!planWindow()->isModified());
    while (input()->undoStack()->canRedo())
        QTest::keyClick(rowsView(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(rowTexts().join(u';'), QStringLiteral("销售部|60|"));
    QCOMPARE(input()->settings(), edited);
    QCOMPARE(planControl<QLineEdit>("parent")->text(), QStringLiteral("10.0.0.0/8"));
    QVERIFY(planControl<QCheckBox>("gateway")->isChecked());
}

void PlanWindowTest::pasteFromASpreadsheet()
{
    QVERIFY(openPlan());
    addRow(QStringLiteral("first"), QStringLiteral("5"));
    // The heading line is recognised and dropped, and CRLF line ends are accepted. A line with a
    // single field, 12, becomes a value without a name. The line without a tab is split at its
    // comma, and its value abc is kept as typed for the plan to report.
    QGuiApplication::clipboard()->setText(QStringLiteral(
        "名称\t主机数\r\n销售部\t50\r\n服务器\t192.168.1.64/28\r\n12\r\n财务,abc\r\n"));
    rowsView()->setFocus();
    // Focus on the table makes Ctrl+V a paste of rows, as opposed to text in a cell. The pasted
    // rows end up after the current row.
    rowsView()->setCurrentIndex(input()->index(0, 0));
    QTest::keyClick(rowsView(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rowTexts(), QStringList({QStringLiteral("first|5|"), QStringLiteral("销售部|50|"),
                                      QStringLiteral("服务器|192.168.1.64/28|"),
                                      QStringLiteral("|12|"), QStringLiteral("财务|abc|")}));
    // One step undoes the whole paste.
    QTest::keyClick(rowsView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rowTexts(), QStringList({QStringLiteral("first|5|")}));
}

void PlanWindowTest::closingAChangedPlanAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void PlanWindowTest::closingAChangedPlanAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.json"));
    PlanWindow *window = openPlan();
    QVERIFY(window);
    int asked = 0;
    // Stands in for the save question and counts how often it is asked. It is called while the
    // window is closing, so the variables it captures by reference have to live as long as the
    // window may use it.
    const auto question = [&](QWidget *) {
        ++asked;
        return static_cast<QMessageBox::StandardButton>(answer);
    };
    window->setCloseQuestion(question);
    // The plan has no file yet, so answering Save needs a path as well; this supplies it without
    // opening a dialog.
    window->setPathChooser([&](QWidget *, PlanWindow::FileUse, const QString &) { return path; });

    // Unchanged: no question.
    window->close();
    QCOMPARE(asked, 0);
    QVERIFY(openPlan());
    window->setCloseQuestion(question);
    addRow(QStringLiteral("a"), QStringLiteral("10"));
    window->close();
    QCOMPARE(asked, 1);
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(QFile::exists(path), saved);
    // Both ways out leave an unmodified plan: saving because it is on disk, discarding because the
    // changes are gone. Cancelling alone leaves it modified.
    QCOMPARE(window->isModified(), !closes);
    // Kept when saved or cancelled; thrown away when discarded.
    QCOMPARE(input()->rowCount(), answer == QMessageBox::Discard ? 0 : 1);
    // After discarding, the empty plan shows its whole /24 as one free block. Otherwise there are
    // five lines: 10 hosts take a /28 at the start of the /24, and the rest splits into aligned
    // free blocks of /28, /27, /26 and /25.
    QCOMPARE(resultsView()->model()->rowCount(), answer == QMessageBox::Discard ? 1 : 5);
}

void PlanWindowTest::closingTheMainWindowAsksForAChangedPlan()
{
    PlanWindow *window = openPlan();
    QVERIFY(window);
    addRow(QStringLiteral("a"), QStringLiteral("10"));
    int asked = 0;
    window->setCloseQuestion([&](QWidget *) {
        ++asked;
        return QMessageBox::Cancel;
    });
    // QWidget::close() returns false when the close event is refused, so the planner's 取消 has to
    // hold back the main window too, not just the planner itself.
    QVERIFY(!form().close());
    QCOMPARE(asked, 1);
    QVERIFY(form().isVisible());
    QVERIFY(window->isVisible());
    window->setCloseQuestion([&](QWidget *) {
        ++asked;
        return QMessageBox::Discard;
    });
    QVERIFY(form().close());
    QCOMPARE(asked, 2);
}

// How a changed plan is asked to go; during the question the window manager sends the
// planner (and the main window) another close request, as the title bar's ✕ does.
enum class CloseBy { Escape, TitleBar, CtrlW, MainWindow, Open, New };
// Lets a Qt Test data column carry the enum. The macro has to stand at global scope, after the
// enum is defined and before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(CloseBy)

void PlanWindowTest::closeRequestWhileAskingIsThatQuestions_data()
{
    QTest::addColumn<CloseBy>("by");
    QTest::newRow("Esc") << CloseBy::Escape;
    QTest::newRow("title bar") << CloseBy::TitleBar;
    QTest::newRow("Ctrl+W") << CloseBy::CtrlW;
    QTest::newRow("main window") << CloseBy::MainWindow;
    QTest::newRow("open over a changed plan") << CloseBy::Open;
    QTest::newRow("new over a changed plan") << CloseBy::New;
}

// Checks that closing is not re-entrant: further close requests that arrive while the question is
// open must neither open a second question nor close a window behind the first. The six ways in
// the data share one script and differ just in how the question is provoked.
void PlanWindowTest::closeRequestWhileAskingIsThatQuestions()
{
    QFETCH(CloseBy, by);
    PlanWindow *window = openPlan();
    QVERIFY(window);
    addRow(QStringLiteral("a"), QStringLiteral("10"));
    int asked = 0;
    int chosen = 0;
    // Counts whether a file is asked for. After 取消, opening another plan has to stop before it
    // reaches this point, so the count stays 0.
    window->setPathChooser([&](QWidget *, PlanWindow::FileUse, const QString &) {
        ++chosen;
        return QString();
    });
    // The event goes to the native window instead of the widget, because that is where a request
    // from the window manager arrives. Calling QWidget::close() would take a different path.
    const auto requestClose = [](QWidget *widget) {
        QCloseEvent close;
        QApplication::sendEvent(widget->windowHandle(), &close);
    };
    window->setCloseQuestion([&](QWidget *) {
        ++asked;
        // The question runs its own event loop, as a modal message box does.
        QEventLoop question;
        // The timer can fire only once the loop below runs, that is, while the question is open.
        // It sends a request to both windows and then ends the loop so that the question can
        // answer. If a request asked again, this callback would be entered a second time and asked
        // would reach 2.
        QTimer::singleShot(0, &question, [&] {
            requestClose(window);
            requestClose(&form());
            question.quit();
        });
        question.exec();
        return QMessageBox::Cancel;
    });
    // Each way blocks until the question has been answered, since the answer comes from the nested
    // loop inside the call. The counters can therefore be checked right after the switch without
    // waiting.
    switch (by) {
    case CloseBy::Escape:
        rowsView()->setFocus();
        QTest::keyClick(rowsView(), Qt::Key_Escape);
        break;
    case CloseBy::TitleBar:
        requestClose(window);
        break;
    case CloseBy::CtrlW:
        QTest::keyClick(rowsView(), Qt::Key_W, Qt::ControlModifier);
        break;
    case CloseBy::MainWindow:
        requestClose(&form());
        break;
    case CloseBy::Open:
        QTest::keyClick(rowsView(), Qt::Key_O, Qt::ControlModifier);
        break;
    case CloseBy::New:
        QTest::keyClick(rowsView(), Qt::Key_N, Qt::ControlModifier);
        break;
    }
    // One question answered every request; after 取消 both windows stay, with the plan.
    QCOMPARE(asked, 1);
    QCOMPARE(chosen, 0);
    QVERIFY(window->isVisible());
    // Widget and native window are checked separately, as the extra requests were sent to the
    // native window and could hide it while the widget still counts as visible.
    QVERIFY(window->windowHandle() && window->windowHandle()->isVisible());
    QVERIFY(form().windowHandle()->isVisible());
    QCOMPARE(rowTexts(), QStringList{QStringLiteral("a|10|")});
    QVERIFY(window->isModified());

    // And the planner opens again after it went.
    window->setCloseQuestion([](QWidget *) { return QMessageBox::Discard; });
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QCOMPARE(openPlan(), window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void PlanWindowTest::cellEditorKeepsItsOwnKeys()
{
    QVERIFY(openPlan());
    addRow(QStringLiteral("a"), QStringLiteral("10"));
    addRow(QStringLiteral("b"), QStringLiteral("20"));
    QGuiApplication::clipboard()->setText(QStringLiteral("x\t5\ny\t6"));
    // The keys pressed in this editor also mean something to the table: there Delete removes a row
    // and Ctrl+V pastes rows. If the table's shortcuts took them first, the row list would change
    // and the cell would not.
    QWidget *editor = editCell(0, PlanInputModel::Value);
    QVERIFY(editor);
    // The cell holds 10. End and Backspace leave 1, Home and Delete leave nothing, so after the
    // paste the cell holds exactly the clipboard's text, tab and line break included.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets anything that Return queued run first, so the committed value is in the model before
    // the rows are read.
    QCoreApplication::processEvents();
    // The clipboard's text went into the cell, and no row was deleted or pasted.
    QCOMPARE(rowTexts(), QStringList({QStringLiteral("a|x\t5\ny\t6|"), QStringLiteral("b|20|")}));
    // With the table itself focused, Delete removes the current row and Ctrl+V pastes rows.
    LargeTableView *view = rowsView();
    view->setFocus();
    view->setCurrentIndex(input()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rowTexts(), QStringList({QStringLiteral("b|20|"), QStringLiteral("x|5|"),
                                      QStringLiteral("y|6|")}));
}

void PlanWindowTest::escapeCancelsAnEditThenCloses()
{
    PlanWindow *window = openPlan();
    QVERIFY(window);
    addRow(QStringLiteral("a"), QStringLiteral("10"));
    QWidget *editor = editCell(0, PlanInputModel::Value);
    QVERIFY(editor);
    QTest::keyClicks(editor, "99");
    QTest::keyClick(editor, Qt::Key_Escape);
    // The typed 99 is dropped and the old value stays. This first Esc must be used up by the
    // editor; reaching the window as well, it would ask to close.
    QCOMPARE(rowTexts(), QStringList{QStringLiteral("a|10|")});
    LargeTableView *view = rowsView();
    QVERIFY(window->isVisible());
    // The focus has to return to the table, because the next Esc is sent there and must find no
    // editor to cancel.
    QCOMPARE(QApplication::focusWidget(), view);
    // The next Esc closes the planner, asking first about the changed plan.
    int asked = 0;
    window->setCloseQuestion([&asked](QWidget *) {
        ++asked;
        return QMessageBox::Cancel;
    });
    QTest::keyClick(view, Qt::Key_Escape);
    QCOMPARE(asked, 1);
    QVERIFY(window->isVisible());
    window->setCloseQuestion([](QWidget *) { return QMessageBox::Discard; });
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

void PlanWindowTest::workedExampleInTheTable()
{
    enterWorkedExample();
    // Each request gets its hosts plus network and broadcast address, rounded up to a power of
    // two. For 销售部, 50 + 2 = 52 needs 64 addresses, a /26 with 62 usable and 12 unused. 研发部 fits
    // exactly: 30 + 2 = 32 is a /27 with none unused.
    const QStringList expected[] = {
        {"销售部", "50", "192.168.1.0/26", "255.255.255.192", "192.168.1.1", "192.168.1.62",
         "192.168.1.63", "62", "12", ""},
        {"研发部", "30", "192.168.1.64/27", "255.255.255.224", "192.168.1.65", "192.168.1.94",
         "192.168.1.95", "30", "0", ""},
        {"财务部", "10", "192.168.1.96/28", "255.255.255.240", "192.168.1.97", "192.168.1.110",
         "192.168.1.111", "14", "4", ""},
        {"专线", "2", "192.168.1.112/30", "255.255.255.252", "192.168.1.113", "192.168.1.114",
         "192.168.1.115", "2", "0", ""},
        {"空闲", "", "192.168.1.116/30", "255.255.255.252", "192.168.1.117", "192.168.1.118",
         "192.168.1.119", "2", "", ""},
        {"空闲", "", "192.168.1.120/29", "255.255.255.248", "192.168.1.121", "192.168.1.126",
         "192.168.1.127", "6", "", ""},
        {"空闲", "", "192.168.1.128/25", "255.255.255.128", "192.168.1.129", "192.168.1.254",
         "192.168.1.255", "126", "", ""},
    };
    // Four rows and three free blocks. The plan ends at .115, and the rest is cut into blocks
    // aligned to their own size: .116 can start only a /30, .120 a /29 and .128 a /25.
    QCOMPARE(resultsView()->model()->rowCount(), 7);
    for (int row = 0; row < 7; ++row)
        QCOMPARE(resultRow(row), expected[row]);
    QStringList header;
    for (int column = 0; column < resultsView()->model()->columnCount(); ++column)
        header << resultsView()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(header, QStringList({"名称", "需要主机数", "子网", "子网掩码", "第一个可用地址",
                                  "最后一个可用地址", "广播地址", "可用主机数", "未用", "说明"}));
    // 64 + 32 + 16 + 4 = 116 addresses are taken, and 116 / 256 = 45.3 %.
    QVERIFY2(planWindow()->summaryText().startsWith(
                 QStringLiteral("已用 116 / 256 个地址（45.3%），已分配 4 行，放不下 0 行")),
             qPrintable(planWindow()->summaryText()));

    // By address, then back in the user's order.
    typeCell(0, PlanInputModel::Value, QStringLiteral("192.168.1.128/25"));
    // Giving 销售部 a fixed network in the upper half makes the two orders differ: the other three
    // are placed from .0 on, so by address 销售部 comes last, while in the user's order it is first.
    auto *byAddress = planControl<QCheckBox>("byAddress");
    // The click lands near the left edge, on the box itself. By default QTest clicks the widget's
    // centre, which in a check box stretched by its layout can lie beyond the text, where a click
    // does nothing.
    QTest::mouseClick(byAddress, Qt::LeftButton, {}, QPoint(4, byAddress->height() / 2));
    // The first four lines are still the plan's rows, although free space lies between .52 and
    // .127. Free blocks stay behind the rows even when sorting by address.
    QCOMPARE(column(0).mid(0, 4), QStringList({"研发部", "财务部", "专线", "销售部"}));
    QCOMPARE(column(2).mid(0, 4), QStringList({"192.168.1.0/27", "192.168.1.32/28",
                                               "192.168.1.48/30", "192.168.1.128/25"}));
    QTest::mouseClick(byAddress, Qt::LeftButton, {}, QPoint(4, byAddress->height() / 2));
    QCOMPARE(column(0).mid(0, 4), QStringList({"销售部", "研发部", "财务部", "专线"}));
}

void PlanWindowTest::editRecomputesAtOnce()
{
    enterWorkedExample();
    typeCell(1, PlanInputModel::Value, QStringLiteral("60"));
    // 60 + 2 = 62 needs a /26, the same size as 销售部. Of two equal sizes the earlier row is placed
    // first, so row 1 gets .64 and 财务部 moves on to .128.
    QCOMPARE(resultCell(0, 2), QStringLiteral("192.168.1.0/26"));
    QCOMPARE(resultCell(1, 2), QStringLiteral("192.168.1.64/26"));
    QCOMPARE(resultCell(2, 2), QStringLiteral("192.168.1.128/28"));

    // Options and the parent recompute too, and their undo as well.
    planControl<QCheckBox>("gateway")->click();
    // The gateway is added to the hosts shown, 60 + 1 = 61. With network and broadcast that makes
    // 63, which still fits the /26, so just the last row changes size.
    QCOMPARE(resultCell(1, 1), QStringLiteral("61"));
    QCOMPARE(resultCell(3, 2), QStringLiteral("192.168.1.144/29")); // 2 + 1 need a /29
    planControl<QCheckBox>("gateway")->click();
    planControl<QCheckBox>("p2p31")->click();
    // With the gateway off again, the two hosts need no network and broadcast address of their
    // own, and the row shrinks to a /31 at the same start.
    QCOMPARE(resultCell(3, 2), QStringLiteral("192.168.1.144/31"));
    auto *growth = planControl<QSpinBox>("growth");
    growth->setFocus();
    growth->selectAll();
    // The old value is selected first, so the digits replace it. Growing 50 by 100 % gives 100
    // hosts, and 100 + 2 = 102 needs a /25.
    QTest::keyClicks(growth, "100");
    QCOMPARE(resultCell(0, 1), QStringLiteral("100"));
    QCOMPARE(resultCell(0, 2), QStringLiteral("192.168.1.0/25"));
    setParentText(QStringLiteral("10.1.0.0/16"));
    QCOMPARE(resultCell(0, 2), QStringLiteral("10.1.0.0/25"));
    // The key goes to the growth box, but the undone step is the plan's latest one, the parent,
    // and not the typing in the box.
    QTest::keyClick(growth, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resultCell(0, 2), QStringLiteral("192.168.1.0/25"));
    // One more undo takes the growth from 100 straight back to 0: the three typed digits are a
    // single step, not one step per key.
    QTest::keyClick(growth, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(resultCell(0, 2), QStringLiteral("192.168.1.0/26"));
    QCOMPARE(growth->value(), 0);
}

void PlanWindowTest::requestsThatDoNotFit()
{
    QVERIFY(openPlan());
    setParentText(QStringLiteral("192.168.1.0/24"));
    addRow(QStringLiteral("a"), QStringLiteral("200"));
    addRow(QStringLiteral("b"), QStringLiteral("100"));
    // 200 + 2 = 202 rounds up to 256 addresses, which fills the /24 and leaves nothing for the
    // second row.
    QCOMPARE(resultCell(0, 2), QStringLiteral("192.168.1.0/24"));
    QCOMPARE(resultCell(1, 2), QStringLiteral("放不下"));
    QVERIFY(!resultCell(1, reasonColumn()).isEmpty());
    QCOMPARE(resultsView()->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
             resultCell(1, reasonColumn()));
    // The summary has to name what is needed, what there is and a parent that would do: 256 + 128
    // = 384 addresses against 256, and the next power of two above 384 is 512, a /23.
    const QString summary = planWindow()->summaryText();
    QVERIFY2(summary.contains(QStringLiteral("384")) && summary.contains(QStringLiteral("256")) &&
                 summary.contains(QStringLiteral("/23")),
             qPrintable(summary));
}

void PlanWindowTest::wrongRowShowsItsReason()
{
    QVERIFY(openPlan());
    setParentText(QStringLiteral("192.168.1.0/24"));
    // Three kinds of wrong value: a network with host bits set, text that is no number, and a
    // count of zero. They stay in the plan as rows, each with its own reason.
    addRow(QStringLiteral("服务器"), QStringLiteral("192.168.1.70/26"));
    addRow(QStringLiteral("x"), QStringLiteral("abc"));
    addRow(QStringLiteral("y"), QStringLiteral("0"));
    // The 子网 cell says that the row is wrong; why, whole in 说明.
    for (int row = 0; row < 3; ++row) {
        QVERIFY2(!resultCell(row, reasonColumn()).isEmpty(), qPrintable(resultRow(row).join(u'|')));
        QCOMPARE(resultCell(row, 2), QStringLiteral("有误"));
    }
    QVERIFY(resultCell(0, reasonColumn()).contains(QStringLiteral("192.168.1.64/26")));
    // A parent that is not a network leaves every row unplaced and says why.
    setParentText(QStringLiteral("192.168.1.5/24"));
    QVERIFY2(planWindow()->summaryText().contains(QStringLiteral("192.168.1.0/24")),
             qPrintable(planWindow()->summaryText()));
}

void PlanWindowTest::ipv6ParentAsksForLengthsAndCounts()
{
    QVERIFY(openPlan());
    setParentText(QStringLiteral("2001:db8::/56"));
    addRow(QStringLiteral("总部"), QStringLiteral("3"));
    addRow(QStringLiteral("分部"), QStringLiteral("/63"));
    // The heading of the value column follows the parent's family, because with an IPv6 parent a
    // plain number counts /64 networks instead of hosts.
    QCOMPARE(input()->headerData(PlanInputModel::Value, Qt::Horizontal).toString(),
             QStringLiteral("/64 个数、/长度或已用网络"));
    // Three /64 networks round up to four, a /62, so the last address lies in the network numbered
    // 3. The size is 4 × 2^64 = 73786976294838206464, which no longer fits a 64-bit integer, and
    // the table has to show all its digits.
    QCOMPARE(resultRow(0), QStringList({"总部", "3", "2001:db8::/62",
                                        "2001:db8::", "2001:db8:0:3:ffff:ffff:ffff:ffff",
                                        "73786976294838206464", ""}));
    QCOMPARE(resultCell(1, 2), QStringLiteral("2001:db8:0:4::/63"));
    // Gateway and /31 are IPv4's: greyed out, saying why; nibble is IPv6's.
    for (const char *name : {"gateway", "p2p31"}) {
        QVERIFY(!planControl<QCheckBox>(name)->isEnabled());
        QVERIFY(planControl<QCheckBox>(name)->toolTip().startsWith(QStringLiteral("只用于 IPv4")));
    }
    auto *nibble = planControl<QCheckBox>("nibble");
    QVERIFY(nibble->isEnabled());
    // Prefix lengths now go to multiples of four, so /62 and /63 both become /60.
    QTest::mouseClick(nibble, Qt::LeftButton, {}, QPoint(4, nibble->height() / 2));
    QCOMPARE(resultCell(0, 2), QStringLiteral("2001:db8::/60"));
    // A /60 holds sixteen /64 networks, so the second subnet starts sixteen further on, which is
    // 10 in hexadecimal.
    QCOMPARE(resultCell(1, 2), QStringLiteral("2001:db8:0:10::/60"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan6.csv"));
    planWindow()->exportTo(path);
    // The outcome of an export is read from the last message, which is polled because it need not
    // be there when exportTo returns. The file is opened only after the message confirms it.
    QTRY_VERIFY2(planWindow()->lastMessage().startsWith(QStringLiteral("已导出")),
                 qPrintable(planWindow()->lastMessage()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(
        file.readAll().startsWith("\xEF\xBB\xBF名称,请求,子网,第一个地址,最后一个地址,地址数\r\n"
                                  "总部,3,2001:db8::/60,2001:db8::,"));

    // Check mode takes IPv6 answers.
    planControl<QCheckBox>("checkMode")->click();
    // The planner itself would put this row at 2001:db8::/60. A different place is right as well,
    // as long as the size fits and nothing overlaps.
    typeCell(0, PlanInputModel::Answer, QStringLiteral("2001:db8:0:20::/60"));
    typeCell(1, PlanInputModel::Answer, QStringLiteral("2001:db8::/64"));
    QCOMPARE(resultsView()->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("请求"));
    QCOMPARE(resultCell(0, PlanCheckTable::Verdict), QStringLiteral("正确"));
    // The row asks for a /63, but the nibble option is still on, so the answer is measured against
    // the rounded /60.
    QCOMPARE(resultCell(1, PlanCheckTable::Verdict), QStringLiteral("要 /60，/64 太小"));
    planControl<QCheckBox>("checkMode")->click();

    // Back to IPv4: the options come back with the IPv4 columns.
    setParentText(QStringLiteral("192.168.1.0/24"));
    QVERIFY(planControl<QCheckBox>("gateway")->isEnabled());
    QVERIFY(!nibble->isEnabled());
    QCOMPARE(resultsView()->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("需要主机数"));
}

void PlanWindowTest::checkModeShowsVerdicts()
{
    QVERIFY(openPlan());
    setParentText(QStringLiteral("202.119.110.0/24"));
    // The third field fills the answer column. The last two answers are deliberately not networks:
    // for a /28, 40 & 240 = 32 and 33 & 240 = 32, so both have host bits set.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("总部\t53\t202.119.110.128/26\n分部一\t26\t202.119.110.0/27\n"
                       "分部二\t12\t202.119.110.40/28\n分部三\t12\t202.119.110.33/28\n"));
    rowsView()->setFocus();
    QTest::keyClick(rowsView(), Qt::Key_V, Qt::ControlModifier);
    // Pasted answers are stored although their column is hidden outside check mode; switching the
    // mode on shows them without entering them again.
    QVERIFY(rowsView()->isColumnHidden(PlanInputModel::Answer));
    auto *check = planControl<QCheckBox>("checkMode");
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
    QVERIFY(!rowsView()->isColumnHidden(PlanInputModel::Answer));
    // Name, request, own subnet and verdict; the reference answer is a fifth column that stays off
    // until asked for. Check mode lists no free blocks, so there are as many lines as rows.
    QCOMPARE(resultsView()->model()->columnCount(), 4);
    QCOMPARE(resultsView()->model()->rowCount(), 4);
    const QStringList verdicts = column(PlanCheckTable::Verdict);
    QCOMPARE(verdicts.mid(0, 2), QStringList({"正确", "正确"})); // not the program's own answer
    QVERIFY2(verdicts.at(2) != QStringLiteral("正确") && verdicts.at(3) != QStringLiteral("正确"),
             qPrintable(verdicts.join(u'|')));
    QVERIFY2(planWindow()->summaryText().contains(u'2'), qPrintable(planWindow()->summaryText()));
    QVERIFY(planControl<QLabel>("optionsInForce")->isVisible());

    // Fixing an answer in place turns its verdict right.
    typeCell(2, PlanInputModel::Answer, QStringLiteral("202.119.110.32/28"));
    // The four answers now cover .0 to .31, .32 to .47, .48 to .63 and .128 to .191, without
    // touching one another.
    typeCell(3, PlanInputModel::Answer, QStringLiteral("202.119.110.48/28"));
    QCOMPARE(column(PlanCheckTable::Verdict), QStringList({"正确", "正确", "正确", "正确"}));

    // The options in force are shown beside the verdicts, and change them: 12 hosts grown by
    // 10 % and a gateway need 15 addresses, more than a /28 has.
    planControl<QCheckBox>("gateway")->click();
    auto *growth = planControl<QSpinBox>("growth");
    growth->setFocus();
    growth->selectAll();
    QTest::keyClicks(growth, "10");
    const QString options = planControl<QLabel>("optionsInForce")->text();
    QVERIFY2(options.contains(QStringLiteral("每个子网加一个网关地址")) &&
                 options.contains(QStringLiteral("预留增长 10%")),
             qPrintable(options));
    // Growth rounds up, and the first two answers still have room. For 53 hosts: 58.3 becomes 59,
    // plus the gateway 60, within the 62 of a /26. For 26 hosts: 28.6 becomes 29, plus the gateway
    // 30, exactly what a /27 offers.
    QCOMPARE(column(PlanCheckTable::Verdict).mid(0, 2), QStringList({"正确", "正确"}));
    QVERIFY(column(PlanCheckTable::Verdict).at(2) != QStringLiteral("正确"));
    // Two undos for two steps, first the typed growth and then the gateway. The verdicts have to
    // follow the undo just as they follow an edit.
    QTest::keyClick(growth, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(growth, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(column(PlanCheckTable::Verdict), QStringList({"正确", "正确", "正确", "正确"}));

    auto *reference = planControl<QCheckBox>("showReference");
    QTest::mouseClick(reference, Qt::LeftButton, {}, QPoint(4, reference->height() / 2));
    QCOMPARE(resultsView()->model()->columnCount(), 5);
    // The reference is the planner's own placement from the start of the parent, largest first. It
    // differs from the answers above, which are right nevertheless.
    QCOMPARE(column(PlanCheckTable::Reference),
             QStringList({"202.119.110.0/26", "202.119.110.64/27", "202.119.110.96/28",
                          "202.119.110.112/28"}));

    // Copy and export give the check's columns as shown, the reference answer too.
    resultsView()->setFocus();
    resultsView()->setCurrentRow(2);
    QTest::keyClick(resultsView(), Qt::Key_C, Qt::ControlModifier);
    // A copied row brings the heading line with it, and the fields are separated by tabs so that a
    // spreadsheet takes them as cells.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("名称\t需要主机数\t我的子网\t结果\t参考答案\n"
                            "分部二\t12\t202.119.110.32/28\t正确\t202.119.110.96/28\n"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("check.csv"));
    planWindow()->exportTo(path);
    QTRY_VERIFY2(planWindow()->lastMessage().startsWith(QStringLiteral("已导出")),
                 qPrintable(planWindow()->lastMessage()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file starts with a UTF-8 byte order mark and ends its lines with CRLF. Comparing all its
    // bytes also catches a missing last line end or an extra column.
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF名称,需要主机数,我的子网,结果,参考答案\r\n"
                                        "总部,53,202.119.110.128/26,正确,202.119.110.0/26\r\n"
                                        "分部一,26,202.119.110.0/27,正确,202.119.110.64/27\r\n"
                                        "分部二,12,202.119.110.32/28,正确,202.119.110.96/28\r\n"
                                        "分部三,12,202.119.110.48/28,正确,202.119.110.112/28\r\n"));
}

void PlanWindowTest::saveAndOpenRoundTrip()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.json"));
    enterWorkedExample();
    planControl<QCheckBox>("p2p31")->click();
    // A comma and quotation marks in a name check that the file format escapes them and reads them
    // back unchanged.
    typeCell(2, PlanInputModel::Name, QStringLiteral("财务部, \"总\""));
    PlanWindow *window = planWindow();
    // The path is given out only for a save whose proposed name ends in .json. Any other use gets
    // an empty string, as if the dialog had been cancelled, and the check for the file fails.
    window->setPathChooser([&](QWidget *, PlanWindow::FileUse use, const QString &proposed) {
        return use == PlanWindow::FileUse::Save && proposed.endsWith(QStringLiteral(".json"))
                   ? path
                   : QString();
    });
    QVERIFY(window->isModified());
    QTest::keyClick(rowsView(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(path));
    QVERIFY(!window->isModified());
    // The plan and the subnets shown are kept separately: the first tells whether the file holds
    // everything, the second whether opening it also recomputes the table.
    const Plan saved = input()->plan();
    const QStringList shown = column(2);

    // Another plan, then the saved one opened through Ctrl+O.
    setParentText(QStringLiteral("10.0.0.0/8"));
    // The parent and the rows both differ from the saved plan now, so the comparison after opening
    // cannot succeed merely because nothing was loaded.
    QTest::mouseClick(planControl("remove"), Qt::LeftButton);
    window->setPathChooser([&](QWidget *, PlanWindow::FileUse use, const QString &) {
        return use == PlanWindow::FileUse::Open ? path : QString();
    });
    // The plan has been changed since it was saved, so Ctrl+O asks before replacing it; this
    // answer lets it go on to the file.
    window->setCloseQuestion([](QWidget *) { return QMessageBox::Discard; });
    QTest::keyClick(rowsView(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(input()->plan(), saved);
    QCOMPARE(column(2), shown);
    QCOMPARE(planControl<QLineEdit>("parent")->text(), QStringLiteral("192.168.1.0/24"));
    QVERIFY(planControl<QCheckBox>("p2p31")->isChecked());
    QVERIFY(!window->isModified());
    // Opening starts a new history. A step left over from the previous plan would otherwise be
    // undone into the one just loaded.
    QVERIFY(!input()->undoStack()->canUndo());
    QCOMPARE(window->filePath(), path);
}

void PlanWindowTest::refusedFileLeavesThePlanUntouched_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // A file's line and a plan's row are told apart in words.
    QTest::newRow("damaged") << QByteArray("{\"format\": \"tolvane-subnet-plan\", ")
                             << QStringLiteral("JSON 语法错误，文件第 1 行");
    QTest::newRow("not a plan") << QByteArray("[1, 2, 3]") << "";
    QTest::newRow("newer version")
        << QByteArray("{\"format\": \"tolvane-subnet-plan\", \"version\": 99, \"parent\": "
                      "\"10.0.0.0/8\", \"rows\": []}")
        << "";
    // The first two rows are valid and the third has text where a number belongs. The message
    // counts rows from 1, so it has to say 3.
    QTest::newRow("bad row")
        << QByteArray(
               "{\"format\": \"tolvane-subnet-plan\", \"version\": 1, \"parent\": \"10.0.0.0/8\", "
               "\"rows\": [{\"hosts\": 5}, {\"hosts\": 6}, {\"name\": \"x\", \"hosts\": \"abc\"}]}")
        << QStringLiteral("规划第 3 行");
    QTest::newRow("missing file") << QByteArray() << "";
}

// Opening has to be all or nothing: after a refusal the plan, its undo steps, its changed state,
// its missing file name and the result table are as they were.
void PlanWindowTest::refusedFileLeavesThePlanUntouched()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bad.json"));
    // The row without bytes writes no file, so the path points at nothing. For the others the file
    // is closed, and with that flushed, at the end of this block before the planner reads it.
    if (!bytes.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    enterWorkedExample();
    const Plan before = input()->plan();
    // The number of steps is compared as well as the plan, since a half-loaded file that was
    // rolled back through the undo stack would leave its traces there.
    const int steps = input()->undoStack()->count();
    QVERIFY(!planWindow()->openFile(path));
    QCOMPARE(input()->plan(), before);
    QCOMPARE(input()->undoStack()->count(), steps);
    QVERIFY(planWindow()->isModified());
    QVERIFY(planWindow()->filePath().isEmpty());
    QCOMPARE(resultCell(0, 2), QStringLiteral("192.168.1.0/26"));
    // openFile has returned while the message is still showing, so the box does not block. It is
    // found by its object name and closed at the end of the test.
    auto *box = planWindow()->findChild<QMessageBox *>(QStringLiteral("planMessage"));
    QVERIFY(box);
    QVERIFY2(box->text().contains(message), qPrintable(box->text()));
    QVERIFY2(box->text().contains(QStringLiteral("没有改动")) || bytes.isEmpty(),
             qPrintable(box->text()));
    box->close();
}

void PlanWindowTest::planFileFromTheCommandLine()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cli.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"tolvane-subnet-plan\", \"version\": 1, \"parent\": "
               "\"10.0.0.0/24\", \"rows\": [{\"name\": \"a\", \"hosts\": 100}]}");
    // Closing writes the buffered text to disk; the planner opens the same path next and would
    // otherwise find an incomplete file.
    file.close();
    // The list is laid out like a program's arguments, with its name first. The option in the
    // middle must not be taken for a file, and the planner opens by itself, without the fixture's
    // openPlan. 100 + 2 addresses then need a /25.
    PlanWindow::openArguments(
        form(), {QStringLiteral("tolvane-subnet"), QStringLiteral("--reverse"), path});
    QVERIFY(planWindow());
    QVERIFY(planWindow()->isVisible());
    QCOMPARE(planWindow()->filePath(), path);
    QCOMPARE(resultCell(0, 2), QStringLiteral("10.0.0.0/25"));
}

void PlanWindowTest::doubleClickAndEnterSetTheMainWindow()
{
    enterWorkedExample();
    LargeTableView *view = resultsView();
    // visualRect gives viewport coordinates, so the clicks are sent to the viewport and not to the
    // view around it.
    const QRect second = view->visualRect(view->model()->index(1, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(form().calculator().address(), 0xC0A80140U); // 192.168.1.64
    QCOMPARE(form().prefixLength(), 27);
    QCOMPARE(text("fangwei1"), QStringLiteral("192.168.1.65"));

    // Enter on a free block.
    view->setFocus();
    view->setCurrentIndex(view->model()->index(6, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(form().calculator().address(), 0xC0A80180U); // 192.168.1.128
    QCOMPARE(form().prefixLength(), 25);
}

void PlanWindowTest::copyAndExportGiveEveryResultColumn()
{
    enterWorkedExample();
    LargeTableView *view = resultsView();
    view->setFocus();
    view->setCurrentRow(1);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // A copy has nine of the ten columns: 说明 is shown in the table but left out here and in the
    // exported file.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("名称\t需要主机数\t子网\t子网掩码\t第一个可用地址\t最后一个可用地址\t"
                            "广播地址\t可用主机数\t未用\n"
                            "研发部\t30\t192.168.1.64/27\t255.255.255.224\t192.168.1.65\t"
                            "192.168.1.94\t192.168.1.95\t30\t0\n"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.csv"));
    planWindow()->setPathChooser([&](QWidget *, PlanWindow::FileUse use, const QString &proposed) {
        return use == PlanWindow::FileUse::Export &&
                       proposed.endsWith(QStringLiteral("192.168.1.0_24.csv"))
                   ? path
                   : QString();
    });
    QTest::mouseClick(planControl("export"), Qt::LeftButton);
    QTRY_VERIFY2(planWindow()->lastMessage().startsWith(QStringLiteral("已导出 7 行到")),
                 qPrintable(planWindow()->lastMessage()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    QVERIFY(csv.startsWith("\xEF\xBB\xBF名称,需要主机数,子网,子网掩码,第一个可用地址,"
                           "最后一个可用地址,广播地址,可用主机数,未用\r\n"
                           "销售部,50,192.168.1.0/26,"));
    // Eight line ends: the heading, four rows and three free blocks, the last line being
    // terminated too.
    QCOMPARE(csv.count("\r\n"), 8);
    // A free block answers no request, so its fields for needed hosts and unused addresses stay
    // empty, yet their commas keep the columns in place.
    QVERIFY(csv.endsWith("空闲,,192.168.1.128/25,255.255.255.128,192.168.1.129,"
                         "192.168.1.254,192.168.1.255,126,\r\n"));

    // A folder that is not there: a message, and no file.
    planWindow()->exportTo(folder.filePath(QStringLiteral("none/plan.csv")));
    QTRY_VERIFY2(planWindow()->lastMessage().contains(QStringLiteral("不存在")),
                 qPrintable(planWindow()->lastMessage()));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("none"))));
}

void PlanWindowTest::titleAndStatusFollowTheDocument()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("校园网.json"));
    PlanWindow *window = openPlan();
    QVERIFY(window);
    window->setPathChooser([&](QWidget *, PlanWindow::FileUse, const QString &) { return path; });
    // Reads the native window's title afresh on each call, where Qt has already turned the changed
    // state into the star or left it out.
    const auto title = [window] { return window->windowHandle()->title(); };
    QCOMPARE(title(), QStringLiteral("子网规划"));
    addRow(QStringLiteral("a"), QStringLiteral("10"));
    QVERIFY(window->isWindowModified());
    QCOMPARE(title(), QStringLiteral("子网规划*"));

    QTest::keyClick(rowsView(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(title(), QStringLiteral("子网规划 — 校园网.json"));
    QCOMPARE(window->windowFilePath(), path);
    auto *status = planControl<QLabel>(QStringLiteral("status"));
    QVERIFY2(status->text().startsWith(QStringLiteral("已保存到")), qPrintable(status->text()));
    // A further edit: changed again, and the saved message no longer stands.
    addRow(QStringLiteral("b"), QStringLiteral("20"));
    QCOMPARE(title(), QStringLiteral("子网规划 — 校园网.json*"));
    QVERIFY2(!status->text().contains(QStringLiteral("已保存")), qPrintable(status->text()));
    // Ctrl+S saves to the same file without asking where.
    window->setPathChooser(
        [](QWidget *, PlanWindow::FileUse, const QString &) { return QString(); });
    // The chooser now returns no path, so if the planner asked for one the save would be given up
    // and the star would stay in the title.
    QTest::keyClick(rowsView(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(title(), QStringLiteral("子网规划 — 校园网.json"));

    // 新建 starts an empty plan without a file.
    QTest::keyClick(rowsView(), Qt::Key_N, Qt::ControlModifier);
    // The plan was saved just before, so Ctrl+N replaces it without asking, and the window drops
    // both the rows and the file name.
    QCOMPARE(input()->rowCount(), 0);
    QCOMPARE(title(), QStringLiteral("子网规划"));
    QVERIFY(window->filePath().isEmpty());
}

void PlanWindowTest::menusShowEveryEntryWithItsKeys()
{
    PlanWindow *window = openPlan();
    QVERIFY(window);
    auto *bar = window->findChild<QMenuBar *>();
    QVERIFY(bar && bar->isVisible());
    QStringList entries;
    // Builds one line per menu, its text followed by the entries with their keys. PortableText
    // keeps the key names the same on each platform, and trimming removes the space left behind an
    // entry without keys.
    for (QAction *menu : bar->actions()) {
        QStringList items;
        for (QAction *action : menu->menu()->actions())
            if (!action->isSeparator())
                items << (action->text() + u' ' +
                          action->shortcut().toString(QKeySequence::PortableText))
                             .trimmed();
        entries << menu->text() + u':' + items.join(u',');
    }
    QCOMPARE(entries,
             QStringList({"文件(&F):新建 Ctrl+N,打开 Ctrl+O,保存 Ctrl+S,另存为 Ctrl+Shift+S,"
                          "导出 CSV…,导出 PDF…,打印… Ctrl+P,关闭 Ctrl+W",
                          "编辑(&E):撤销 Ctrl+Z,重做 Ctrl+Y,复制 Ctrl+C,粘贴 Ctrl+V,添加行 Ins,"
                          "删除行 Del,上移 Alt+Up,下移 Alt+Down",
                          "视图(&V):检查我的答案,按地址排序",
                          "窗口(&W):列出全部子网… Ctrl+L,子网规划… Ctrl+Shift+P,"
                          "路由汇总… Ctrl+Shift+R,IPv6 子网… Ctrl+Shift+6",
                          "帮助(&H):使用说明 F1"}));

    // The view menu's entries and the check boxes are one setting.
    QAction *checking = bar->actions().at(2)->menu()->actions().at(0);
    // Triggered from the menu first and clicked in the check box afterwards, so the link is tested
    // in both directions. The four result columns show that the mode really changed, not just the
    // tick.
    checking->trigger();
    QVERIFY(planControl<QCheckBox>(QStringLiteral("checkMode"))->isChecked());
    QCOMPARE(resultsView()->model()->columnCount(), 4);
    planControl<QCheckBox>(QStringLiteral("checkMode"))->click();
    QVERIFY(!checking->isChecked());

    // Insert adds a row, Alt+Down moves it, Ctrl+W closes.
    addRow(QStringLiteral("a"), QStringLiteral("10"));
    rowsView()->setFocus();
    rowsView()->setCurrentIndex(input()->index(0, 0));
    // The new row goes below the current one, so row a stays at index 0. The test selects it again
    // there before moving it down.
    QTest::keyClick(rowsView(), Qt::Key_Insert);
    QApplication::focusWidget()->clearFocus(); // leave the new row's editor
    QCOMPARE(input()->rowCount(), 2);
    rowsView()->setFocus();
    rowsView()->setCurrentIndex(input()->index(0, 0));
    QTest::keyClick(rowsView(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(rowTexts().at(1), QStringLiteral("a|10|"));

    // Every button and check box says what it does.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (!qobject_cast<QMenuBar *>(button->parentWidget())) // Qt's own overflow arrow
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
    QTest::keyClick(rowsView(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!window->isVisible());
}

void PlanWindowTest::selectAllThenCopyGivesTheRows()
{
    QVERIFY(openPlan());
    addRow(QStringLiteral("销售部"), QStringLiteral("50"));
    addRow(QStringLiteral("服务器"), QStringLiteral("192.168.1.128/28"));
    LargeTableView *view = rowsView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, QStringLiteral("名称\t主机数\n销售部\t50\n服务器\t192.168.1.128/28\n"));
    // What is copied pastes back as the same rows.
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    // Four rows, not five: the heading line that the copy put in front is recognised by the paste
    // and dropped.
    QCOMPARE(input()->rowCount(), 4);
    QCOMPARE(rowTexts().mid(2), rowTexts().mid(0, 2));
}

// The planner's sizes: the default, and those the placement gives it below the main window on
// 1280×1024 and beside it on 1920×1080.
void PlanWindowTest::everyColumnWholeAtEverySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("checking");
    QTest::addColumn<bool>("wrongRow");
    QTest::newRow("default, plan") << PlanWindow::defaultSize() << false << true;
    QTest::newRow("default, check") << PlanWindow::defaultSize() << true << true;
    QTest::newRow("below the main window, plan") << QSize(1270, 470) << false << false;
    QTest::newRow("below the main window, check") << QSize(1270, 470) << true << false;
    QTest::newRow("below the main window, a long reason") << QSize(1270, 470) << false << true;
    QTest::newRow("beside the main window, plan") << QSize(1390, 970) << false << true;
    QTest::newRow("beside the main window, check") << QSize(1390, 970) << true << true;
}

// Fills the table at a given window size and measures it with the view's own font. Where the
// splitter must lie side by side is checked only for a short window without a wrong row or check
// mode; a long reason or the extra columns may need the full width.
void PlanWindowTest::everyColumnWholeAtEverySize()
{
    QFETCH(QSize, size);
    QFETCH(bool, checking);
    QFETCH(bool, wrongRow);
    PlanWindow *window = openPlan();
    QVERIFY(window);
    window->resize(size);
    setParentText(QStringLiteral("202.119.110.0/24"));
    // The optional last row is a network with host bits set. Its long reason in the result table
    // is what makes the columns hard to fit. The trailing tab leaves its answer empty.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("总部\t53\t202.119.110.128/25\n分部一\t26\t202.119.110.64/27\n"
                       "分部二\t12\t202.119.110.33/28\n") +
        (wrongRow ? QStringLiteral("服务器\t202.119.110.70/26\t\n") : QString()));
    rowsView()->setFocus();
    QTest::keyClick(rowsView(), Qt::Key_V, Qt::ControlModifier);
    if (checking) {
        planControl<QCheckBox>(QStringLiteral("checkMode"))->click();
        planControl<QCheckBox>(QStringLiteral("showReference"))->click();
    }
    // Layout and column widths settle only once the window is really shown and pending events have
    // run; measured earlier, they could still belong to the previous size.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();

    // Every column fits its texts, and all of them fit the table together.
    LargeTableView *view = resultsView();
    const QFontMetrics metrics(view->font());
    int total = 0;
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QString cell = view->model()->index(row, column).data().toString();
            // Strictly less, so some room is left beside the text. A column exactly as wide as its
            // text could still cut it, since the cell's margins need space too.
            QVERIFY2(metrics.horizontalAdvance(cell) < view->columnWidth(column),
                     qPrintable(QStringLiteral("%1 in column %2").arg(cell).arg(column)));
        }
        total += view->columnWidth(column);
    }
    // Compared with the viewport, which leaves out the frame and a vertical scroll bar. A larger
    // sum would mean scrolling sideways to read a row.
    QVERIFY2(total <= view->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2 in %3×%4, %5")
                            .arg(total)
                            .arg(view->viewport()->width())
                            .arg(window->width())
                            .arg(window->height())
                            .arg(window->findChild<QSplitter *>()->orientation())));
    // The user's own subnets whole too.
    if (checking)
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("202.119.110.128/25")) <
                rowsView()->columnWidth(PlanInputModel::Answer));
    // At least 8 result rows in sight.
    QVERIFY2(view->viewport()->height() >= 8 * view->rowHeight(),
             qPrintable(QString::number(view->viewport()->height())));
    // Wide and short: the rows beside the results, when the results leave room for them.
    if (size.height() < 600 && !wrongRow && !checking)
        QCOMPARE(window->findChild<QSplitter *>()->orientation(), Qt::Horizontal);
}

namespace {

// WCAG 2 contrast ratio of two colours.
double contrast(const QColor &a, const QColor &b)
{
    // Weighs the three linear channels by how bright they look; the weights add up to 1, so white
    // gives 1 and black 0.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    // The added 0.05 keeps the division defined for black. Black on white gives 1.05 / 0.05 = 21,
    // the largest ratio there is, and two equal colours give 1.
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    // The lighter one is put on top, so the order of the arguments does not matter.
    return std::max(x, y) / std::min(x, y);
}

} // namespace

void PlanWindowTest::freeRowsAreReadable()
{
    enterWorkedExample();
    // Row 6 is the last free block. Its colour is taken from the model's foreground role, while
    // the background comes from the view's palette, so the result depends on both.
    const QModelIndex free = resultsView()->model()->index(6, 0);
    QCOMPARE(free.data().toString(), QStringLiteral("空闲"));
    const QColor text = free.data(Qt::ForegroundRole).value<QBrush>().color();
    const QColor base = resultsView()->palette().color(QPalette::Base);
    // 4.5 is the ratio WCAG asks for normal-sized text at level AA.
    QVERIFY2(contrast(text, base) >= 4.5, qPrintable(QString::number(contrast(text, base))));
    // Still told apart from the rows of the plan.
    QVERIFY(text != resultsView()->palette().color(QPalette::Text));
}

void PlanWindowTest::rowsSetApartByColourAndTooltip_data()
{
    QTest::addColumn<bool>("checking");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("kind"); // "plain", "problem" (dark red) or "spare" (a grey)
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("placed") << false << 0 << "plain"
                            << "";
    QTest::newRow("network in use") << false << 1 << "plain"
                                    << "";
    QTest::newRow("wrong value") << false << 2 << "problem"
                                 << "主机数“abc”不是整数";
    // 300 + 2 = 302 addresses round up to 512, a /23, which is larger than the parent itself.
    QTest::newRow("does not fit") << false << 3 << "problem"
                                  << "需要 300 个可用地址，要 /23，比父网络 /24 大";
    // The plan has five rows, indexes 0 to 4, so index 5 is the first free block.
    QTest::newRow("free block") << false << 5 << "spare"
                                << "";
    QTest::newRow("right answer") << true << 0 << "plain"
                                  << "正确";
    // A /29 has 8 addresses, 6 of them usable, while row c asks for 10. Check mode judges that
    // answer; plan mode ignores it.
    QTest::newRow("wrong answer") << true << 4 << "problem"
                                  << "需要 10 个可用地址，/29 只有 6 个";
}

void PlanWindowTest::rowsSetApartByColourAndTooltip()
{
    QFETCH(bool, checking);
    QFETCH(int, row);
    QFETCH(QString, kind);
    QFETCH(QString, tooltip);
    QVERIFY(openPlan());
    setParentText(QStringLiteral("192.168.1.0/24"));
    // One row for each case in the data: a request, a network in use, a value that is no number, a
    // request too large for the parent, and one whose answer is too small.
    planWindow()->pasteRows(QStringLiteral("a\t50\t192.168.1.0/26\n服务器\t192.168.1.64/26\t\n"
                                           "x\tabc\t\n大\t300\t\nc\t10\t192.168.1.200/29\n"));
    if (checking)
        planControl<QCheckBox>("checkMode")->click();
    const QAbstractItemModel *model = resultsView()->model();
    const QVariant first = model->index(row, 0).data(Qt::ForegroundRole);
    // The whole line in one colour and with one tooltip, its last cell too.
    const QModelIndex last = model->index(row, model->columnCount() - 1);
    QCOMPARE(last.data(Qt::ForegroundRole), first);
    QCOMPARE(last.data(Qt::ToolTipRole).toString(), tooltip);
    QCOMPARE(model->index(row, 0).data(Qt::ToolTipRole).toString(), tooltip);
    if (kind == QStringLiteral("plain")) {
        // An ordinary row sets no colour of its own, so the view draws it in the palette's text
        // colour and follows a change of theme.
        QVERIFY(!first.isValid());
    } else if (kind == QStringLiteral("problem")) {
        QCOMPARE(first.value<QBrush>().color(), QColor(Qt::darkRed));
    } else {
        const QColor grey = first.value<QBrush>().color();
        QVERIFY(grey != resultsView()->palette().color(QPalette::Text));
        QVERIFY(grey != QColor(Qt::darkRed));
    }
    // Only problem rows outside check mode go on from here; the check table has no reason column.
    if (checking || kind != QStringLiteral("problem"))
        return;
    // 说明 holds the reason whole; a copy puts it in 子网, where the commands put it.
    QCOMPARE(resultCell(row, reasonColumn()), tooltip);
    resultsView()->setFocus();
    resultsView()->setCurrentRow(row);
    QTest::keyClick(resultsView(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text().section(u'\n', 1, 1).section(u'\t', 2, 2),
             row == 3 ? QStringLiteral("放不下") : tooltip);
}

// Every edit recomputes the plan; the result view stays where the user was in it. Another mode
// is another table: nothing of it is selected.
void PlanWindowTest::selectionAndScrollStayAcrossRecomputes()
{
    QVERIFY(openPlan());
    setParentText(QStringLiteral("10.0.0.0/16"));
    QString rows;
    for (int i = 0; i < 80; ++i)
        rows += QStringLiteral("r%1\t10\n").arg(i);
    planWindow()->pasteRows(rows);
    LargeTableView *view = resultsView();
    QVERIFY(view->model()->rowCount() > 80);
    view->setFocus();
    view->setCurrentRow(60);
    QScrollBar *scroll = view->verticalScrollBar();
    scroll->setValue(45);
    // Read back rather than assumed to be 45, since a scroll bar limits its value to its range,
    // which depends on the height of the view.
    const int scrolled = scroll->value();
    QVERIFY(scrolled > 0);
    const int freeLines = view->model()->rowCount() - 80;

    // More hosts in a row: the free blocks at the end change, lines come and go there.
    typeCell(0, PlanInputModel::Value, QStringLiteral("1000"));
    // Row 0 now takes a /22, and the other 79 rows end at 10.0.8.239. That leaves eight free
    // blocks instead of seven, so the model really gained a line and the position was not kept
    // merely because nothing moved.
    QVERIFY(view->model()->rowCount() - 80 != freeLines);
    QCOMPARE(resultCell(0, 2), QStringLiteral("10.0.0.0/22"));
    QCOMPARE(view->currentRow(), 60);
    // A single span from 60 to 60: the selection is restored as one row, neither lost nor
    // stretched by the line that was added.
    QCOMPARE(view->selectedRowSpans(), (QList<LargeTableView::RowSpan>{{60, 60}}));
    QCOMPARE(scroll->value(), scrolled);

    planControl<QCheckBox>("checkMode")->click();
    // Exactly the 80 rows, as the check table has no free blocks. Row 60 exists here too, so a
    // selection kept by its number would go unnoticed without the next check.
    QCOMPARE(view->model()->rowCount(), 80);
    QVERIFY(view->selectedRowSpans().isEmpty());
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included after the class, as the last line does; without it the test does not link.
TOLVANE_TEST_MAIN(PlanWindowTest)
#include "PlanWindowTest.moc"
