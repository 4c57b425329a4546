// SPDX-License-Identifier: MIT
#include "ui/list/SubnetListWindow.h"

#include "core/address/DottedAddress.h"
#include "core/address/IpAddress.h"
#include "core/list/SubnetCells.h"
#include "core/list/SubnetTable.h"
#include "core/table/TableWriter.h"
#include "ui/main/Unit1.h"
#include "ui/shared/LargeTableView.h"
#include "ui/shared/Manual.h"
#include "ui/shared/OwnWindow.h"
#include "ui/shared/ReadableText.h"
#include "ui/shared/TableModel.h"
#include "ui/shared/WindowMenu.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

namespace {

QString number(std::uint64_t value)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(static_cast<qulonglong>(value));
}

QString dotted(std::uint32_t address)
{
    return QString::fromStdString(dottedAddress(address));
}

// The address's class as the heading names it: "A 类", "本地回测", "D/E 类" …
QString classStem(NetworkClass kind)
{
    switch (kind) {
    case NetworkClass::A:
        return QStringLiteral("A 类");
    case NetworkClass::Loopback:
        return QStringLiteral("本地回测");
    case NetworkClass::B:
        return QStringLiteral("B 类");
    case NetworkClass::C:
        return QStringLiteral("C 类");
    case NetworkClass::DE:
        break;
    }
    return QStringLiteral("D/E 类");
}

// What the classful network is called in the heading; D and E are no networks but blocks.
QString networkKind(NetworkClass kind)
{
    return classStem(kind) +
           (kind == NetworkClass::DE ? QStringLiteral("地址块") : QStringLiteral("网络"));
}

} // namespace

SubnetListWindow::SubnetListWindow(TForm1 &form)
    : QWidget(&form, Qt::Window), m_form(form), m_model(new TableModel(this)),
      m_parentInput(new QSpinBox(this)), m_heading(new QLabel(this)),
      m_view(new LargeTableView(this)), m_exportStatus(new QLabel(this)),
      m_exportButton(new QPushButton(QStringLiteral("导出 CSV…"), this)),
      m_export(new TableExport(*this, QStringLiteral("子网列表"), QStringLiteral("listMessage")))
{
    setObjectName(QStringLiteral("SubnetListWindow"));
    setWindowTitle(QStringLiteral("子网列表"));

    setAccessibleName(QStringLiteral("子网列表"));
    setFont(TForm1::windowFont()); // windows do not inherit their parent's font

    m_heading->setObjectName(QStringLiteral("heading"));
    // Plain lines that the window breaks itself (setHeading) in a fixed height: the label is
    // laid out again at every change of the main window, and a wrapped or selectable label
    // (a text document) measured its text several times over, more than all the rows cost.
    m_heading->setWordWrap(false);
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    m_view->setObjectName(QStringLiteral("subnets"));
    m_view->setAccessibleName(QStringLiteral("全部子网"));
    m_view->setAccessibleDescription(
        QStringLiteral("双击或按 Enter 把该行的子网地址设为主窗口的地址；Ctrl+C 复制选中的行"));
    m_model->setTable(std::make_unique<SubnetTable>(m_list));
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection); // copied as one block
    m_view->setAlternatingRowColors(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    // Wide enough for the longest text of each column.
    const QFontMetrics metrics(m_view->horizontalHeader()->font());
    const QString widest[] = {
        QStringLiteral("16777215"),        QStringLiteral("255.255.255.255/32"),
        QStringLiteral("255.255.255.255"), QStringLiteral("255.255.255.255"),
        QStringLiteral("255.255.255.255"), QStringLiteral("16777214")};
    for (int column = 0; column < subnet_columns::Count; ++column) {
        const QString name = m_model->headerData(column, Qt::Horizontal).toString();
        const int text =
            std::max(metrics.horizontalAdvance(widest[column]), metrics.horizontalAdvance(name));
        m_view->setColumnWidth(column, text + 16);
    }

    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setAccessibleName(QStringLiteral("导出 CSV"));
    m_exportButton->setToolTip(
        QStringLiteral("把全部子网保存为 CSV 文件（UTF-8），可用电子表格打开"));
    m_exportButton->setAutoDefault(false);

    // Shown only after an export, so that its wrapping costs nothing while the list follows.
    m_exportStatus->setObjectName(QStringLiteral("exportStatus"));
    m_exportStatus->setTextFormat(Qt::PlainText);
    m_exportStatus->setWordWrap(true);
    m_exportStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_exportStatus->hide();

    // The block that is split: the classful network, or the address's network at any
    // shorter prefix length.
    m_parentInput->setObjectName(QStringLiteral("parentPrefix"));
    m_parentInput->setAccessibleName(QStringLiteral("父网络"));
    m_parentInput->setRange(0, 32);
    m_parentInput->setSpecialValueText(QStringLiteral("有类网络"));
    m_parentInput->setPrefix(QStringLiteral("/"));
    m_parentInput->setToolTip(
        QStringLiteral("要划分的网络：有类网络，或当前地址在更短掩码位数下的网络"));
    auto *parentLabel = new QLabel(QStringLiteral("父网络(&P)："), this);
    parentLabel->setBuddy(m_parentInput);
    m_parentInput->setMinimumWidth(
        m_parentInput->fontMetrics().horizontalAdvance(m_parentInput->specialValueText()) + 44);
    auto *parentRow = new QHBoxLayout;
    parentRow->addWidget(parentLabel);
    parentRow->addWidget(m_parentInput);

    // Compact, so that on a 1280 x 1024 screen the list with 15 rows fits below the main
    // window: the heading, with the parent and the export beside it; the rows; what the last
    // export did. Enter and Ctrl+C are named in the context menu and to screen readers.
    auto *controls = new QVBoxLayout;
    controls->addLayout(parentRow);
    controls->addWidget(m_exportButton, 0, Qt::AlignRight);
    controls->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_heading, 1, Qt::AlignTop);
    top->addLayout(controls);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_exportStatus);
    // The heading's height changes with its text; the window's smallest size must not follow
    // it at every change of the main window.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(360, 240);
    // Every column, a heading of five lines beside the controls and 20 rows. Where that has no
    // room, at least 15 rows in a window 1.6 times as wide, where the heading takes 3 lines.
    const int line = m_heading->fontMetrics().lineSpacing();
    m_heading->setFixedHeight(5 * line + 2);
    const QSize defaultSize = sizeHint();
    const QSize leastSize =
        QSize(defaultSize.width() * 8 / 5,
              defaultSize.height() - 5 * m_view->rowHeight() -
                  std::max(0, 5 * line - std::max(3 * line, controls->sizeHint().height())));

    resize(defaultSize);
    placeBeside(*this, form, leastSize);

    m_manual = new QAction(QStringLiteral("使用说明"), this);
    m_manual->setShortcut(QKeySequence(Qt::Key_F1));
    connect(m_manual, &QAction::triggered, this,
            [this] { openManual(*this, QStringLiteral("list")); });
    addAction(m_manual);

    connect(&form, &TForm1::refreshed, this, &SubnetListWindow::follow);
    connect(m_parentInput, &QSpinBox::valueChanged, this, &SubnetListWindow::follow);
    connect(m_view, &LargeTableView::activated, this,
            [this](const QModelIndex &index) { applyRow(index.row()); });
    connect(m_view, &LargeTableView::copyRequested, this, &SubnetListWindow::copySelection);
    connect(m_view, &LargeTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { showMenu(m_view->viewport()->mapToGlobal(pos)); });
    connect(m_exportButton, &QPushButton::clicked, this, &SubnetListWindow::exportCsv);
    connect(m_export, &TableExport::finished, this, &SubnetListWindow::exportDone);
}

SubnetListWindow *SubnetListWindow::showFor(TForm1 &form)
{
    return showOwnWindow<SubnetListWindow>(form);
}

void SubnetListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    follow();
    m_view->scrollTo(m_view->currentIndex());
}

void SubnetListWindow::follow()
{
    // A closed list catches up when it is shown again.
    if (!isVisible())
        return;
    const SubnetList list = chosenList();
    const bool sameRows = m_list.hasSameRows(list);
    if (!(list == m_list))
        m_model->setTable(std::make_unique<SubnetTable>(list), sameRows);
    m_list = list;
    if (!m_exportStatus->isHidden() && !(list == m_exportedList)) {
        m_exportStatus->hide();
        m_exportStatus->clear();
    }
    setHeading(headingText());
    m_exportButton->setEnabled(list.rowCount() > 0 && !runningExport());
    const std::uint32_t holding = list.addressRow();
    // The same rows and the same holding subnet keep what the user selected and scrolled to.
    // The subnet is the cell a screen reader reads out for the row.
    if (list.rowCount() > 0 && (!sameRows || holding != m_followedRow || m_view->currentRow() < 0))
        m_view->setCurrentIndex(m_model->index(static_cast<int>(holding), subnet_columns::Subnet));
    m_followedRow = holding;
}

void SubnetListWindow::setHeading(const QString &text)
{
    // Broken into lines only when the text or the width changed: the explanation stays the
    // same while the address moves through the list.
    const int width = m_heading->contentsRect().width();
    if (text == m_headingSource && width == m_headingWidth)
        return;
    m_headingSource = text;
    m_headingWidth = width;
    const QString lines = readable::lines(text, m_heading->fontMetrics(), width);
    m_heading->setText(lines);
    m_heading->setToolTip(text); // the whole text where the window is too narrow for it
    const int height =
        static_cast<int>(lines.count(u'\n') + 1) * m_heading->fontMetrics().lineSpacing() + 2;
    if (m_heading->height() != height || m_heading->minimumHeight() != height)
        m_heading->setFixedHeight(height);
}

void SubnetListWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_headingSource.isEmpty())
        setHeading(m_headingSource);
}

SubnetList SubnetListWindow::chosenList() const
{
    const SubnetCalculator &calc = m_form.calculator();
    const int prefix = m_form.prefixLength();
    const int parent = m_parentInput->value();
    if (parent == 0) {
        const std::optional<NetworkClass> kind = calc.networkClass();
        return SubnetList(calc.address(), prefix, kind ? networkBitsOf(*kind) : 0);
    }
    // A parent longer than the prefix, or so short that the rows would pass what a list
    // counts (2^31 at /1 and /32): no rows, said in the heading.
    if (parent > prefix || prefix - parent > MaxSubnetBits)
        return SubnetList(calc.address(), prefix, std::numeric_limits<int>::max());
    return SubnetList(calc.address(), prefix, ParentPrefix{parent});
}

QString SubnetListWindow::headingText() const
{
    const SubnetList &list = m_list;
    const int parent = m_parentInput->value();
    const std::optional<NetworkClass> kind = m_form.calculator().networkClass();
    if (parent == 0 && !kind)
        return QStringLiteral("还没有地址。");
    if (list.rowCount() == 0 && parent == 0)
        return QStringLiteral("掩码位数 /%1 短于 %2的网络部分（%3 位），没有可以划分的子网"
                              "（主窗口的子网位显示“无效”）。把掩码位数调到 %3 或更大，"
                              "或把父网络设为 /%1 或更短，即可列出子网。")
            .arg(list.prefix())
            .arg(classStem(*kind) + QStringLiteral("地址"))
            .arg(list.networkBits());
    if (list.rowCount() == 0 && parent > list.prefix())
        return QStringLiteral("父网络 /%1 长于掩码位数 /%2，没有可以划分的子网。"
                              "把父网络设为 /%2 或更短，或把掩码位数调到 %1 或更大，"
                              "即可列出子网。")
            .arg(parent)
            .arg(list.prefix());
    if (list.rowCount() == 0)
        return QStringLiteral("父网络 /%1 按 /%2 划分有 %3 个子网，超过了列表能列出的 %4 个。"
                              "把父网络设为 /%5 或更长即可列出子网。")
            .arg(parent)
            .arg(list.prefix())
            .arg(number(std::uint64_t{1} << (list.prefix() - parent)),
                 number(std::uint64_t{1} << MaxSubnetBits))
            .arg(list.prefix() - MaxSubnetBits);
    const QString parentName = parent == 0 ? networkKind(*kind) : QStringLiteral("父网络");
    QString text =
        QStringLiteral("%1 %2/%3 按 /%4 划分为 %5 个子网，每个子网 %6 个地址（可用主机 %7 个）。")
            .arg(parentName, dotted(list.parentNetwork()))
            .arg(list.parentPrefix())
            .arg(list.prefix())
            .arg(number(list.rowCount()), number(list.addressesPerSubnet()),
                 number(list.hostsPerSubnet()));
    if (list.subnetBits() == 0)
        text += parent == 0 ? QStringLiteral("\n子网位为 0：这一行就是有类网络本身，没有划分子网。")
                            : QStringLiteral("\n掩码位数与父网络相同：这一行就是父网络本身。");
    else if (parent == 0)
        text += QStringLiteral("\n灰色的首末两行不计入经典规则的最大子网数（%1）；"
                               "RFC 1878、RFC 3021 起照常使用。")
                    .arg(number(list.rowCount() - 2));
    else
        text += QStringLiteral("\n灰色的首末两行（全 0、全 1 子网）经典规则不用；"
                               "RFC 1878、RFC 3021 起照常使用。");
    const SubnetRow holding = list.row(list.addressRow());
    // 序号 as in its column, which counts from 0.
    text += QStringLiteral("\n当前地址 %1 在序号 %2 的子网 %3/%4 中。")
                .arg(dotted(list.address()), number(holding.index), dotted(holding.network))
                .arg(list.prefix());
    return text;
}

QString SubnetListWindow::selectionText() const
{
    const QList<LargeTableView::RowSpan> spans = m_view->selectedRowSpans();
    if (spans.isEmpty())
        return {};
    std::vector<table::RowSpan> rows;
    for (const LargeTableView::RowSpan &span : spans)
        rows.push_back({m_model->tableRow(span.first), m_model->tableRow(span.last)});
    SubnetTable list(m_list);
    return QString::fromStdString(table::tableText(list, table::Style::Tsv, rows));
}

void SubnetListWindow::copySelection()
{
    const int rows = m_view->selectedRowCount();
    if (rows == 0)
        return;
    if (rows > MaxCopyRows) {
        showError(
            QStringLiteral("选中了 %1 行，超过了复制的上限 %2 行（剪贴板放不下这么多文字）。\n"
                           "请用“导出 CSV…”保存全部子网。")
                .arg(number(static_cast<std::uint64_t>(rows)),
                     number(static_cast<std::uint64_t>(MaxCopyRows))));
        return;
    }
    QGuiApplication::clipboard()->setText(selectionText());
}

void SubnetListWindow::applyRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const IpPrefix subnet = m_list.subnet(static_cast<std::uint32_t>(row));
    // The window refreshes once for the four octets, and the list follows it then.
    m_form.setAddress(subnet.network().v4Value());
}

void SubnetListWindow::showMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    const bool rows = m_view->currentRow() >= 0;
    QAction *apply = menu.addAction(QStringLiteral("设为主窗口的地址"), this,
                                    [this] { applyRow(m_view->currentRow()); });
    apply->setShortcut(QKeySequence(Qt::Key_Return));
    apply->setEnabled(rows);
    menu.addSeparator();
    QAction *copy =
        menu.addAction(QStringLiteral("复制选中的行"), this, &SubnetListWindow::copySelection);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(rows);
    QAction *all = menu.addAction(QStringLiteral("全选"), m_view, &LargeTableView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(rows);
    menu.addSeparator();
    menu.addAction(QStringLiteral("导出 CSV…"), this, &SubnetListWindow::exportCsv)
        ->setEnabled(m_exportButton->isEnabled());
    menu.addSeparator();
    addWindowSubmenu(menu, m_form);
    menu.addAction(m_manual);
    menu.exec(globalPos);
}

QString SubnetListWindow::proposedFileName() const
{
    const SubnetList &list = m_list;
    return QStringLiteral("%1_%2.csv").arg(dotted(list.parentNetwork())).arg(list.prefix());
}

void SubnetListWindow::exportCsv()
{
    if (runningExport() || m_list.rowCount() == 0)
        return;
    const QString path = m_export->choosePath(proposedFileName());
    if (!path.isEmpty())
        exportTo(path);
}

void SubnetListWindow::exportTo(const QString &path)
{
    if (runningExport() || m_list.rowCount() == 0)
        return;
    m_exportedList = m_list;
    m_exportStatus->hide();
    m_exportStatus->clear();
    m_exportButton->setEnabled(false);
    m_export->exportTo(std::make_unique<SubnetTable>(m_list), path);
}

void SubnetListWindow::exportDone(CsvExport::Result result)
{
    if (result == CsvExport::Result::Written) {
        m_exportStatus->setText(m_export->doneText());
        // Until the list shows something else (follow() hides it).
        m_exportStatus->setVisible(m_exportedList == m_list);
    }
    m_exportButton->setEnabled(m_list.rowCount() > 0);
    emit exportFinished(result);
}

QString SubnetListWindow::exportStatusText() const
{
    return !m_exportStatus->isHidden() ? m_exportStatus->text() : QString();
}

void SubnetListWindow::showError(const QString &text)
{
    openWarning(*this, QStringLiteral("子网列表"), text, QStringLiteral("listMessage"));
}
