// SPDX-License-Identifier: MIT
// The windows beside the main one, together: where they open on the screen they share with
// it, the keys that open them from any of them, the manual behind F1 and the start-up option
// that opens one of them.

#include "TestMain.h"
#include "WindowFixture.h"

#include "ui/ipv6/Ipv6Window.h"
#include "ui/list/SubnetListWindow.h"
#include "ui/plan/PlanWindow.h"
#include "ui/shared/LargeTableView.h"
#include "ui/shared/Manual.h"
#include "ui/shared/WindowPlacement.h"
#include "ui/summary/SummaryWindow.h"

#include <map>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

using Opener = QWidget *(*)(TForm1 &);
// The test rows name windows by these keys, and `open()` looks them up with `at()`, which throws
// for a name that is not here; "main" is such a name, so the F1 test handles it itself. The
// lambdas spell out `QWidget *` as their return type because a lambda converts only to a function
// pointer with the same return type.
const std::map<QString, Opener> openers = {
    {QStringLiteral("list"),
     [](TForm1 &form) -> QWidget * { return SubnetListWindow::showFor(form); }},
    {QStringLiteral("plan"), [](TForm1 &form) -> QWidget * { return PlanWindow::showFor(form); }},
    {QStringLiteral("summary"),
     [](TForm1 &form) -> QWidget * { return SummaryWindow::showFor(form); }},
    {QStringLiteral("ipv6"), [](TForm1 &form) -> QWidget * { return Ipv6Window::showFor(form); }},
};

// Area in 64 bits, so that `covered * 4` in the tests has room to spare. The empty check matters
// for rectangles that do not meet: two negative sides would otherwise multiply to a positive area.
qint64 area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64{rect.width()} * rect.height();
}

// What must show of a window's title bar for its title to be read and the bar to be dragged:
// the upper two thirds of it, as high as the platform draws it and at least as the style does.
QRect titleShown(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    // The platform's title bar is the distance from the frame's top to the client area's top.
    // Without a drawn frame that is 0 and the style's metric takes its place, so the strip does
    // not vanish and make the overlap checks pass for nothing.
    const int height =
        std::max(window.geometry().top() - frame.top(),
                 window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    // Integer arithmetic: a bar of 27 pixels gives 18 that must stay visible, and the lower 9 may
    // be covered.
    return {frame.topLeft(), QSize(frame.width(), height * 2 / 3)};
}

} // namespace

// Tests of the placement arithmetic, on plain rectangles through `placeBeside()`, and of the real
// windows opened from the main one through `open()`. Each function ending in `_data` supplies the
// rows for the test of the same name, and the column types there must match the `QFETCH` types.
// Expectations about real windows depend on the size of the screen the test runs on. `QObject` has
// to stay the first base class for moc.
class ToolWindowsTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row as well as before tests without rows, and
    // `cleanup()` after it, even when a check failed. Positions set in one row therefore start
    // from a newly opened main window in the next.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void placement_data();
    void placement();
    void opensBesideTheMainWindow_data();
    void opensBesideTheMainWindow();
    void laterWindowsLeaveTitleBarsVisible_data();
    void laterWindowsLeaveTitleBarsVisible();
    void shrinksBelowItsLeastSizeToClearATitleBar();
    void summaryFitsBelowTwoTitleBarsOnALowScreen();
    void keepsWhereTheUserLeftIt_data();
    void keepsWhereTheUserLeftIt();
    void keysOpenWindowsFromEveryWindow_data();
    void keysOpenWindowsFromEveryWindow();
    void windowMenuOpensEveryToolWindow_data();
    void windowMenuOpensEveryToolWindow();
    void f1OpensTheManualAtTheWindowsPart_data();
    void f1OpensTheManualAtTheWindowsPart();
    void manualHasAPartForEveryWindow();
    void openWindowOption_data();
    void openWindowOption();

private:
    // Shows the named window for the current main window. Several tests call it a second time and
    // compare pointers, which proves that the window already on screen is the one and only of its
    // kind.
    QWidget *open(const QString &name) { return openers.at(name)(form()); }
    // The actions of the 窗口 menu of `window`: in its menu bar, or else in its context menu.
    QList<QAction *> windowMenuOf(QWidget &window);
};

void ToolWindowsTest::placement_data()
{
    // `available` is the usable screen and `owner` the main window's frame. The three sizes run
    // from the wished one through the least acceptable to the smallest possible, and `titleBars`
    // are the bars of windows already open. `placed` is the exact frame expected.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("preferred");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QList<QRect>>("titleBars");
    QTest::addColumn<QRect>("placed");

    // A list of 640 x 560, or 640 x 460 at least, beside a main window's frame.
    const QSize list(640, 560);
    const QSize listLeast(640, 460);
    const QRect screen(0, 0, 1280, 1024);
    // clang-format off
    QTest::newRow("right, owner at the top left") << screen << QRect(0, 0, 502, 490) << list << listLeast << listLeast << QList<QRect>() << QRect(510, 0, 640, 560);
    // The gap to the owner is 8 pixels on whichever side is used: here 778 - 8 - 640 = 130, below
    // the owner 400 + 8 = 408, and above it 624 - 8 - 560 = 56.
    QTest::newRow("left, owner at the right edge") << screen << QRect(778, 100, 502, 490) << list << listLeast << listLeast << QList<QRect>() << QRect(130, 100, 640, 560);
    QTest::newRow("below, owner at the top") << screen << QRect(389, 0, 502, 400) << list << listLeast << listLeast << QList<QRect>() << QRect(389, 408, 640, 560);
    QTest::newRow("above, owner at the bottom") << screen << QRect(389, 624, 502, 400) << list << listLeast << listLeast << QList<QRect>() << QRect(389, 56, 640, 560);
    // The owner ends at 20 + 490 = 510, so the list starts at 518 and has 506 pixels down to the
    // screen's edge. That is too few for 560, so it takes its least height of 460.
    QTest::newRow("least size below") << screen << QRect(389, 20, 502, 490) << list << listLeast << listLeast << QList<QRect>() << QRect(389, 518, 640, 460);
    // No side has room for 640 x 460: 389 pixels are free at the left and right, 267 above and
    // below. The list keeps its preferred size and goes into the bottom right corner, 1280 - 640 =
    // 640 and 1024 - 560 = 464.
    QTest::newRow("no room: covers the least, owner centred") << screen << QRect(389, 267, 502, 490) << list << listLeast << listLeast << QList<QRect>() << QRect(640, 464, 640, 560);
    QTest::newRow("small screen") << QRect(0, 0, 800, 600) << QRect(149, 55, 502, 490) << list << listLeast << listLeast << QList<QRect>() << QRect(160, 40, 640, 560);
    // clang-format on

    // The main window's frame at its design position, a planner of 1046 x 673 (486 x 393 at
    // the smallest) and a summary window of 1206 x 793 (600 x 450), frames as a window manager
    // draws them; a title bar 27 pixels high.
    const QRect main(357, 106, 508, 495);
    const QSize plan(1046, 673);
    const QSize planMinimum(486, 393);
    const QSize summary(1206, 793);
    const QSize summaryMinimum(600, 450);
    const QRect wide(0, 0, 1920, 1080);
    const QRect listBar(873, 106, 640, 27);
    // clang-format off
    QTest::newRow("1920x1080: planner beside") << wide << main << plan << plan << planMinimum << QList<QRect>() << QRect(873, 106, 1046, 673);
    // The main window's frame ends at 357 + 508 = 865, so the neighbour starts at 873. That leaves
    // 1920 - 873 = 1047 pixels: enough for the planner's 1046, but the summary's 1206 is cut to
    // 1047 while its height stays.
    QTest::newRow("1920x1080: summary narrowed beside") << wide << main << summary << summary << summaryMinimum << QList<QRect>() << QRect(873, 106, 1047, 793);
    QTest::newRow("1920x1080: planner below the list's title bar") << wide << main << plan << plan << planMinimum << QList<QRect>{listBar} << QRect(873, 133, 1046, 673);
    // The bars are stacked, so the summary starts below the second one: 106 + 27 = 133 and 133 +
    // 27 = 160.
    QTest::newRow("1920x1080: summary below two title bars") << wide << main << summary << summary << summaryMinimum << QList<QRect>{listBar, QRect(873, 133, 1046, 27)} << QRect(873, 160, 1047, 793);
    // Beside the main window there are 1280 - 873 = 407 pixels, less than the planner's smallest
    // width of 486. Below it the planner starts at 106 + 495 + 8 = 609, takes the whole width and
    // the remaining 415 pixels, still above its smallest height of 393.
    QTest::newRow("1280x1024: planner wide and short below") << screen << main << plan << plan << planMinimum << QList<QRect>() << QRect(0, 609, 1280, 415);
    QTest::newRow("1280x1024: planner below the list's title bar") << screen << main << plan << plan << QSize(486, 360) << QList<QRect>{QRect(217, 609, 1063, 27)} << QRect(0, 636, 1280, 388);
    // Clearing the whole bar would start at 636 and leave 388 pixels, short of the 393 needed.
    // Starting after the upper two thirds, 609 + 18 = 627, leaves 397. The row before needs 360 at
    // the smallest, so there the whole bar stays clear.
    QTest::newRow("1280x1024: planner over the lower third of the list's title bar") << screen << main << plan << plan << planMinimum << QList<QRect>{QRect(217, 609, 1063, 27)} << QRect(0, 627, 1280, 397);
    // Below the owner there are 415 pixels and the summary needs 450, so it is pushed up to 1024 -
    // 450 = 574 and covers the owner's last 27 rows, 574 to 600. The next row expects the same
    // frame although it hides a title bar: covering more of the owner to spare the bar would be
    // worse.
    QTest::newRow("1280x1024: summary reaching into the owner") << screen << main << summary << summary << summaryMinimum << QList<QRect>() << QRect(0, 574, 1280, 450);
    QTest::newRow("1280x1024: no room clear of a title bar: the owner first") << screen << main << summary << summary << summaryMinimum << QList<QRect>{QRect(217, 609, 1063, 27)} << QRect(0, 574, 1280, 450);
    // Here `least` and `minimum` differ. The planner's bar ends at 610 + 29 = 639, leaving 385
    // pixels: less than the least height of 409 but more than the smallest of 269, so the list
    // shrinks to fit and takes the full width.
    QTest::newRow("1280x1024: list shrunk below its least size under the planner's title bar") << screen << QRect(357, 106, 512, 496) << QSize(672, 522) << QSize(1069, 409) << QSize(370, 269) << QList<QRect>{QRect(0, 610, 1280, 29)} << QRect(0, 639, 1280, 385);
    // clang-format on
}

void ToolWindowsTest::placement()
{
    QFETCH(QRect, available);
    QFETCH(QRect, owner);
    QFETCH(QSize, preferred);
    QFETCH(QSize, least);
    QFETCH(QSize, minimum);
    QFETCH(QList<QRect>, titleBars);
    QFETCH(QRect, placed);

    const QRect frame = placeBeside(available, owner, {preferred, least, minimum}, titleBars);
    QCOMPARE(frame, placed);
    QVERIFY(available.contains(frame));
    const QRect covered = frame.intersected(owner);
    // The search below is a fair comparison only for a frame that kept its preferred size,
    // overlaps the owner and had no title bars to avoid. Of the rows above, the "no room" and
    // "small screen" ones get that far; the others are settled by the exact comparison.
    if (area(covered) == 0 || !titleBars.isEmpty() || frame.size() != preferred)
        return;
    // No place of that size covers less of the owner.
    for (int x = available.left(); x + frame.width() <= available.right() + 1; x += 8)
        for (int y = available.top(); y + frame.height() <= available.bottom() + 1; y += 8)
            QVERIFY(area(QRect(QPoint(x, y), frame.size()).intersected(owner)) >= area(covered));
}

void ToolWindowsTest::opensBesideTheMainWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("subnet list") << QStringLiteral("list");
    QTest::newRow("planner") << QStringLiteral("plan");
    QTest::newRow("summary") << QStringLiteral("summary");
}

void ToolWindowsTest::opensBesideTheMainWindow()
{
    QFETCH(QString, window);

    const QRect screen = form().screen()->availableGeometry();
    const QRect main = form().frameGeometry();
    // The expectations below hold for this starting point, so a main window that opened elsewhere
    // fails here and not with a puzzling overlap later.
    QCOMPARE(main.topLeft(), QPoint(357, 106)); // where it was designed
    const QRect frame = open(window)->frameGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                                    .arg(frame.width())
                                                    .arg(frame.height())
                                                    .arg(frame.x())
                                                    .arg(frame.y())));
    // 1920 x 1080: beside it, covering none of it; 1280 x 1024: the list too, the others a
    // quarter at most.
    const qint64 covered = area(frame.intersected(main));
    // Multiplying the covered area by 4 tests for a quarter without rounding. On a screen narrower
    // than 1280 the check above, that the window is fully on the screen, is the one that counts.
    if (screen.width() >= 1920 || (screen.width() >= 1280 && window == u"list"))
        QCOMPARE(covered, 0);
    else if (screen.width() >= 1280)
        QVERIFY2(covered * 4 <= area(main),
                 qPrintable(QStringLiteral("covers %1 of %2").arg(covered).arg(area(main))));
}

void ToolWindowsTest::laterWindowsLeaveTitleBarsVisible_data()
{
    // The order is what is tested: a window can make way only for those already open, so the same
    // windows in another order give a different layout.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("list, planner, summary") << QStringList{"list", "plan", "summary"};
    QTest::newRow("summary, planner, list") << QStringList{"summary", "plan", "list"};
    QTest::newRow("planner, list") << QStringList{"plan", "list"};
    QTest::newRow("planner, list, summary") << QStringList{"plan", "list", "summary"};
}

void ToolWindowsTest::laterWindowsLeaveTitleBarsVisible()
{
    QFETCH(QStringList, order);

    QList<QWidget *> opened;
    for (const QString &name : order) {
        QWidget *window = open(name);
        for (const QWidget *before : opened) {
            const QRect bar = titleShown(*before);
            if (!window->frameGeometry().intersects(bar))
                continue;
            // Only a window too tall for the room below the main window and the bar may: the
            // main window comes first.
            const int room = form().screen()->availableGeometry().bottom() - bar.bottom();
            // The larger of the explicit minimum and the layout's own hint is the height the
            // window cannot go below. `QSKIP` leaves the whole row, so windows later in the order
            // are not opened then.
            if (window->minimumSize().expandedTo(window->minimumSizeHint()).height() > room)
                QSKIP(
                    qPrintable(QStringLiteral("%1 needs more than the %2 pixels below a title bar")
                                   .arg(name)
                                   .arg(room)));
            QFAIL(qPrintable(
                QStringLiteral("%1 covers the title bar of %2").arg(name, before->windowTitle())));
        }
        opened.append(window);
    }
}

void ToolWindowsTest::shrinksBelowItsLeastSizeToClearATitleBar()
{
    // The planner low on the screen, leaving below its title bar less than the list's least
    // height but more than its smallest: the list takes fewer rows there, or a room elsewhere,
    // rather than cover the planner's title or the main window.
    QWidget *list = open(QStringLiteral("list"));
    const int room = list->minimumHeight() + 20;
    // Escape hides the list without destroying it, so `list` stays usable for the second opening,
    // and the planner is opened without a visible list beside it.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QWidget *plan = open(QStringLiteral("plan"));
    const QRect available = form().screen()->availableGeometry();
    // `move()` positions the frame, so the title bar's height has to be counted too.
    // `titleShown()` gives two thirds of it and * 3 / 2 restores the whole, give or take a pixel
    // of rounding: 27 becomes 18 and then 27 again. What remains below the bar is `room`.
    plan->move(available.left(),
               available.bottom() + 1 - room - titleShown(*plan).height() * 3 / 2);
    QTRY_VERIFY(plan->isVisible());

    open(QStringLiteral("list"));
    const QRect frame = list->frameGeometry();
    QVERIFY2(!frame.intersects(titleShown(*plan)), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(frame.x())
                                                                  .arg(frame.y())
                                                                  .arg(frame.width())
                                                                  .arg(frame.height())));
    QVERIFY(!frame.intersects(form().frameGeometry()));
}

void ToolWindowsTest::summaryFitsBelowTwoTitleBarsOnALowScreen()
{
    // On 1280 x 1024 under a window manager (frames 6 x 33 larger than the windows, title bars
    // 29 high), the planner below the main window and the list below the planner's title bar
    // leave 356 pixels under the list's title bar: the summary fits there with fewer lines
    // rather than cover a title.
    const QSize decoration(6, 33);
    // Opened to learn its real minimum size; the screen, the main window and the bars are given as
    // numbers, so the outcome does not depend on the screen the test runs on.
    auto *summary = qobject_cast<SummaryWindow *>(open(QStringLiteral("summary")));
    const QList<QRect> bars{QRect(0, 610, 1280, 29), QRect(0, 639, 1280, 29)};
    // `placeBeside()` works with frames, so the decoration is added to each window size. The
    // second bar ends at 639 + 29 = 668, which leaves 1024 - 668 = 356 pixels for the frame and
    // 356 - 33 = 323 for the window inside it.
    const QRect frame = placeBeside(QRect(0, 0, 1280, 1024), QRect(357, 106, 508, 495),
                                    {QSize(1200, 760) + decoration, QSize(1200, 760) + decoration,
                                     summary->minimumSize() + decoration},
                                    bars);
    for (const QRect &bar : bars)
        QVERIFY2(!frame.intersects(bar), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())));
    // At that size its lists still show their lines.
    summary->resize(frame.size() - decoration);
    QTRY_COMPARE(summary->size(), frame.size() - decoration);
    // The layout's total minimum includes the menu bar. If it were higher than the window, the
    // lists would be squeezed although the window accepted the size.
    const QSize needed = summary->layout()->totalMinimumSize();
    QVERIFY2(needed.height() <= summary->height(), qPrintable(QString::number(needed.height())));
}

void ToolWindowsTest::keepsWhereTheUserLeftIt_data()
{
    opensBesideTheMainWindow_data();
}

void ToolWindowsTest::keepsWhereTheUserLeftIt()
{
    QFETCH(QString, window);

    // Not moved: it opens again beside the main window where that is now.
    QWidget *tool = open(window);
    const QPoint first = tool->pos();
    QTest::keyClick(tool, Qt::Key_Escape);
    QVERIFY(!tool->isVisible());
    // Moved while the tool window is hidden, so that its next opening has to work out a new place;
    // the changed position below shows that the old one was not simply restored.
    form().move(0, 0);
    QCOMPARE(open(window), tool);
    QVERIFY(tool->pos() != first);
    const qint64 covered = area(tool->frameGeometry().intersected(form().frameGeometry()));
    QVERIFY2(covered * 4 <= area(form().frameGeometry()), qPrintable(QString::number(covered)));

    // Moved and sized by the user: there, whatever the main window does.
    const QRect chosen(tool->pos() + QPoint(37, 23),
                       (tool->size() - QSize(20, 10)).expandedTo(tool->minimumSize()));
    tool->move(chosen.topLeft());
    tool->resize(chosen.size());
    QTest::keyClick(tool, Qt::Key_Escape);
    QVERIFY(!tool->isVisible());
    form().move(form().pos() + QPoint(40, 30));
    open(window);
    QCOMPARE(QRect(tool->pos(), tool->size()), chosen);
}

void ToolWindowsTest::keysOpenWindowsFromEveryWindow_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("opens");

    const QKeySequence list(Qt::CTRL | Qt::Key_L);
    const QKeySequence plan(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    const QKeySequence summary(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    // Values are streamed in the order of the columns, and plain string literals arrive as
    // `QString`. The starting window and the opened one differ in every row, since the test waits
    // for the active window to change.
    QTest::newRow("planner from the list") << "list" << plan << "plan";
    QTest::newRow("summary from the list") << "list" << summary << "summary";
    QTest::newRow("list from the planner") << "plan" << list << "list";
    QTest::newRow("summary from the planner") << "plan" << summary << "summary";
    QTest::newRow("list from the summary") << "summary" << list << "list";
    QTest::newRow("planner from the summary") << "summary" << plan << "plan";
    const QKeySequence ipv6(Qt::CTRL | Qt::SHIFT | Qt::Key_6);
    QTest::newRow("IPv6 window from the list") << "list" << ipv6 << "ipv6";
    QTest::newRow("summary from the IPv6 window") << "ipv6" << summary << "summary";
}

void ToolWindowsTest::keysOpenWindowsFromEveryWindow()
{
    QFETCH(QString, from);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, opens);

    QWidget *window = open(from);
    // Shortcuts are matched against the active window, so the keys are sent after activation has
    // arrived.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QWidget *focus = QApplication::focusWidget();
    // Keys go to the widget with the focus, as real typing does, so a view or field that swallows
    // the combination would be noticed. If the focus is not in this window, the window itself gets
    // them.
    QTest::keySequence(focus && focus->window() == window ? focus : window, keys);
    QTRY_VERIFY(QApplication::activeWindow() && QApplication::activeWindow() != window);
    // Taken before `open()` is called again below, since that call could itself change which
    // window is active.
    QWidget *opened = QApplication::activeWindow();
    QCOMPARE(opened, open(opens)); // the one window of that kind
}

void ToolWindowsTest::windowMenuOpensEveryToolWindow_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("opens");
    QTest::newRow("IPv6 window from the planner") << "plan"
                                                  << "IPv6 子网…"
                                                  << "ipv6";
    QTest::newRow("IPv6 window from the summary") << "summary"
                                                  << "IPv6 子网…"
                                                  << "ipv6";
    QTest::newRow("IPv6 window from the list's context menu") << "list"
                                                              << "IPv6 子网…"
                                                              << "ipv6";
    QTest::newRow("planner from the IPv6 window") << "ipv6"
                                                  << "子网规划…"
                                                  << "plan";
    QTest::newRow("list from the IPv6 window") << "ipv6"
                                               << "列出全部子网…"
                                               << "list";
}

// An empty list stands for a menu that is absent or in the wrong place, and the caller's
// comparison with the expected entries then fails. Windows with a menu bar are read directly; the
// others must have a `LargeTableView`, whose context menu is opened for real.
QList<QAction *> ToolWindowsTest::windowMenuOf(QWidget &window)
{
    if (auto *bar = window.findChild<QMenuBar *>()) {
        auto *menu = bar->findChild<QMenu *>(QStringLiteral("windowMenu"));
        // Being a child of the bar is not enough: the menu's action must also have been added to
        // it for users to see it.
        if (!menu || !bar->actions().contains(menu->menuAction()))
            return {};
        // Before 帮助, which stays last.
        if (bar->actions().last()->text() != u"帮助(&H)")
            return {};
        return menu->actions();
    }
    QList<QAction *> entries;
    auto *view = window.findChild<LargeTableView *>();
    // Queued before the signal is emitted because the handler is expected to hold control in the
    // popup's own event loop until it closes. The timer fires inside that loop, and `entries`,
    // captured by reference, is filled before this function returns.
    QTimer::singleShot(0, &window, [&entries] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup)
            return;
        if (auto *menu = popup->findChild<QMenu *>(QStringLiteral("windowMenu")))
            entries = menu->actions();
        // Closes the popup even when the submenu was not found; otherwise its loop would keep
        // running and the test would hang.
        popup->close();
    });
    emit view->customContextMenuRequested(QPoint(4, 4));
    return entries;
}

void ToolWindowsTest::windowMenuOpensEveryToolWindow()
{
    QFETCH(QString, from);
    QFETCH(QString, entry);
    QFETCH(QString, opens);

    QWidget *window = open(from);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    const QList<QAction *> entries = windowMenuOf(*window);
    QStringList shown;
    // Text and shortcut are joined by a tab, so one comparison covers the wording, the keys, the
    // order and the number of entries.
    for (const QAction *action : entries)
        shown << action->text() + u'\t' + action->shortcut().toString();
    const QStringList expected{
        QStringLiteral("列出全部子网…\tCtrl+L"), QStringLiteral("子网规划…\tCtrl+Shift+P"),
        QStringLiteral("路由汇总…\tCtrl+Shift+R"), QStringLiteral("IPv6 子网…\tCtrl+Shift+6")};
    QCOMPARE(shown, expected);
    // The comparison above ends the test on a mismatch, and each row's `entry` is among the
    // expected texts, so the search finds an action to dereference.
    const auto chosen =
        std::find_if(entries.begin(), entries.end(),
                     [&entry](const QAction *action) { return action->text() == entry; });
    (*chosen)->trigger();
    QTRY_VERIFY(QApplication::activeWindow() && QApplication::activeWindow() != window);
    QCOMPARE(QApplication::activeWindow(), open(opens)); // the one window of that kind
}

void ToolWindowsTest::f1OpensTheManualAtTheWindowsPart_data()
{
    // The name serves twice: it selects the window to start from, and it is the fragment expected
    // in the manual's address.
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("throughMenu");
    QTest::newRow("main window, F1") << "main" << false;
    QTest::newRow("main window, its menu") << "main" << true;
    QTest::newRow("subnet list, F1") << "list" << false;
}

void ToolWindowsTest::f1OpensTheManualAtTheWindowsPart()
{
    QFETCH(QString, window);
    QFETCH(bool, throughMenu);

    QWidget *from = window == u"main" ? &form() : open(window);
    QTRY_COMPARE(QApplication::activeWindow(), from);
    if (throughMenu) {
        QVERIFY(useWindowMenu(QStringLiteral("使用说明")).contains(QStringLiteral("使用说明")));
        const QList<QAction *> actions = form().actions();
        QVERIFY(std::any_of(actions.begin(), actions.end(), [](const QAction *action) {
            return action->text() == u"使用说明" && action->shortcut() == QKeySequence(Qt::Key_F1);
        }));
    } else {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == from ? focus : from, Qt::Key_F1);
    }
    QTextBrowser *browser = nullptr;
    // The assignment inside the condition repeats the lookup at every retry, until the browser
    // exists as a descendant of the main window and is visible.
    QTRY_VERIFY((browser = form().findChild<QTextBrowser *>()) && browser->isVisible());
    QCOMPARE(browser->window()->windowTitle(), QStringLiteral("使用说明"));
    QCOMPARE(browser->source().fragment(), window);
    QVERIFY(browser->source().isLocalFile());
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Tolvane子网分割器 使用说明")));
    // The window's part is in sight: its heading at the top of the view.
    const QString heading =
        window == u"main" ? QStringLiteral("主窗口") : QStringLiteral("子网列表");
    QTextBlock block = browser->document()->begin();
    // Both text and heading level must match, so a table of contents entry or a sentence with the
    // same words is passed over. After the last block `next()` gives an invalid one, which ends
    // the loop and fails the check below.
    while (block.isValid() && (block.text() != heading || block.blockFormat().headingLevel() != 2))
        block = block.next();
    QVERIFY(block.isValid());
    const QRectF place = browser->document()->documentLayout()->blockBoundingRect(block);
    // The block's top and the scroll bar's value are both offsets into the document, so their
    // difference is the heading's distance from the top of the view. One heading's height is
    // tolerated, and the check is retried because scrolling can follow the showing of the window.
    QTRY_VERIFY2(qAbs(place.top() - browser->verticalScrollBar()->value()) <= place.height(),
                 qPrintable(QStringLiteral("heading at %1, view at %2")
                                .arg(place.top())
                                .arg(browser->verticalScrollBar()->value())));
}

void ToolWindowsTest::manualHasAPartForEveryWindow()
{
    const QString path = manualPath();
    QVERIFY2(!path.isEmpty(), "no manual beside the program");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // These are the window names the F1 test expects as fragments. The anchor is searched for as
    // literal text, so one written with `id` or with other quotes in the manual would not count.
    for (const char *section : {"main", "list", "plan", "summary", "ipv6"})
        QVERIFY2(
            html.contains(QStringLiteral("<a name=\"%1\"></a>").arg(QLatin1StringView(section))),
            section);
}

void ToolWindowsTest::openWindowOption_data()
{
    // `left` is the argument list expected after the option has been taken out, and an empty
    // `error` means that the window named by `opened` should appear.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("error");

    QTest::newRow("planner") << QStringList{"prog", "--open-window", "plan"} << QStringList{"prog"}
                             << "plan" << QString();
    QTest::newRow("summary, joined form, a plan file kept")
        << QStringList{"prog", "--open-window=summary", "a.json"} << QStringList{"prog", "a.json"}
        << "summary" << QString();
    QTest::newRow("unknown window")
        << QStringList{"prog", "--open-window", "foo"} << QStringList{"prog"} << QString()
        << QStringLiteral("未知窗口“foo”：--open-window 后是 list、plan、summary、ipv6 之一");
    QTest::newRow("no name") << QStringList{"prog", "--open-window"}
                             << QStringList{"prog", "--open-window"} << QString()
                             << QStringLiteral(
                                    "--open-window 后缺少窗口名（list、plan、summary、ipv6）");
}

void ToolWindowsTest::openWindowOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, left);
    QFETCH(QString, opened);
    QFETCH(QString, error);

    // `arguments` is changed in place: the option and its value go, while other arguments such as
    // `a.json` stay for later use. A result without a value means no complaint, which `value_or`
    // turns into the empty string the rows use.
    const std::optional<QString> told = openRequestedWindows(form(), arguments);
    QCOMPARE(told.value_or(QString()), error);
    if (!error.isEmpty()) {
        // A refused option must not open anything on the way to its message.
        QVERIFY(!form().findChild<PlanWindow *>());
        QVERIFY(!form().findChild<SummaryWindow *>());
        return;
    }
    QCOMPARE(arguments, left);
    QTRY_VERIFY(QApplication::activeWindow() && QApplication::activeWindow() != &form());
    QCOMPARE(QApplication::activeWindow(), open(opened));
}

// Expands to `main()`. The platform variable is set before the application object is built, since
// Qt reads it then, and the test object comes after the application because widgets need one. The
// `.moc` include that follows supplies the meta-object code for a `Q_OBJECT` class declared in a
// source file.
TOLVANE_TEST_MAIN(ToolWindowsTest)
#include "ToolWindowsTest.moc"
