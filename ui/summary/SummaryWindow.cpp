// SPDX-License-Identifier: MIT
#include "ui/summary/SummaryWindow.h"

#include "core/address/DottedAddress.h"
#include "core/summary/Block.h"
#include "core/summary/ResultLines.h"
#include "core/summary/SummaryTable.h"
#include "core/summary/Wildcard.h"
#include "core/table/ColumnTable.h"
#include "ui/ipv6/Ipv6Window.h"
#include "ui/main/Unit1.h"
#include "ui/shared/Manual.h"
#include "ui/shared/OwnWindow.h"
#include "ui/shared/WindowMenu.h"
#include "ui/summary/BinaryView.h"
#include "ui/summary/DocumentReader.h"
#include "ui/summary/EntriesEdit.h"
#include "ui/summary/LargeTextView.h"
#include "ui/summary/LineIndexer.h"
#include "ui/summary/ResultPane.h"
#include "ui/summary/WildcardPanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>

namespace {

// Runs the route summary window: text entered, pasted or read from a file is summarised by a
// background worker, and the answer fills result panes, a binary view and status texts. An edit
// raises m_textVersion, stops what is under way and starts m_delay; start() then has the text read
// if its version is new, and submit() hands it to the worker. Short input lives in the editor,
// long input in a read-only view that must be indexed first, and the visible page of m_inputStack
// tells which one counts. m_request names the run being waited for and is 0 when there is none, so
// late answers are dropped. Results are shared with the panes, whose tables read from them, and a
// double click leads back to the input or on to the main window.
QString number(std::uint64_t value)
{
    // The locale is fixed, so digits are grouped the same way whatever the system's settings are:
    // 1234567 reads 1,234,567.
    return QLocale(QLocale::Chinese, QLocale::China).toString(static_cast<qulonglong>(value));
}

// Counts of IPv6 addresses can pass 64 bits, so the grouping works on the decimal text instead of
// on an integer.
QString number(const summary::AddressCount &count)
{
    return QString::fromStdString(withThousands(count.decimal()));
}

QString blockText(const IpPrefix &block)
{
    return QString::fromStdString(summary::formatPrefix(block));
}

using Blocks = summary::PrefixView;

// This and the four functions after routesOf and absorbedOf that take the results share one
// signature, so that m_blockPanes can pair a pane with the blocks it lists. Filling the pane and
// looking up an activated row go through the same function, which keeps row numbers and blocks in
// step.
Blocks merged(const SummaryResults &results)
{
    return results.text->merged;
}
// Joins the IPv4 routes of one summary and the IPv6 routes of the other into one list. The half of
// each summary that belongs to the other family is not looked at.
Blocks routesOf(const summary::PerFamily<summary::Summary> &summaries)
{
    return {summaries.v4.routes.v4(), summaries.v6.routes.v6()};
}
Blocks absorbedOf(const summary::PerFamily<summary::Summary> &summaries)
{
    return {summaries.v4.absorbed.v4(), summaries.v6.absorbed.v6()};
}
Blocks singleRoutes(const SummaryResults &results)
{
    return routesOf(results.text->single);
}
Blocks singleAbsorbed(const SummaryResults &results)
{
    return absorbedOf(results.text->single);
}
Blocks bestRoutes(const SummaryResults &results)
{
    return routesOf(results.best);
}
Blocks bestAbsorbed(const SummaryResults &results)
{
    return absorbedOf(results.best);
}

// A note per family, "IPv4：" and "IPv6：" before each when both have one.
template <typename Note> QString perFamily(const summary::PerFamily<bool> &present, Note note)
{
    // With a single family the note stands without a label, and with none it is empty, so callers
    // need no check of their own for empty input.
    if (!present.v6)
        return present.v4 ? note(Family::V4) : QString();
    if (!present.v4)
        return note(Family::V6);
    return QStringLiteral("IPv4：") + note(Family::V4) + QStringLiteral("IPv6：") +
           note(Family::V6);
}

QString absorbedNote(const summary::PerFamily<summary::Summary> &summaries)
{
    // A family counts as present when it has routes, not when it has absorbed blocks: a summary
    // that absorbs nothing still gets its sentence saying so.
    return perFamily(
        {!summaries.v4.routes.empty(), !summaries.v6.routes.empty()}, [&summaries](Family family) {
            const summary::Summary &summary = summaries[family];
            if (summary.absorbed.empty())
                return QStringLiteral("不吸收任何输入以外的地址。");
            return QStringLiteral("吸收 %1 个输入以外的地址块，共 %2 个地址。")
                .arg(number(summary.absorbed.size()), number(summary.absorbedAddresses));
        });
}

// The default for m_choosePath. A dialog that is dismissed gives an empty path, which chooseFile
// takes as no choice.
QString askPath(QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开"), QString(),
                                        QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
}

// Bigger files are refused: the whole text is held in memory with an index of its lines.
constexpr qint64 MaxFileBytes = 256LL << 20;

} // namespace

// Builds the widgets, lays them out, measures the arrangements, connects the signals and runs once
// on the empty input. m_blockPanes copies the pane pointers, and members are initialised in the
// order the class declares them, so the panes must be declared before it.
SummaryWindow::SummaryWindow(TForm1 &form)
    : QWidget(&form, Qt::Window), m_form(form), m_worker(new SummaryWorker(this)),
      m_delay(new QTimer(this)), m_input(new EntriesEdit(this)),
      m_reader(new DocumentReader(*m_input->document(), this)), m_large(new LargeTextView(this)),
      m_indexer(new LineIndexer(this)), m_inputStack(new QStackedWidget(this)),
      m_open(new QPushButton(QStringLiteral("打开…"), this)),
      m_errors(new ResultPane(QStringLiteral("有误的条目（已略去）"), this)),
      m_exact(new ResultPane(QStringLiteral("精确汇总"), this)),
      m_acl(new ResultPane(QStringLiteral("ACL"), this)), m_aclForm(new QComboBox(this)),
      m_single(new ResultPane(QStringLiteral("汇总为一条"), this)),
      m_singleAbsorbed(new ResultPane(QStringLiteral("汇总为一条：吸收的地址块"), this,
                                      QStringLiteral("吸收的地址块"))),
      m_maxRoutes(new QSpinBox(this)), m_best(new ResultPane(QStringLiteral("最多 K 条"), this)),
      m_bestAbsorbed(new ResultPane(QStringLiteral("最多 K 条：吸收的地址块"), this,
                                    QStringLiteral("吸收的地址块"))),
      m_binary(new BinaryView(this)), m_wildcard(new WildcardPanel(this)),
      m_binaryBox(new QGroupBox(QStringLiteral("二进制"), this)),
      m_panes(new QSplitter(Qt::Vertical, this)), m_below(new QSplitter(Qt::Horizontal, this)),
      m_beside(new QTabWidget(this)), m_status(new QLabel(this)),
      m_progress(new QProgressBar(this)), m_cancel(new QPushButton(QStringLiteral("取消"), this)),
      m_restart(new QPushButton(QStringLiteral("重新计算"), this)),
      m_blockPanes{{m_exact, &merged},
                   {m_single, &singleRoutes},
                   {m_singleAbsorbed, &singleAbsorbed},
                   {m_best, &bestRoutes},
                   {m_bestAbsorbed, &bestAbsorbed}},
      m_choosePath(askPath)
{
    setObjectName(QStringLiteral("SummaryWindow"));
    setWindowTitle(QStringLiteral("路由汇总"));
    setAccessibleName(QStringLiteral("路由汇总"));
    setFont(TForm1::windowFont()); // windows do not inherit their parent's font

    m_input->setObjectName(QStringLiteral("entries"));
    m_input->setAccessibleName(QStringLiteral("要汇总的网络"));
    m_input->setPlaceholderText(
        QStringLiteral("每行一条，或用空格、逗号分隔：\n10.1.192.0/24\n10.1.193.0 255.255.255.0\n"
                       "10.1.194.7\n10.0.0.5-10.0.0.12\n2001:db8::/32"));
    m_input->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Every change of the editor's width lays out each of its lines again, seconds at a
    // million lines: the scroll bar that would appear with a long paste is always there, and
    // the input column keeps its width when the window is resized.
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_large->setObjectName(QStringLiteral("largeEntries"));
    m_large->setAccessibleName(QStringLiteral("要汇总的网络"));
    m_large->setToolTip(
        QStringLiteral("输入很长，只读显示：Ctrl+A 再按 Delete 清空，粘贴或打开替换"));
    m_inputStack->addWidget(m_input);
    m_inputStack->addWidget(m_large);
    m_open->setObjectName(QStringLiteral("openButton"));
    m_open->setToolTip(QStringLiteral("从文本文件读入要汇总的网络"));
    m_open->setAutoDefault(false);

    m_errors->setObjectName(QStringLiteral("errorsPane"));
    m_exact->setObjectName(QStringLiteral("exactPane"));
    m_acl->setObjectName(QStringLiteral("aclPane"));
    m_single->setObjectName(QStringLiteral("singlePane"));
    m_singleAbsorbed->setObjectName(QStringLiteral("singleAbsorbedPane"));
    m_best->setObjectName(QStringLiteral("bestPane"));
    m_bestAbsorbed->setObjectName(QStringLiteral("bestAbsorbedPane"));
    m_errors->setToolTip(QStringLiteral("双击：转到输入中的那一行"));
    m_errors->setWrapped(); // reasons are long, and the input column narrow
    for (ResultPane *pane : {m_exact, m_acl, m_single, m_singleAbsorbed, m_best, m_bestAbsorbed})
        pane->setToolTip(QStringLiteral("双击：把主窗口设为这个网络"));

    m_aclForm->setObjectName(QStringLiteral("aclForm"));
    m_aclForm->setAccessibleName(QStringLiteral("ACL 格式"));
    // The enum value travels as the item's data and showAcl reads it from there, so labels can be
    // reordered or reworded without changing which form is written.
    m_aclForm->addItem(QStringLiteral("华为/H3C"), static_cast<int>(summary::AclForm::HuaweiH3c));
    m_aclForm->addItem(QStringLiteral("Cisco"), static_cast<int>(summary::AclForm::Cisco));
    m_acl->toolRow()->insertWidget(1, m_aclForm); // after the title

    m_maxRoutes->setObjectName(QStringLiteral("maxRoutes"));
    m_maxRoutes->setAccessibleName(QStringLiteral("最多条数 K"));
    // submit() casts this value to an unsigned 32-bit number; the range keeps it positive and well
    // inside that type.
    m_maxRoutes->setRange(1, 1024);
    m_maxRoutes->setValue(2);
    // The title is at index 0 of the tool row, so spacing, label and spin box take 1 to 3 and push
    // the rest of the row to the right.
    m_best->toolRow()->insertSpacing(1, 8);
    m_best->toolRow()->insertWidget(2, new QLabel(QStringLiteral("K ="), this));
    m_best->toolRow()->insertWidget(3, m_maxRoutes);

    m_status->setObjectName(QStringLiteral("status"));
    m_progress->setObjectName(QStringLiteral("progress"));
    // The scale is per mille, the unit in which the worker reports to showProgress.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("计算进度"));
    m_progress->hide(); // shown only while work runs
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setToolTip(QStringLiteral("停止正在进行的计算"));
    m_cancel->setEnabled(false);
    m_cancel->setAutoDefault(false);
    m_restart->setObjectName(QStringLiteral("restartButton"));
    m_restart->setToolTip(QStringLiteral("按现在的输入再算一次"));
    m_restart->setAutoDefault(false);
    m_restart->hide();

    // Input on the left, the three summaries side by side, the binary view and the wildcard
    // check below them (or, in a low window, in tabs beside them), progress at the foot.
    auto *inputColumn = new QWidget(this);
    inputColumn->setFixedWidth(InputWidth);
    auto *inputLayout = new QVBoxLayout(inputColumn);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    auto *inputTools = new QHBoxLayout;
    inputTools->addWidget(new QLabel(QStringLiteral("要汇总的网络："), inputColumn), 1);
    inputTools->addWidget(m_open);
    inputLayout->addLayout(inputTools);
    inputLayout->addWidget(m_inputStack, 3);
    inputLayout->addWidget(m_errors, 2);

    // Stacks two panes with a movable divider. Collapsing is off, so dragging cannot squeeze a
    // pane away altogether.
    const auto column = [this](QWidget *top, QWidget *bottom) {
        auto *splitter = new QSplitter(Qt::Vertical, this);
        splitter->addWidget(top);
        splitter->addWidget(bottom);
        splitter->setChildrenCollapsible(false);
        return splitter;
    };
    auto *results = new QSplitter(Qt::Horizontal, this);
    results->addWidget(column(m_exact, m_acl));
    results->addWidget(column(m_single, m_singleAbsorbed));
    results->addWidget(column(m_best, m_bestAbsorbed));
    results->setChildrenCollapsible(false);

    m_binaryBox->setObjectName(QStringLiteral("binaryBox"));
    auto *binaryLayout = new QVBoxLayout(m_binaryBox);
    binaryLayout->addWidget(m_binary);
    m_below->addWidget(m_binaryBox);
    m_below->addWidget(m_wildcard);
    m_below->setStretchFactor(0, 2);
    m_below->setStretchFactor(1, 1);
    m_below->setChildrenCollapsible(false);
    m_beside->setObjectName(QStringLiteral("besideTabs"));
    // The tree starts out in the tall form, with the binary view and the wildcard check in
    // m_below; arrange() moves them into these tabs when the window is low.
    m_beside->hide();

    m_panes->addWidget(results);
    m_panes->addWidget(m_below);
    m_panes->addWidget(m_beside);
    m_panes->setStretchFactor(0, 3);
    m_panes->setStretchFactor(1, 2);
    m_panes->setChildrenCollapsible(false);

    auto *statusRow = new QHBoxLayout;
    // The buttons keep their places: 取消 stays where it is (disabled once nothing runs), and
    // 重新计算 appears away from it, so no click lands on an action it was not aimed at.
    statusRow->addWidget(m_restart);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    statusRow->addWidget(m_cancel);
    auto *columns = new QHBoxLayout;
    columns->addWidget(inputColumn);
    columns->addWidget(m_panes, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setMenuBar(makeMenuBar());
    layout->addLayout(columns, 1);
    layout->addLayout(statusRow);
    // The panes are arranged for the window's height (resizeEvent): the window may be made as
    // small as the low arrangement allows, not only as the tall one.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // totalMinimumSize answers for the arrangement in force, so each one is set before it is
    // measured. Low gives the height at which resizeEvent switches, Compact gives the window's
    // minimum size, and Tall is left in place for the first showing.
    arrange(Arrangement::Low);
    m_lowHeight = layout->totalMinimumSize().height();
    arrange(Arrangement::Compact);
    setMinimumSize(layout->totalMinimumSize());
    arrange(Arrangement::Tall);
    // 1200 by 760 is the wish; a minimum that is larger in either direction wins in that
    // direction.
    resize(minimumSize().expandedTo(QSize(1200, 760)));
    // Below the main window on a low screen, in the low arrangement; compact only where other
    // windows' title bars leave less room.
    placeBeside(*this, form, QSize(minimumWidth(), std::max(minimumHeight(), m_lowHeight)));

    // Starting a running single-shot timer begins its wait anew, so a burst of keys leads to one
    // run, 150 ms after the last of them.
    m_delay->setSingleShot(true);
    m_delay->setInterval(150);

    connect(m_input, &QPlainTextEdit::textChanged, this, [this] {
        // Text typed in the editor (hidden while a large input shows) replaces the large input.
        if (isInputLarge())
            showEditor(m_input->toPlainText());
        else
            inputEdited();
    });
    connect(m_input, &EntriesEdit::largePaste, this, &SummaryWindow::setInput);
    connect(m_large, &LargeTextView::replaced, this, &SummaryWindow::setInput);
    connect(m_large, &LargeTextView::cleared, this, [this] { setInput({}); });
    // A new K goes to the timer and not to inputEdited: the text version stays, so start() can
    // submit the text already read. A run in progress goes on until submit() replaces m_request,
    // after which its answer no longer matches.
    connect(m_maxRoutes, &QSpinBox::valueChanged, m_delay, qOverload<>(&QTimer::start));
    connect(m_reader, &DocumentReader::finished, this, &SummaryWindow::textRead);
    connect(m_indexer, &LineIndexer::finished, this, &SummaryWindow::showLarge);
    connect(m_indexer, &LineIndexer::failed, this, [this](const QString &path, const QString &why) {
        showReadError(path, why);
        inputEdited(); // the input as it was, computed again
    });
    connect(m_delay, &QTimer::timeout, this, &SummaryWindow::start);
    connect(m_worker, &SummaryWorker::progress, this, &SummaryWindow::showProgress);
    connect(m_worker, &SummaryWorker::finished, this, &SummaryWindow::showResults);
    connect(m_cancel, &QPushButton::clicked, this, &SummaryWindow::cancel);
    connect(m_restart, &QPushButton::clicked, this, &SummaryWindow::start);
    connect(m_open, &QPushButton::clicked, this, &SummaryWindow::chooseFile);
    connect(m_aclForm, &QComboBox::currentIndexChanged, this, &SummaryWindow::showAcl);
    connect(m_errors, &ResultPane::rowActivated, this, &SummaryWindow::goToWrongEntry);
    // Connects a pane's activated row to applyBlock. The results are looked up at the time of the
    // click, not captured, so the row is checked against the present ones: after a cancel there
    // are none.
    const auto applyRows = [this](ResultPane *pane, BlocksOf of) {
        connect(pane, &ResultPane::rowActivated, this, [this, of](int row) {
            if (m_results && row >= 0 && static_cast<std::size_t>(row) < of(*m_results).size())
                applyBlock(of(*m_results)[static_cast<std::size_t>(row)]);
        });
    };
    for (const auto &[pane, blocks] : m_blockPanes)
        applyRows(pane, blocks);
    // The ACL table is built from the merged blocks, so row n of the pane is taken to stand for
    // block n of the exact summary. A table with extra header or trailer lines would break this.
    applyRows(m_acl, &merged);

    // Even empty input is computed: showResults then puts the first prompts into the status line
    // and the binary view.
    start();
}

SummaryWindow *SummaryWindow::showFor(TForm1 &form)
{
    return showOwnWindow<SummaryWindow>(form);
}

QMenuBar *SummaryWindow::makeMenuBar()
{
    auto *bar = new QMenuBar(this);
    // `slot` is a template parameter, so the same helper takes member functions of this window,
    // QWidget::close and the lambda of the help entry.
    const auto add = [this](QMenu *menu, const QString &text, const QKeySequence &key, auto slot) {
        QAction *action = menu->addAction(text);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
    };
    QMenu *file = bar->addMenu(QStringLiteral("文件(&F)"));
    add(file, QStringLiteral("打开…"), QKeySequence(Qt::CTRL | Qt::Key_O),
        &SummaryWindow::chooseFile);
    file->addSeparator();
    add(file, QStringLiteral("关闭"), QKeySequence(Qt::CTRL | Qt::Key_W), &QWidget::close);

    QMenu *copy = bar->addMenu(QStringLiteral("复制(&C)"));
    // These entries act on the panes directly, so copying works whichever widget has the focus and
    // covers all lines, not just the selected ones.
    const std::pair<QString, ResultPane *> copies[] = {
        {QStringLiteral("复制精确汇总"), m_exact},
        {QStringLiteral("复制 ACL"), m_acl},
        {QStringLiteral("复制汇总为一条"), m_single},
        {QStringLiteral("复制汇总为一条吸收的地址块"), m_singleAbsorbed},
        {QStringLiteral("复制最多 K 条"), m_best},
        {QStringLiteral("复制最多 K 条吸收的地址块"), m_bestAbsorbed},
        {QStringLiteral("复制有误的条目"), m_errors}};
    for (const auto &[text, pane] : copies) {
        QAction *action = copy->addAction(text);
        connect(action, &QAction::triggered, pane, &ResultPane::copyAll);
    }

    addWindowMenu(*bar, m_form);
    QMenu *help = bar->addMenu(QStringLiteral("帮助(&H)"));
    add(help, QStringLiteral("使用说明"), QKeySequence(Qt::Key_F1),
        [this] { openManual(*this, QStringLiteral("summary")); });
    return bar;
}

// Sets how many lines each pane must have room for, which decides the window's least size. The
// sample texts set the width: a full IPv4 prefix for the block lists, a long rule for the ACL. The
// errors pane asks for no width, as its lines wrap within the fixed input column.
void SummaryWindow::setLeastRooms(Arrangement arrangement)
{
    const bool compact = arrangement == Arrangement::Compact;
    const int results = compact ? LeastCompactResultRows : LeastResultRows;
    const int others = compact ? LeastCompactOtherRows : LeastOtherRows;
    for (ResultPane *pane : {m_exact, m_single, m_best})
        pane->setLeastRoom(results, QStringLiteral("255.255.255.255/32"));
    for (ResultPane *pane : {m_singleAbsorbed, m_bestAbsorbed})
        pane->setLeastRoom(others, QStringLiteral("255.255.255.255/32"));
    m_acl->setLeastRoom(others, QStringLiteral("rule permit source 192.168.100.128 0.0.0.127"));
    m_errors->setLeastRoom(others, QString());
    // The sizes the layouts cache up the tree follow at once, not when the event loop runs:
    // the constructor reads the window's least sizes right after.
    for (QWidget *child : findChildren<QWidget *>())
        child->updateGeometry();
    for (QLayout *layout : findChildren<QLayout *>())
        layout->invalidate();
}

// Switches between the tall layout, with binary view and wildcard check under the results, and the
// low one, with both in tabs beside them. The least sizes are set on every call, because Low and
// Compact differ there; the widgets move just when the change goes to or from Tall.
void SummaryWindow::arrange(Arrangement arrangement)
{
    const bool wasTall = m_arrangement == Arrangement::Tall;
    m_arrangement = arrangement;
    setLeastRooms(arrangement);
    // Low and compact differ in their least sizes only.
    if ((arrangement == Arrangement::Tall) == wasTall)
        return;
    if (arrangement == Arrangement::Tall) {
        // Inserting a widget into the splitter takes it out of its tab, as a widget has one
        // parent. The tab widget hides pages that are not current, so both need an explicit show()
        // afterwards.
        m_below->insertWidget(0, m_binaryBox);
        m_below->insertWidget(1, m_wildcard);
        m_binaryBox->setTitle(QStringLiteral("二进制"));
        m_binaryBox->show();
        m_wildcard->show();
        m_beside->hide();
        m_below->show();
        // Of m_below and m_beside one is hidden and takes no room, so the direction of this
        // splitter alone decides whether the other stands under the results or next to them.
        m_panes->setOrientation(Qt::Vertical);
    } else {
        m_binaryBox->setTitle(QString()); // the tab says it
        m_beside->addTab(m_binaryBox, QStringLiteral("二进制"));
        m_beside->addTab(m_wildcard, QStringLiteral("反掩码检查"));
        m_below->hide();
        m_beside->show();
        m_panes->setOrientation(Qt::Horizontal);
    }
}

void SummaryWindow::resizeEvent(QResizeEvent *event)
{
    // Tested from the tallest down, so the roomiest arrangement that fits is taken. m_lowHeight is
    // the height measured in the constructor.
    const Arrangement fitting = height() >= TallHeight    ? Arrangement::Tall
                                : height() >= m_lowHeight ? Arrangement::Low
                                                          : Arrangement::Compact;
    // Rearranging touches the geometry of every child, so it is done when a threshold is crossed
    // and not at each step of a drag.
    if (fitting != m_arrangement)
        arrange(fitting);
    QWidget::resizeEvent(event);
}

QString SummaryWindow::statusText() const
{
    return m_status->text();
}

void SummaryWindow::setDelay(int milliseconds)
{
    m_delay->setInterval(milliseconds);
}

bool SummaryWindow::isInputLarge() const
{
    // The page in front is the sole record of where the input is. Code that switches pages
    // therefore also changes where start() and submit() take the text from.
    return m_inputStack->currentWidget() == m_large;
}

// The way in for pasted or replaced text. A large text goes through the indexer and shows later; a
// small one is in the editor when this returns.
void SummaryWindow::setInput(const QString &text)
{
    if (LargeTextView::isLarge(text))
        indexLarge(text);
    else
        showEditor(text);
}

template <typename Text> void SummaryWindow::indexLarge(Text text)
{
    // The input shows what it showed until the index is made; an edit meanwhile wins, and
    // 取消 meanwhile lets the text show without its results (showLarge).
    inputEdited();
    // The order matters: inputEdited stops the indexer, so it has to run before this line. The
    // start() that follows ends the delay, shows the progress bar and returns early because
    // indexing is under way.
    m_indexer->start(std::move(text));
    start();
}

void SummaryWindow::showLarge(std::shared_ptr<IndexedText> text)
{
    // The window's focus child, whether or not the window is active.
    const bool focused = focusWidget() == m_input;
    // The indexed text is moved, not copied, so `text` must not be read after this.
    m_large->setText(std::move(*text));
    m_inputStack->setCurrentWidget(m_large);
    if (focused)
        m_large->setFocus(Qt::OtherFocusReason);
    {
        // The editor keeps nothing of the old text; emptying it is no edit of the input.
        const QSignalBlocker blocker(m_input);
        // Unblocked, textChanged would find the large view in front, take the empty editor for
        // typed text and call showEditor, which would throw away the text just shown.
        m_input->clear();
    }
    // Cancelled while it was indexed: the text shows, and waits for "重新计算".
    if (!m_restart->isHidden()) {
        // The visible restart button marks the cancelled state. Raising the version makes the next
        // start() take this text; without it, start() could match the old version and submit as if
        // nothing had changed.
        ++m_textVersion;
        return;
    }
    // Raises the version and starts the delay, which the start() after it ends at once.
    inputEdited();
    start(); // a paste or a file is one edit: no more keys to wait for
}

void SummaryWindow::showEditor(const QString &text)
{
    // With the editor already in front, setPlainText emits textChanged, and the handler connected
    // in the constructor calls inputEdited. Calling it here too would count the change twice.
    if (!isInputLarge()) {
        m_input->setPlainText(text);
        return;
    }
    const bool focused = focusWidget() == m_large;
    m_inputStack->setCurrentWidget(m_input);
    // Lets go of the large text, which may be hundreds of megabytes.
    m_large->setText(QByteArray());
    // When the call comes from textChanged, the editor holds this text already. Setting it again
    // would lose the cursor position and the undo history.
    if (m_input->toPlainText() != text) {
        const QSignalBlocker blocker(m_input);
        m_input->setPlainText(text);
        m_input->moveCursor(QTextCursor::End); // after the paste, as a paste leaves it
    }
    if (focused)
        m_input->setFocus(Qt::OtherFocusReason);
    // The signals were blocked or had been handled before the switch, so the change is announced
    // by hand.
    inputEdited();
}

// Marks the input as changed and ends all work on the old text. The old results stay on screen
// until new ones arrive; clearing them is left to cancel().
void SummaryWindow::inputEdited()
{
    ++m_textVersion;
    // The running work is for a text that is gone: stop it now, not when the delay is over.
    m_reader->stop();
    m_indexer->stop();
    if (m_request != 0) {
        m_worker->cancel();
        // An answer the worker had already sent can still arrive; with 0 here, showResults does
        // not recognise its number and drops it.
        m_request = 0;
    }
    m_delay->start();
}

// A run passes through up to four stages: the wait for more keys, reading the editor, indexing a
// large text and computing. Cancelling has to be possible in any of them.
bool SummaryWindow::isComputing() const
{
    return m_delay->isActive() || m_reader->isReading() || m_indexer->isIndexing() ||
           m_request != 0;
}

// Begins a run, or the part of it still needed. If the text was read at version 5 and K changes,
// both versions are 5 and the text is submitted as it is; a key typed makes m_textVersion 6, and
// the text is read again first.
void SummaryWindow::start()
{
    // The restart button, a paste and an opened file come here without waiting for the timer; one
    // still pending would start a second run.
    m_delay->stop();
    m_status->setText(QStringLiteral("正在计算…"));
    m_progress->setValue(0);
    m_progress->show();
    m_cancel->setEnabled(true);
    // Must be hidden before the indexer finishes, since showLarge takes a visible button to mean
    // that the run was cancelled.
    m_restart->hide();
    // A large text still being indexed starts the work itself once it shows.
    if (m_indexer->isIndexing())
        return;
    // A change of K alone needs no new reading of the text, nor does a large input: its
    // text is at hand.
    if (m_readVersion == m_textVersion)
        submit();
    else if (isInputLarge())
        textRead({});
    else
        m_reader->start();
}

// Notes which version the text belongs to, then submits it. This relies on inputEdited stopping
// the reader at each edit, so that a finished reading is of the current version. For large input
// it is called with an empty text, which frees the old copy; submit() takes the text from the
// large view.
void SummaryWindow::textRead(const QString &text)
{
    m_text = text;
    m_readVersion = m_textVersion;
    submit();
}

void SummaryWindow::submit()
{
    const auto maxRoutes = static_cast<std::uint32_t>(m_maxRoutes->value());
    // The number returned marks the run as in progress until showResults, inputEdited or cancel()
    // sets it back to 0.
    m_request = isInputLarge() ? m_worker->submit(m_large->text(), m_readVersion, maxRoutes)
                               : m_worker->submit(m_text, m_readVersion, maxRoutes);
}

// Stops the delay, the reading and the computing, and empties the panes so that no results stand
// beside a text they do not belong to. The indexer is left running on purpose: the text pasted or
// opened still appears, and showLarge sees the restart button and does not compute.
void SummaryWindow::cancel()
{
    if (!isComputing())
        return;
    m_delay->stop();
    m_reader->stop();
    m_worker->cancel();
    // Cleared after the worker is told to stop, so that an answer already on its way is ignored.
    m_request = 0;
    clearResults();
    m_progress->hide();
    m_cancel->setEnabled(false);
    m_restart->show();
    m_status->setText(QStringLiteral("已取消，结果已清空。修改输入或按“重新计算”再算。"));
}

void SummaryWindow::showProgress(quint64 request, int perMille)
{
    // Reports of a replaced run can still arrive; they would make the bar jump backwards.
    if (request == m_request)
        m_progress->setValue(perMille);
}

// Takes the worker's answer and refreshes every part of the window from it. m_results is replaced
// first, because showAcl, showBinary and the row handlers read it.
void SummaryWindow::showResults(quint64 request, std::shared_ptr<const SummaryResults> results)
{
    if (request != m_request)
        return;
    m_request = 0;
    m_results = std::move(results);
    const SummaryResults &r = *m_results;
    const SummaryResults::OfText &text = *r.text;

    const auto &wrong = text.entries.wrong;
    // The table reads the entries in place, so m_results goes along as owner and keeps them alive
    // while the pane shows them, even after the window has moved on to newer results.
    m_errors->setTable(std::make_unique<summary::WrongEntryTable>(wrong), m_results);
    QString wrongNote;
    // The pane lists at most WrappedRows lines: 1,500 wrong entries give the longer note saying
    // that the first 1,000 are listed, 12 give the short one, and none leaves the note empty.
    if (wrong.size() > ResultPane::WrappedRows)
        wrongNote = QStringLiteral("%1 条有误，未计入汇总；这里列出前 %2 条，“复制”给出全部。")
                        .arg(number(wrong.size()), number(ResultPane::WrappedRows));
    else if (!wrong.empty())
        wrongNote = QStringLiteral("%1 条有误，未计入汇总。").arg(number(wrong.size()));
    m_errors->setNote(wrongNote);

    for (const auto &[pane, blocks] : m_blockPanes)
        pane->setTable(
            std::make_unique<table::ColumnTable>(std::make_unique<summary::PrefixTable>(blocks(r)),
                                                 summary::PrefixTable::PrefixColumn),
            m_results);
    const Blocks exact = merged(r);
    // The merged blocks decide which families the notes speak of.
    const summary::PerFamily<bool> present{!exact.v4().empty(), !exact.v6().empty()};
    const summary::RangeList &entries = text.entries.entries.ranges();
    const summary::PerFamily<std::size_t> inputs{entries.v4.size(), entries.v6.size()};
    m_exact->setNote(perFamily(present, [&](Family family) {
        return QStringLiteral("%1 条有效输入合并为 %2 条，共 %3 个地址。")
            .arg(number(inputs[family]), number(exact.only(family).size()),
                 number(text.inputAddresses[family]));
    }));
    m_singleAbsorbed->setNote(absorbedNote(text.single));
    m_bestAbsorbed->setNote(absorbedNote(r.best));
    // K comes from the results and not from the spin box, which may have been turned since. With
    // both families present the note adds that K holds for each of them separately.
    m_best->setNote(present.v4 || present.v6
                        ? QStringLiteral("K = %1%2：")
                                  .arg(r.maxRoutes)
                                  .arg(present.v4 && present.v6 ? QStringLiteral("（每个地址族）")
                                                                : QString()) +
                              perFamily(present,
                                        [&r](Family family) {
                                            return QStringLiteral("%1 条。").arg(
                                                r.best[family].routes.size());
                                        })
                        : QString());
    showAcl();
    showBinary();

    m_progress->hide();
    m_cancel->setEnabled(false);
    // With 5 valid and 2 wrong entries the status counts 7 inputs, 5 valid and 2 wrong. When
    // nothing is wrong, one argument fills both places of %1, as the two numbers are equal.
    const std::size_t valid = text.entries.entries.size();
    QString status;
    if (valid == 0 && wrong.empty())
        status = QStringLiteral("输入网络后即显示汇总结果。");
    else if (wrong.empty())
        status = QStringLiteral("%1 条输入：%1 条有效。").arg(number(valid));
    else
        status = QStringLiteral("%1 条输入：%2 条有效，%3 条有误。")
                     .arg(number(valid + wrong.size()), number(valid), number(wrong.size()));
    m_status->setText(status + QString::fromStdString(summary::noticeSummary(text.entries)));
    // Sent last, so a listener finds panes, notes and status already up to date.
    emit resultsShown();
}

// Runs for new results and for a change of the ACL form. The latter rebuilds the table from the
// results at hand, with no new computation; after a cancel there are none, and the pane stays
// empty.
void SummaryWindow::showAcl()
{
    if (!m_results) {
        m_acl->clear();
        return;
    }
    const auto form = static_cast<summary::AclForm>(m_aclForm->currentData().toInt());
    // IPv4 first, as the exact merge orders them.
    m_acl->setTable(
        std::make_unique<summary::AclTable>(summary::PrefixTable(merged(*m_results)), form),
        m_results);
}

// Shows the IPv4 inputs bit by bit above their single summary. It reads m_results without a check,
// so it may be called only while results are set, as showResults does.
void SummaryWindow::showBinary()
{
    const SummaryResults::OfText &text = *m_results->text;
    if (text.single.v4.routes.empty()) {
        m_binary->showNothing(
            text.single.v6.routes.empty()
                ? QStringLiteral("输入网络后，这里以二进制显示它们，并标出汇总共有的前缀。")
                : QStringLiteral("这里只以二进制显示 IPv4 网络。"));
        return;
    }
    // A range that is no single block shows its first and its last address: the summary
    // must hold both.
    std::vector<BinaryView::Row> rows;
    // Counts entries, not rows, because a range may take two rows. The difference from v4Entries
    // further down is then the number of entries left out.
    std::size_t shown = 0;
    for (const summary::Entry &entry : text.entries.entries) {
        // Tested before an entry is added and not between its rows, so the first and last address
        // of a range stay together.
        if (rows.size() >= BinaryView::MaxRows)
            break;
        if (entry.range.first.family != Family::V4)
            continue;
        ++shown;
        const std::uint32_t first = entry.range.first.v4Value();
        const std::uint32_t last = entry.range.last.v4Value();
        const IpPrefix cover = summary::coveringPrefix(entry.range.first, entry.range.last);
        if (summary::rangeOf(cover) == entry.range) {
            rows.push_back({blockText(cover), first});
            continue;
        }
        const QString range = QString::fromStdString(dottedAddress(first)) + u'-' +
                              QString::fromStdString(dottedAddress(last));
        rows.push_back({range + QStringLiteral("（首）"), first});
        rows.push_back({range + QStringLiteral("（末）"), last});
    }
    const std::size_t v4Entries = text.entries.entries.ranges().v4.size();
    // The early return above guarantees that there is a first route here.
    const IpPrefix summary = text.single.v4.routes[0];
    m_binary->showRows(rows, static_cast<long long>(v4Entries - shown),
                       {QStringLiteral("汇总 ") + blockText(summary), summary.network().v4Value()},
                       summary.length());
}

void SummaryWindow::clearResults()
{
    // Without results, a late row activation or a change of the ACL form finds nothing to act on
    // instead of reading old blocks.
    m_results.reset();
    m_errors->clear();
    m_errors->setNote({});
    for (ResultPane *pane : {m_exact, m_acl, m_single, m_singleAbsorbed, m_best, m_bestAbsorbed}) {
        pane->clear();
        pane->setNote({});
    }
    m_binary->showNothing({});
}

// Carries a block from a result pane to the window that can show it.
void SummaryWindow::applyBlock(const IpPrefix &block)
{
    if (block.family() == Family::V6) {
        // The main window is IPv4: an IPv6 block opens in the IPv6 window.
        Ipv6Window::showFor(m_form)->showPrefix(block);
        return;
    }
    // The main window's prefix runs from 1 to 32.
    if (block.length() < m_form.prefixControl()->minimum()) {
        QApplication::beep();
        m_status->setText(QStringLiteral("主窗口的掩码位数最小为 /%1，不能显示 %2。")
                              .arg(m_form.prefixControl()->minimum())
                              .arg(blockText(block)));
        return;
    }
    m_form.setAddress(block.network().v4Value());
    m_form.prefixControl()->setValue(block.length());
}

// Selects the line of the input that a wrong entry came from. The row is checked against the
// present results, and the line against the present text.
void SummaryWindow::goToWrongEntry(int row)
{
    if (!m_results || row < 0 ||
        static_cast<std::size_t>(row) >= m_results->text->entries.wrong.size())
        return;
    const std::uint32_t line = m_results->text->entries.wrong[std::size_t(row)].line;
    if (isInputLarge()) {
        m_large->goToLine(static_cast<int>(line) - 1);
        m_large->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The text may have been shortened since these results were made; a line that no longer exists
    // gives an invalid block, and the click does nothing.
    const QTextBlock block = m_input->document()->findBlockByNumber(static_cast<int>(line) - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // Keeping the anchor at the start of the line selects it whole, which makes it stand out in
    // the editor.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    m_input->setTextCursor(cursor);
    m_input->setFocus(Qt::OtherFocusReason);
}

void SummaryWindow::chooseFile()
{
    const QString path = m_choosePath(this);
    if (!path.isEmpty())
        openFile(path);
}

// Loads a file as the input. False means that it was refused here and a message shown. True for a
// large file means only that its reading has begun: a failure there arrives later through the
// indexer's failed signal.
bool SummaryWindow::openFile(const QString &path)
{
    QFile file(path);
    QString why;
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
    } else if (file.size() > MaxFileBytes) {
        // Shifting by 20 turns the 268,435,456 bytes back into the 256 of the message. A file of
        // exactly that size is still accepted.
        why = QStringLiteral("文件超过 %1 MB").arg(MaxFileBytes >> 20);
    } else if (file.size() >= LargeTextView::LeastCharacters) {
        // Large by its size alone: read on the indexer's thread, as a paste is indexed there.
        indexLarge(LineIndexer::File{path});
        return true;
    }
    QByteArray bytes;
    // `why` doubles as the error flag: it is empty until a step fails, and a file that failed to
    // open or is too big is not read.
    if (why.isEmpty())
        bytes = LineIndexer::readText(file, why);
    if (!why.isEmpty()) {
        showReadError(path, why);
        return false;
    }
    // Line ends as the editor gives them: "\r\n" read the same, and a large file is shown
    // as it is.
    if (LargeTextView::isLarge(bytes))
        indexLarge(std::move(bytes));
    else
        showEditor(QString::fromUtf8(bytes));
    return true;
}

void SummaryWindow::showReadError(const QString &path, const QString &why)
{
    // open() returns at once, so the caller goes on while the message is up; the box therefore
    // lives on the heap and deletes itself when closed.
    auto *box = new QMessageBox(
        QMessageBox::Warning, QStringLiteral("路由汇总"),
        QStringLiteral("无法读取 %1：\n%2").arg(QDir::toNativeSeparators(path), why),
        QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("summaryMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
