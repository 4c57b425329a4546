// SPDX-License-Identifier: MIT
// The 子网规划 window through the real widgets: opening it, its parent, entering rows, undo
// and redo, pasting from a spreadsheet, the plan and its check, files, closing a changed plan,
// and setting the main window from a result.

#include "../TestMain.h"
#include "PlanFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

class PlanWindowTest : public QObject, public PlanFixture
{
    Q_OBJECT

private slots:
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
};

void PlanWindowTest::menuEntryOpensOnePlanner()
{
    QVERIFY(!planWindow());
    QStringList entries;
    QTimer::singleShot(0, this, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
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
    QCOMPARE(window->windowTitle(), QStringLiteral("子网规划"));
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowModality(), Qt::NonModal);

    // The shortcut raises the same one, also after it was closed.
    window->close();
    QCOMPARE(openPlan(), window);
    QCOMPARE(openPlan(), window);
    QCOMPARE(form().findChildren<PlanWindow *>().size(), 1);
}

void PlanWindowTest::shortcutIsNoStandardKey()
{
    const QKeySequence planner(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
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
    QVERIFY(!planWindow()->isModified());

    // It can be edited: a mask instead of a prefix, full-width digits, anything the paste reads.
    setParentText(QStringLiteral("１０．０．０．０ 255.0.0.0"));
    QCOMPARE(QString::fromStdString(input()->settings().parent),
             QStringLiteral("１０．０．０．０ 255.0.0.0"));
    QVERIFY(planWindow()->isModified());
}

void PlanWindowTest::everyEditIsUndoneAndRedone()
{
    QVERIFY(openPlan());
    QStringList states{rowTexts().join(u';')};
    addRow(QStringLiteral("销售部"), QStringLiteral("50"));
    addRow(QStringLiteral("研发部"), QStringLiteral("30"));
    states << rowTexts().join(u';');
    typeCell(0, PlanInputModel::Value, QStringLiteral("60"));
    states << rowTexts().join(u';');
    rowsView()->setCurrentIndex(input()->index(1, 0));
    QTest::mouseClick(planControl("up"), Qt::LeftButton);
    states << rowTexts().join(u';');
    QCOMPARE(states.last(), QStringLiteral("研发部|30|;销售部|60|"));
    QTest::mouseClick(planControl("remove"), Qt::LeftButton);
    states << rowTexts().join(u';');
    QCOMPARE(states.last(), QStringLiteral("销售部|60|"));
    planControl<QCheckBox>("gateway")->click();
    setParentText(QStringLiteral("10.0.0.0/8"));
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
    for (int i = static_cast<int>(states.size()) - 2; i >= 0; --i) {
        QTest::keyClick(rowsView(), Qt::Key_Z, Qt::ControlModifier);
        // Adding a row and naming it are two steps, so the first state comes after more.
        if (i == 0)
            while (input()->undoStack()->canUndo())
                QTest::keyClick(rowsView(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts().join(u';'), states.at(i));
    }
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
    QGuiApplication::clipboard()->setText(QStringLiteral(
        "名称\t主机数\r\n销售部\t50\r\n服务器\t192.168.1.64/28\r\n12\r\n财务,abc\r\n"));
    rowsView()->setFocus();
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
    window->setCloseQuestion([&](QWidget *) {
        ++asked;
        return static_cast<QMessageBox::StandardButton>(answer);
    });
    window->setPathChooser([&](QWidget *, PlanWindow::FileUse, const QString &) { return path; });

    // Unchanged: no question.
    window->close();
    QCOMPARE(asked, 0);
    QVERIFY(openPlan());
    window->setCloseQuestion([&](QWidget *) {
        ++asked;
        return static_cast<QMessageBox::StandardButton>(answer);
    });
    addRow(QStringLiteral("a"), QStringLiteral("10"));
    window->close();
    QCOMPARE(asked, 1);
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(QFile::exists(path), saved);
    QCOMPARE(window->isModified(), !closes);
}

TOLVANE_TEST_MAIN(PlanWindowTest)
#include "PlanWindowTest.moc"
