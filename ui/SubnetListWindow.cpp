// SPDX-License-Identifier: MIT
#include "ui/SubnetListWindow.h"

#include "ui/SubnetTableModel.h"
#include "ui/Unit1.h"
#include "ui/shared/LargeTableView.h"
#include "ui/shared/OwnWindow.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Digits are grouped by the fixed Chinese locale whatever the system's own settings are, so 65536
// reads 65,536 on each machine.
QString number(std::uint64_t value)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(static_cast<qulonglong>(value));
}

QString dotted(std::uint32_t address)
{
    return QString::fromStdString(dottedAddress(address));
}

// The address's class as the heading names it: "A 类", "本地回测", "D/E 类" …
QString classStem(const SubnetList &list)
{
    const std::uint32_t first = list.address() >> 24;
    switch (list.networkBits()) {
    case 8:
        return QStringLiteral("A 类");
    case 16:
        // 127 is told apart only here, among the 16-bit networks; the same octet with 8 network
        // bits would be named as class A.
        return first == 127 ? QStringLiteral("本地回测") : QStringLiteral("B 类");
    default:
        // Also catches bit counts other than 8, 16 and 24, so headingText() has to deal with the
        // "no address" case before it asks for a name.
        return first >= 224 ? QStringLiteral("D/E 类") : QStringLiteral("C 类");
    }
}

// What the classful network is called in the heading; D and E are no networks but blocks.
QString networkKind(const SubnetList &list)
{
    const bool block = list.networkBits() == 24 && list.address() >> 24 >= 224;
    return classStem(list) + (block ? QStringLiteral("地址块") : QStringLiteral("网络"));
}

// The default for m_choosePath. Blocks until the dialog closes and returns an empty string on
// cancel, which exportCsv() takes as "do nothing".
QString askPath(QWidget *parent, const QString &proposed)
{
    QFileDialog dialog(parent, QStringLiteral("导出 CSV"), proposed,
                       QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

// The form is the parent, so it deletes this window and showFor() can find it among its children;
// Qt::Window still makes it a window of its own. No rows are loaded here: the model is filled by
// follow(), first run from showEvent().
SubnetListWindow::SubnetListWindow(TForm1 &form)
    : QWidget(&form, Qt::Window), m_form(form), m_model(new SubnetTableModel(this)),
      m_heading(new QLabel(this)), m_view(new LargeTableView(this)),
      m_hint(new QLabel(QStringLiteral("双击或按 Enter：设为主窗口的地址　　Ctrl+C：复制选中的行"),
                        this)),
      m_exportButton(new QPushButton(QStringLiteral("导出 CSV…"), this)), m_choosePath(askPath)
{
    setObjectName(QStringLiteral("SubnetListWindow"));
    setWindowTitle(QStringLiteral("子网列表"));

    setAccessibleName(QStringLiteral("子网列表"));
    setFont(TForm1::windowFont()); // windows do not inherit their parent's font

    m_heading->setObjectName(QStringLiteral("heading"));
    // Three short lines of plain text in a fixed height: the label is laid out again at every
    // change of the main window, and a wrapped or selectable label (a text document) measured
    // its text several times over, more than all the rows cost.
    m_heading->setWordWrap(false);
    m_heading->setTextFormat(Qt::PlainText);
    // Ignored horizontally, so a long heading is cut off instead of asking for a wider window.
    m_heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Room for the three lines headingText() can return, plus 2 pixels. The font has to be set on
    // the window before this, because the height is measured from it once.
    m_heading->setFixedHeight(3 * m_heading->fontMetrics().lineSpacing() + 2);

    m_view->setObjectName(QStringLiteral("subnets"));
    m_view->setAccessibleName(QStringLiteral("全部子网"));
    m_view->setAccessibleDescription(
        QStringLiteral("双击或按 Enter 把该行的子网地址设为主窗口的地址；Ctrl+C 复制选中的行"));
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection); // copied as one block
    m_view->setAlternatingRowColors(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    // Wide enough for the longest text of each column.
    const QFontMetrics metrics(m_view->horizontalHeader()->font());
    // Entry n belongs to column n. The loop below indexes this array up to subnet_columns::Count,
    // so a new or moved column needs its entry here too.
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

    m_hint->setForegroundRole(QPalette::PlaceholderText);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_hint, 1);
    buttons->addWidget(m_exportButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    // The heading's height changes with its text; the window's smallest size must not follow
    // it at every change of the main window.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // With the layout's constraint off, this is the only lower limit set on the window's size.
    setMinimumSize(360, 240);
    resize(sizeHint());

    // Beside the main window where the screen has room, placed before the native window
    // exists so that the window manager is told the position rather than choosing its own.
    placeBeside(*this, m_form);

    connect(&form, &TForm1::refreshed, this, &SubnetListWindow::follow);
    connect(m_view, &LargeTableView::activated, this,
            [this](const QModelIndex &index) { applyRow(index.row()); });
    connect(m_view, &LargeTableView::copyRequested, this, &SubnetListWindow::copySelection);
    // A scroll area reports this position in viewport coordinates; mapping it from the view itself
    // would shift the menu by the size of the headers.
    connect(m_view, &LargeTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { showMenu(m_view->viewport()->mapToGlobal(pos)); });
    connect(m_exportButton, &QPushButton::clicked, this, &SubnetListWindow::exportCsv);
}

SubnetListWindow *SubnetListWindow::showFor(TForm1 &form)
{
    // The empty name matches a child of any name, so one window per form is reused. Closing only
    // hides it, which keeps its last export folder and its selection for the next time.
    auto *window = form.findChild<SubnetListWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new SubnetListWindow(form);
    if (window->isVisible())
        window->raise();
    window->show();
    window->activateWindow();
    return window;
}

void SubnetListWindow::showEvent(QShowEvent *event)
{
    // The window already counts as visible during this event, so follow() does not return early
    // and makes up for the changes missed while hidden.
    QWidget::showEvent(event);
    follow();
    // follow() leaves the current row alone when nothing changed, so the scrolling is done here in
    // either case.
    m_view->scrollTo(m_view->currentIndex());
}

void SubnetListWindow::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget, unlike QDialog, does not close on Escape by itself. Escape with a modifier
    // goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Pulls the whole state from the form at each refresh instead of receiving it with the signal, so
// calling it again without a change is harmless to the selection.
void SubnetListWindow::follow()
{
    // A closed list catches up when it is shown again.
    if (!isVisible())
        return;
    const SubnetCalculator &calc = m_form.calculator();
    const std::optional<NetworkClass> kind = calc.networkClass();
    // An address without a class is passed on as 0 network bits.
    const SubnetList list(calc.address(), m_form.prefixLength(), kind ? networkBitsOf(*kind) : 0);
    // Must be asked before setList(); afterwards the model would be compared with the list it has
    // just been given.
    const bool sameRows = m_model->hasSameRows(list);
    m_model->setList(list);
    m_heading->setText(headingText());
    m_heading->setToolTip(m_heading->text()); // the whole text where the window is narrow
    // A refresh during a running export must not enable the button again; exportDone() does that.
    m_exportButton->setEnabled(list.rowCount() > 0 && !m_export);
    const std::uint32_t holding = list.addressRow();
    // The same rows and the same holding subnet keep what the user selected and scrolled to.
    // The subnet is the cell a screen reader reads out for the row.
    if (list.rowCount() > 0 && (!sameRows || holding != m_followedRow || m_view->currentRow() < 0))
        m_view->setCurrentIndex(m_model->index(static_cast<int>(holding), subnet_columns::Subnet));
    m_followedRow = holding;
}

// Each branch returns at most three lines, since the label's height is fixed to that; a fourth
// would be cut off.
QString SubnetListWindow::headingText() const
{
    const SubnetList &list = m_model->list();
    // More than 24 bits marks the state without an address. It is tested first because classStem()
    // would name it like a 24-bit network.
    if (list.networkBits() > 24)
        return QStringLiteral("还没有地址。");
    // For instance /12 on a class B address with 16 network bits. The single argument for %3 fills
    // both of its places in the text.
    if (list.rowCount() == 0)
        return QStringLiteral(
                   "掩码位数 /%1 短于 %2的网络部分（%3 位），没有可以划分的子网"
                   "（主窗口的子网位显示“无效”）。把掩码位数调到 %3 或更大即可列出子网。")
            .arg(list.prefix())
            .arg(classStem(list) + QStringLiteral("地址"))
            .arg(list.networkBits());
    QString text =
        QStringLiteral("%1 %2/%3 按 /%4 划分为 %5 个子网，每个子网 %6 个地址（可用主机 %7 个）。")
            .arg(networkKind(list), dotted(list.parentNetwork()))
            .arg(list.networkBits())
            .arg(list.prefix())
            .arg(number(list.rowCount()), number(list.addressesPerSubnet()),
                 number(list.hostsPerSubnet()));
    // With no subnet bits there is a single row, and the "minus 2" of the other branch would fall
    // below zero. One subnet bit gives 2 rows and a classic count of 0.
    if (list.subnetBits() == 0)
        text += QStringLiteral("\n子网位为 0：这一行就是有类网络本身，没有划分子网。");
    else
        text += QStringLiteral("\n灰色的首末两行不计入经典规则的最大子网数（%1）；"
                               "RFC 1878、RFC 3021 起照常使用。")
                    .arg(number(list.rowCount() - 2));
    const SubnetRow holding = list.row(list.addressRow());
    text += QStringLiteral("\n当前地址 %1 在第 %2 行：%3/%4。")
                .arg(dotted(list.address()), number(holding.index), dotted(holding.network))
                .arg(list.prefix());
    return text;
}

// Builds the rows from the list itself, going through the selected spans with both ends included,
// under one header line. Returns an empty string without a selection.
QString SubnetListWindow::selectionText() const
{
    const SubnetList &list = m_model->list();
    const QList<LargeTableView::RowSpan> spans = m_view->selectedRowSpans();
    if (spans.isEmpty())
        return {};
    std::string text;
    appendTsvHeader(text);
    for (const LargeTableView::RowSpan &span : spans)
        for (int row = span.first; row <= span.last; ++row)
            appendTsvRecord(text, list.row(static_cast<std::uint32_t>(row)), list.prefix());
    return QString::fromStdString(text);
}

void SubnetListWindow::copySelection()
{
    const int rows = m_view->selectedRowCount();
    if (rows == 0)
        return;
    // Checked before any text is built, because selecting all can mean millions of rows: a class A
    // network with /30 has 2^22 = 4194304. Exactly MaxCopyRows rows are still copied; above that
    // the clipboard keeps its content.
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
    // The context menu passes the view's current row, which is negative when there is none.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Read out before setAddress(), since the refresh that follows replaces the model's list.
    const std::uint32_t network = m_model->list().row(static_cast<std::uint32_t>(row)).network;
    // The window refreshes once for the four octets, and the list follows it then.
    m_form.setAddress(network);
}

void SubnetListWindow::showMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    const bool rows = m_view->currentRow() >= 0;
    QAction *apply = menu.addAction(QStringLiteral("设为主窗口的地址"), this,
                                    [this] { applyRow(m_view->currentRow()); });
    // The shortcuts show the keys beside the entries. These actions live only as long as the menu,
    // so at other times the keys are handled by the view and its signals.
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
    // Takes over the button's state, so the entry is also disabled while an export runs.
    menu.addAction(QStringLiteral("导出 CSV…"), this, &SubnetListWindow::exportCsv)
        ->setEnabled(m_exportButton->isEnabled());
    menu.exec(globalPos);
}

QString SubnetListWindow::proposedFileName() const
{
    const SubnetList &list = m_model->list();
    return QStringLiteral("%1_%2.csv").arg(dotted(list.parentNetwork())).arg(list.prefix());
}

void SubnetListWindow::exportCsv()
{
    if (m_export || m_model->rowCount() == 0)
        return;
    QString folder = m_lastFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The remembered folder may be gone by now. The test for an empty string is needed as well,
    // because an empty QDir means the current directory, which would pass as existing.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = m_choosePath(this, QDir(folder).filePath(proposedFileName()));
    if (path.isEmpty())
        return;
    // Remembered as soon as a path is chosen, whether or not the export then succeeds.
    m_lastFolder = QFileInfo(path).absolutePath();
    exportTo(path);
}

void SubnetListWindow::exportTo(const QString &path)
{
    // Tested again although exportCsv() did so, because events are processed while the file dialog
    // is open and the list may have changed.
    if (m_export || m_model->rowCount() == 0)
        return;
    // A non-null m_export marks a running export; follow() and both export methods go by it until
    // exportDone() clears it.
    m_export = new CsvExport(m_model->list(), path, this);
    m_exportButton->setEnabled(false);

    // Shown only when the export takes longer than m_progressDelay.
    m_progress = new QProgressDialog(
        QStringLiteral("正在把 %1 个子网导出到\n%2")
            .arg(number(m_model->list().rowCount()), QDir::toNativeSeparators(path)),
        QStringLiteral("取消"), 0, m_model->rowCount(), this);
    m_progress->setWindowTitle(QStringLiteral("导出 CSV"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(m_progressDelay);
    // Without these two settings the dialog would reset and hide itself on reaching the last row,
    // before the export reports that it has finished; exportDone() takes it down instead.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setValue(0);
    // Cancelling only passes the request on. The clean-up still waits for the finished signal.
    connect(m_progress, &QProgressDialog::canceled, m_export, &CsvExport::cancel);
    // The dialog is modal, so setValue() processes pending events, and other slots can run inside
    // this call.
    connect(m_export, &CsvExport::progress, this, [this](quint32 rows) {
        if (m_progress)
            m_progress->setValue(static_cast<int>(rows));
    });
    connect(m_export, &CsvExport::finished, this, &SubnetListWindow::exportDone);
    // Started last, with the signals connected, so that no report is missed.
    m_export->start();
}

// The common end of completed, cancelled and failed exports. Only a failure shows a message.
void SubnetListWindow::exportDone(CsvExport::Result result)
{
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    // Fetched before the export is given up, as the message is shown after m_export has been
    // cleared.
    const QString error = m_export ? m_export->errorText() : QString();
    // Deleted later rather than at once, since this slot runs from a signal of that very object.
    if (m_export)
        m_export->deleteLater();
    m_export = nullptr;
    // Goes by the rows of the moment: the list may have followed the main window to an empty one
    // during the export.
    m_exportButton->setEnabled(m_model->rowCount() > 0);
    if (result == CsvExport::Result::Failed)
        showError(error);
    // Emitted last, when m_export is clear and the button is up to date, so a receiver can start
    // the next export.
    emit exportFinished(result);
}

void SubnetListWindow::showError(const QString &text)
{
    openWarning(*this, QStringLiteral("子网列表"), text, QStringLiteral("listMessage"));
}
