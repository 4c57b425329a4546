// SPDX-License-Identifier: MIT
// The README's pictures of the tool windows, made from the real windows with example input:
// written to the folder TOLVANE_PICTURES names (docs/make-pictures.sh names docs/), else to
// the working folder, so that every test run shows they can still be made.

#include "TestMain.h"
#include "WindowFixture.h"

#include "ui/plan/PlanWindow.h"
#include "ui/shared/TableModel.h"
#include "ui/summary/SummaryWindow.h"

#include <QDir>
#include <QPlainTextEdit>

class WindowPictures : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }
    void planner();
    void summary();

private:
    static void save(QWidget &window, const QString &name)
    {
        const QString folder = qEnvironmentVariable("TOLVANE_PICTURES", QStringLiteral("."));
        const QString path = QDir(folder).filePath(name);
        QVERIFY2(window.grab().save(path), qPrintable(path));
    }
};

void WindowPictures::planner()
{
    form().setAddress(0xC0A80100U); // 192.168.1.0, at the window's /24
    PlanWindow *plan = PlanWindow::showFor(form());
    plan->pasteRows(QStringLiteral("销售部\t50\n研发部\t30\n财务部\t10\n链路\t2\n"));
    QTRY_VERIFY(plan->results()->rowCount() >= 4);
    save(*plan, QStringLiteral("plan-window.png"));
}

void WindowPictures::summary()
{
    SummaryWindow *summary = SummaryWindow::showFor(form());
    summary->input()->setPlainText(QStringLiteral(
        "10.1.192.0/24\n10.1.193.0/24\n10.1.194.0 255.255.255.0\n10.1.196.0/23\n10.1.300.0/24\n"));
    QTRY_VERIFY(summary->isComputing());
    QTRY_VERIFY(!summary->isComputing());
    save(*summary, QStringLiteral("summary-window.png"));
}

TOLVANE_TEST_MAIN(WindowPictures)
#include "WindowPictures.moc"
