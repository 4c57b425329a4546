// SPDX-License-Identifier: MIT
#include "ui/plan/PlanWindow.h"

#include "core/address/AddressText.h"
#include "core/plan/PastedRows.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanCheckTable.h"
#include "core/plan/PlanTable.h"
#include "core/table/TableWriter.h"
#include "ui/main/Unit1.h"
#include "ui/plan/PlanInputModel.h"
#include "ui/shared/LargeTableView.h"
#include "ui/shared/Manual.h"
#include "ui/shared/OwnWindow.h"
#include "ui/shared/TableModel.h"
#include "ui/shared/WindowMenu.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QUndoStack>
#include <QWindow>

#include <array>

namespace {

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// The options in force, as the check shows them beside its verdicts.
QString optionsText(const PlanOptions &options)
{
    // Each option in force adds one piece, and the pieces are joined by "；": a gateway with 20 %
    // growth reads "每个子网加一个网关地址；预留增长 20%". With none in force the text says so, rather than
    // leaving the label blank.
    QStringList in;
    if (options.gateway)
        in << QStringLiteral("每个子网加一个网关地址");
    if (options.p2p31)
        in << QStringLiteral("两台主机的链路用 /31");
    if (options.growthPercent > 0)
        in << QStringLiteral("预留增长 %1%").arg(options.growthPercent);
    if (options.nibble)
        in << QStringLiteral("按 4 位边界 (nibble)");
    return in.isEmpty() ? QStringLiteral("无（每个请求按主机数计算）")
                        : in.join(QStringLiteral("；"));
}

// The rows' columns: a name, hosts or a network, and in check mode "202.119.110.128/26" whole.
constexpr std::array<int, PlanInputModel::ColumnCount> RowsColumnWidths = {110, 130, 150};

// Merge ids of the settings that change key by key.
constexpr int ParentTyping = 1;
// The ids differ so that typing in the parent field and stepping the growth stay apart in the
// history. The check boxes pass -1 instead, which is no merge id.
constexpr int GrowthSteps = 2;

// The rows of a view's selection, ascending.
std::vector<int> rowsSelected(const LargeTableView &view)
{
    // A span includes its last row: one from 2 to 4 gives 2, 3 and 4. The order of the result is
    // that of the spans, and the callers rely on it when they take front() and back() as the
    // lowest and highest row.
    std::vector<int> rows;
    for (const LargeTableView::RowSpan &span : view.selectedRowSpans())
        for (int row = span.first; row <= span.last; ++row)
            rows.push_back(row);
    return rows;
}

// Rows selected in a view, ascending; the current row when none is selected.
std::vector<int> selectedRows(const LargeTableView &view)
{
    // The fallback lets a button or key work on the row the cursor is in. The result is empty when
    // there is no current row either, so callers test for that before they use front() or back().
    std::vector<int> rows = rowsSelected(view);
    if (rows.empty() && view.currentRow() >= 0)
        rows.push_back(view.currentRow());
    return rows;
}

// Both tables of the window are made here, so that they behave alike under the keyboard. The view
// belongs to `parent`, which deletes it; the caller keeps a plain pointer.
LargeTableView *makeTable(QWidget *parent, const QString &name, const QString &accessibleName)
{
    auto *view = new LargeTableView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setRowNamesShown(true);
    view->setCellNavigation(true);
    view->setTabKeyNavigation(true);
    return view;
}

} // namespace

std::string PlanWindow::formNetwork(const TForm1 &form)
{
    const int prefix = form.prefixLength();
    const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
    return formatAddressText({form.calculator().address() & mask, prefix});
}

// Builds the widgets, the layout and the actions, then connects them, and only then fills in a
// first plan. Edits of rows and settings go into m_input; its edited() signal leads to
// recompute(), which works out the results from the whole plan again, and settingsChanged() brings
// the fields in line with the plan, as after an undo.
PlanWindow::PlanWindow(TForm1 &form)
    : QWidget(&form, Qt::Window), m_form(form), m_input(new PlanInputModel(this)),
      m_resultModel(new TableModel(this)), m_parent(new QLineEdit(this)),
      m_gateway(new QCheckBox(QStringLiteral("每个子网加一个网关地址"), this)),
      m_p2p31(new QCheckBox(QStringLiteral("两台主机的链路用 /31"), this)),
      m_growth(new QSpinBox(this)),
      m_nibble(new QCheckBox(QStringLiteral("按 4 位边界 (nibble)"), this)),
      m_rowsView(makeTable(this, QStringLiteral("rows"), QStringLiteral("规划的行"))),
      m_add(new QPushButton(QStringLiteral("添加"), this)),
      m_remove(new QPushButton(QStringLiteral("删除"), this)),
      m_up(new QPushButton(QStringLiteral("上移"), this)),
      m_down(new QPushButton(QStringLiteral("下移"), this)),
      m_checkMode(new QCheckBox(QStringLiteral("检查我的答案"), this)),
      m_showReference(new QCheckBox(QStringLiteral("显示参考答案"), this)),
      m_byAddress(new QCheckBox(QStringLiteral("按地址排序"), this)),
      m_optionsInForce(new QLabel(this)),
      m_resultsView(makeTable(this, QStringLiteral("results"), QStringLiteral("规划结果"))),
      m_summary(new QLabel(this)), m_status(new QLabel(this)),
      m_open(new QPushButton(QStringLiteral("打开…"), this)),
      m_save(new QPushButton(QStringLiteral("保存"), this)),
      m_export(new QPushButton(QStringLiteral("导出 CSV…"), this)), m_menuBar(new QMenuBar(this)),
      m_panes(new QSplitter(Qt::Vertical, this)), m_choosePath(askPath), m_askClose(askClose)
{
    setObjectName(QStringLiteral("PlanWindow"));
    setWindowTitle(QStringLiteral("子网规划"));
    setAccessibleName(QStringLiteral("子网规划"));
    setFont(TForm1::windowFont()); // windows do not inherit their parent's font

    m_parent->setObjectName(QStringLiteral("parent"));
    m_parent->setAccessibleName(QStringLiteral("父网络"));
    m_parent->setToolTip(QStringLiteral("要划分的网络，如 192.168.1.0/24 或 10.0.0.0 255.0.0.0"));
    m_gateway->setObjectName(QStringLiteral("gateway"));
    m_p2p31->setObjectName(QStringLiteral("p2p31"));
    m_growth->setObjectName(QStringLiteral("growth"));
    m_nibble->setObjectName(QStringLiteral("nibble"));
    m_growth->setAccessibleName(QStringLiteral("预留增长 %"));
    // The range is set before valueChanged is connected below, so setting up the box cannot count
    // as an edit of the plan.
    m_growth->setRange(0, MaxGrowthPercent);
    m_growth->setSuffix(QStringLiteral(" %"));
    m_checkMode->setObjectName(QStringLiteral("checkMode"));
    m_showReference->setObjectName(QStringLiteral("showReference"));
    m_byAddress->setObjectName(QStringLiteral("byAddress"));
    m_optionsInForce->setObjectName(QStringLiteral("optionsInForce"));
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setForegroundRole(QPalette::PlaceholderText);
    const std::tuple<QPushButton *, const char *, QString> buttons[] = {
        {m_add, "add", QStringLiteral("在当前行之后添加一行 (Insert)")},
        {m_remove, "remove", QStringLiteral("删除选中的行 (Delete)")},
        {m_up, "up", QStringLiteral("把选中的行上移一行 (Alt+Up)")},
        {m_down, "down", QStringLiteral("把选中的行下移一行 (Alt+Down)")},
        {m_open, "open", QStringLiteral("打开保存过的子网规划文件 (Ctrl+O)")},
        {m_save, "save", QStringLiteral("把子网规划保存到文件 (Ctrl+S)")},
        {m_export, "export", QStringLiteral("把规划结果导出为 CSV 文件，可用电子表格打开")}};
    // The object names are plain ASCII, as QLatin1String needs; the tips are already QStrings.
    for (const auto &[button, name, tip] : buttons) {
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        button->setToolTip(tip);
    }
    m_growth->setToolTip(QStringLiteral("每个请求的主机数先按这个百分比增加，为以后留出余量"));
    m_checkMode->setToolTip(
        QStringLiteral("在“我的子网”列填写自己的答案，逐行检查是否正确 (视图菜单)"));
    m_showReference->setToolTip(QStringLiteral("在检查结果旁显示本程序算出的参考答案"));
    m_byAddress->setToolTip(QStringLiteral("按子网地址从小到大排列结果，而不是按输入的顺序"));

    m_rowsView->setModel(m_input);
    // Typing on a cell starts editing at once, as in a spreadsheet, beside the double click and
    // the platform's edit key.
    m_rowsView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    for (int column = 0; column < PlanInputModel::ColumnCount; ++column)
        m_rowsView->setColumnWidth(column, RowsColumnWidths[static_cast<std::size_t>(column)]);
    m_resultsView->setModel(m_resultModel);

    auto *settings = new QHBoxLayout;
    auto *parentLabel = new QLabel(QStringLiteral("父网络："), this);
    parentLabel->setBuddy(m_parent);
    settings->addWidget(parentLabel);
    settings->addWidget(m_parent, 1);
    settings->addWidget(m_gateway);
    settings->addWidget(m_p2p31);
    auto *growthLabel = new QLabel(QStringLiteral("预留增长 %："), this);
    growthLabel->setBuddy(m_growth);
    settings->addWidget(growthLabel);
    settings->addWidget(m_growth);
    settings->addWidget(m_nibble);

    // The buttons under the rows rather than beside them: the rows stay narrow enough to sit
    // beside the results.
    auto *rowButtons = new QHBoxLayout;
    for (QPushButton *button : {m_add, m_remove, m_up, m_down})
        rowButtons->addWidget(button);
    rowButtons->addStretch(1);
    auto *rows = new QWidget(this);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->addWidget(m_rowsView, 1);
    rowsLayout->addLayout(rowButtons);

    auto *results = new QWidget(this);
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    auto *modes = new QHBoxLayout;
    modes->addWidget(m_checkMode);
    modes->addWidget(m_showReference);
    modes->addWidget(m_byAddress);
    modes->addWidget(m_optionsInForce, 1);
    resultsLayout->addLayout(modes);
    resultsLayout->addWidget(m_resultsView, 1);
    resultsLayout->addWidget(m_summary);

    m_panes->setObjectName(QStringLiteral("panes"));
    m_panes->addWidget(rows);
    m_panes->addWidget(results);
    m_panes->setStretchFactor(1, 2);
    m_panes->setSizes({180, 360}); // the results twice the rows, whatever the tables hint
    m_panes->setChildrenCollapsible(false);

    auto *files = new QHBoxLayout;
    files->addWidget(m_status, 1);
    files->addWidget(m_open);
    files->addWidget(m_save);
    files->addWidget(m_export);

    auto *layout = new QVBoxLayout(this);
    // Set as the layout's menu bar, it stays above the contents and outside their margins.
    layout->setMenuBar(m_menuBar);
    layout->addLayout(settings);
    layout->addWidget(m_panes, 1);
    layout->addLayout(files);
    setMinimumSize(480, 360);
    resize(defaultSize());

    buildActions();
    // Undo and redo of the fields' own are the plan's: one history for every edit.
    m_parent->installEventFilter(this);
    // The two fields are watched for their undo keys, the main window for its closing;
    // eventFilter() tells them apart by the object and the event type.
    m_growth->installEventFilter(this);
    form.installEventFilter(this);

    connect(m_input, &PlanInputModel::edited, this, &PlanWindow::recompute);
    connect(m_input, &PlanInputModel::settingsChanged, this, &PlanWindow::showSettings);
    // textEdited comes from the user's typing and not from setText(). toggled and valueChanged
    // below come from either, which is why showSettings() raises m_showingSettings while it sets
    // those controls.
    connect(m_parent, &QLineEdit::textEdited, this, &PlanWindow::settingsEdited);
    connect(m_gateway, &QCheckBox::toggled, this, &PlanWindow::settingsEdited);
    connect(m_p2p31, &QCheckBox::toggled, this, &PlanWindow::settingsEdited);
    connect(m_growth, &QSpinBox::valueChanged, this, &PlanWindow::settingsEdited);
    connect(m_nibble, &QCheckBox::toggled, this, &PlanWindow::settingsEdited);
    connect(m_checkMode, &QCheckBox::toggled, this, &PlanWindow::modeChanged);
    connect(m_showReference, &QCheckBox::toggled, this, &PlanWindow::modeChanged);
    // The order of the lines changes no control's visibility, so this goes straight to recompute()
    // while the two boxes above go through modeChanged().
    connect(m_byAddress, &QCheckBox::toggled, this, &PlanWindow::recompute);
    connect(m_add, &QPushButton::clicked, this, &PlanWindow::addRow);
    connect(m_remove, &QPushButton::clicked, this, &PlanWindow::removeRows);
    connect(m_up, &QPushButton::clicked, this, [this] { moveRows(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveRows(1); });
    connect(m_open, &QPushButton::clicked, this, &PlanWindow::openAsked);
    connect(m_save, &QPushButton::clicked, this, &PlanWindow::saveAsked);
    connect(m_export, &QPushButton::clicked, this, &PlanWindow::exportAsked);
    connect(m_resultsView, &LargeTableView::activated, this, &PlanWindow::applyResultRow);
    connect(m_resultsView, &LargeTableView::copyRequested, this, &PlanWindow::copySelection);
    // The stack decides whether the plan counts as modified, so the title follows its clean state
    // and not the single edits.
    QUndoStack *undo = m_input->undoStack();
    connect(undo, &QUndoStack::cleanChanged, this, &PlanWindow::showDocumentState);
    // A message such as "已保存到 …" tells of the plan as it was: an edit makes it stale.
    connect(undo, &QUndoStack::indexChanged, m_status, &QLabel::clear);

    // The first plan is the main window's network without rows. The two calls after it are made
    // directly because no check box has been toggled yet: modeChanged() hides what belongs to the
    // check and computes the first results.
    m_input->replace({formNetwork(form), {}, {}});
    showDocumentState();
    modeChanged();
    placeBeside(*this, form);
    arrangePanes();
}

void PlanWindow::fitResultColumns()
{
    // Each column as wide as its header and the texts it holds now, so that every column
    // shows whole (a reason too, in 说明) and no room goes to texts that are not there.
    const QFontMetrics header(m_resultsView->horizontalHeader()->font());
    const QFontMetrics cells(m_resultsView->font());
    // Measured on every edit: the first thousand lines stand for the rest of a very long plan.
    const int lines = std::min(m_resultModel->rowCount(), 1000);
    // Summed anew on each call, as arrangePanes() takes this total as the room the results need.
    m_resultsWidth = 0;
    for (int column = 0; column < m_resultModel->columnCount(); ++column) {
        // The header's text is the least width, so a column of empty cells still shows its name.
        // Header and cells are measured in their own fonts, which may differ.
        int width =
            header.horizontalAdvance(m_resultModel->headerData(column, Qt::Horizontal).toString());
        for (int line = 0; line < lines; ++line)
            width = std::max(width, cells.horizontalAdvance(
                                        m_resultModel->index(line, column).data().toString()));
        // The 12 pixels are room around the text and count in the total too: texts of 80, 100 and
        // 60 pixels give columns of 92, 112 and 72, together 276.
        m_resultsView->setColumnWidth(column, width + 12);
        m_resultsWidth += width + 12;
    }
    arrangePanes();
}

void PlanWindow::arrangePanes()
{
    // Side by side when the results keep every column beside the rows: the rows need their
    // columns (their buttons are under them), the results their columns as fitted; each
    // needs its row numbers, a scroll bar and a frame too.
    const int results =
        m_resultsWidth + m_resultsView->verticalScrollBar()->sizeHint().width() + 40;
    // Hidden columns take no room: without 我的子网 the rows need 110 + 130 = 240 pixels plus the
    // scroll bar and 50, with it 390 plus the same. The check therefore needs a wider window to
    // have its panes side by side.
    int rows = m_rowsView->verticalScrollBar()->sizeHint().width() + 50;
    for (int column = 0; column < PlanInputModel::ColumnCount; ++column)
        if (!m_rowsView->isColumnHidden(column))
            rows += RowsColumnWidths[static_cast<std::size_t>(column)];
    // An example with scroll bars of 16 pixels and a handle of 5: the rows need 240 + 16 + 50 =
    // 306, results of 500 need 500 + 16 + 40 = 556, so the panes go side by side from a width of
    // 306 + 556 + 5 + 24 = 891.
    const Qt::Orientation wanted =
        width() >= rows + results + m_panes->handleWidth() + 24 ? Qt::Horizontal : Qt::Vertical;
    // Wider results can outgrow their pane while the direction stays right, so the sizes are then
    // set again.
    const bool resultsCut = wanted == Qt::Horizontal && m_panes->sizes().value(1) < results;
    // In the other cases the sizes are left alone. This runs on each resize and each recompute,
    // and without the return it would undo the division the user has dragged.
    if (m_panes->orientation() == wanted && !resultsCut)
        return;
    m_panes->setOrientation(wanted);
    const int length = wanted == Qt::Horizontal ? m_panes->width() : m_panes->height();
    // Beside: the results as wide as their columns. Above: the rows a third, less where that
    // would leave fewer than nine result rows in sight.
    const int first =
        wanted == Qt::Horizontal
            ? std::max(rows, length - results)
            : std::max(std::min(length / 3, length - 9 * m_resultsView->rowHeight() - 100), 60);
    // The second size stays positive even when the first takes the whole length, as it can in a
    // very small window.
    m_panes->setSizes({first, std::max(length - first, 1)});
}

void PlanWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width decides between beside and above, so each change of size has to ask again.
    arrangePanes();
}

void PlanWindow::buildActions()
{
    // Each entry of the menu bar, with its keys; `on` limits the keys to that widget, where
    // the same keys mean something else elsewhere (Delete in a field).
    const auto add = [this](QMenu *menu, const QString &text, QKeySequence keys, auto slot,
                            QWidget *on = nullptr) {
        auto *action = new QAction(text, this);
        action->setShortcut(keys);
        // Qt judges the context from the widget an action is added to, not from its parent object.
        // The action is therefore added to `on`, or to the window, as well as to the menu.
        action->setShortcutContext(on ? Qt::WidgetWithChildrenShortcut : Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        (on ? on : static_cast<QWidget *>(this))->addAction(action);
        menu->addAction(action);
        return action;
    };
    QMenu *file = m_menuBar->addMenu(QStringLiteral("文件(&F)"));
    add(file, QStringLiteral("新建"), QKeySequence(Qt::CTRL | Qt::Key_N), &PlanWindow::newAsked);
    add(file, QStringLiteral("打开"), QKeySequence(Qt::CTRL | Qt::Key_O), &PlanWindow::openAsked);
    add(file, QStringLiteral("保存"), QKeySequence(Qt::CTRL | Qt::Key_S), &PlanWindow::saveAsked);
    add(file, QStringLiteral("另存为"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        &PlanWindow::saveAsAsked);
    file->addSeparator();
    add(file, QStringLiteral("导出 CSV…"), QKeySequence(), &PlanWindow::exportAsked);
    add(file, QStringLiteral("导出 PDF…"), QKeySequence(), &PlanWindow::exportPdfAsked);
    add(file, QStringLiteral("打印…"), QKeySequence(Qt::CTRL | Qt::Key_P), &PlanWindow::printAsked);
    file->addSeparator();
    add(file, QStringLiteral("关闭"), QKeySequence(Qt::CTRL | Qt::Key_W), &QWidget::close);

    QMenu *edit = m_menuBar->addMenu(QStringLiteral("编辑(&E)"));
    // The actions come from the stack, so they are enabled and disabled with it. They are set up
    // by hand because add() would make an action of its own and connect it to a slot.
    QUndoStack *undo = m_input->undoStack();
    QAction *undoAction = undo->createUndoAction(this, QStringLiteral("撤销"));
    undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction *redoAction = undo->createRedoAction(this, QStringLiteral("重做"));
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction *action : {undoAction, redoAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        edit->addAction(action);
    }
    edit->addSeparator();
    // Copying works in the whole window, and copySelection() picks the table by the focus.
    // Pasting, inserting and deleting below are bound to the rows' view, so the same keys keep
    // their usual meaning in the parent field.
    add(edit, QStringLiteral("复制"), QKeySequence::Copy, &PlanWindow::copySelection);
    add(edit, QStringLiteral("粘贴"), QKeySequence::Paste, &PlanWindow::pasteFromClipboard,
        m_rowsView);
    edit->addSeparator();
    add(edit, QStringLiteral("添加行"), QKeySequence(Qt::Key_Insert), &PlanWindow::addRow,
        m_rowsView);
    add(edit, QStringLiteral("删除行"), QKeySequence::Delete, &PlanWindow::removeRows, m_rowsView);
    add(edit, QStringLiteral("上移"), QKeySequence(Qt::ALT | Qt::Key_Up), [this] { moveRows(-1); });
    add(edit, QStringLiteral("下移"), QKeySequence(Qt::ALT | Qt::Key_Down),
        [this] { moveRows(1); });

    QMenu *view = m_menuBar->addMenu(QStringLiteral("视图(&V)"));
    // The menu's entry and the check box are one setting, whichever the user changes.
    for (QCheckBox *box : {m_checkMode, m_byAddress}) {
        auto *action = view->addAction(box->text());
        action->setCheckable(true);
        // The two connections do not chase each other, since setChecked() emits toggled only when
        // the state changes. Both sides start unchecked, so they agree from the beginning.
        connect(action, &QAction::toggled, box, &QCheckBox::setChecked);
        connect(box, &QCheckBox::toggled, action, &QAction::setChecked);
    }

    addWindowMenu(*m_menuBar, m_form);
    QMenu *help = m_menuBar->addMenu(QStringLiteral("帮助(&H)"));
    add(help, QStringLiteral("使用说明"), QKeySequence(Qt::Key_F1),
        [this] { openManual(*this, QStringLiteral("plan")); });
}

// The undo stack is cleared as the children go, after this class is gone; its signals must not
// reach the window then.
PlanWindow::~PlanWindow()
{
    disconnect(m_input->undoStack(), nullptr, this, nullptr);
}

PlanWindow *PlanWindow::showFor(TForm1 &form)
{
    return showOwnWindow<PlanWindow>(form, [&form](PlanWindow &window) {
        // All three conditions are needed: a plan with edits, a file or rows of its own must not
        // lose its parent network because the main window has moved on.
        if (!window.isModified() && window.m_path.isEmpty() && window.m_input->rowCount() == 0)
            window.m_input->replace({formNetwork(form), {}, {}}); // nothing planned yet: follow
        // Shown as far as Qt knows but without its native window (a window system that took
        // it away anyway): hidden first, so that showing it makes a new one.
        if (window.isVisible() && !(window.windowHandle() && window.windowHandle()->isVisible()))
            window.hide();
    });
}

bool PlanWindow::isModified() const
{
    // The stack compares its position with the one marked clean, so undoing back to that point
    // makes the plan unmodified again.
    return !m_input->undoStack()->isClean();
}

bool PlanWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Ignoring the event and returning true stops it here, and the main window stays open. With
    // false the closing goes on as usual. A planner that is not visible is not asked about.
    if (watched == &m_form && event->type() == QEvent::Close) {
        // The planner goes with the main window; a changed plan is asked about first.
        if (isVisible() && !confirmClose(AfterDiscard::Keep)) {
            event->ignore();
            return true;
        }
        return false;
    }
    // Qt offers a key to the focused widget in this event before it looks for shortcuts, and a
    // text field would accept Ctrl+Z for its own undo. Returning true keeps the event from the
    // field, and leaving it ignored lets the window's shortcut act.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeyCombination combination = key->keyCombination();
        if (combination == QKeyCombination(Qt::CTRL, Qt::Key_Z) ||
            combination == QKeyCombination(Qt::CTRL, Qt::Key_Y) ||
            combination == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)) {
            event->ignore(); // left to the window's undo and redo
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PlanWindow::showSettings()
{
    const PlanSettings &settings = m_input->settings();
    // setChecked() and setValue() emit their signals here too. Without the flag, settingsEdited()
    // would run after the first control was set, read the later ones while they still hold old
    // values, and write that mixture back into the plan as a new edit.
    m_showingSettings = true;
    const QString parent = QString::fromStdString(settings.parent);
    // setText() moves the cursor to the end, so it is skipped when the text is already right;
    // otherwise typing in the middle of the address could lose its place.
    if (m_parent->text() != parent)
        m_parent->setText(parent);
    m_gateway->setChecked(settings.options.gateway);
    m_p2p31->setChecked(settings.options.p2p31);
    m_growth->setValue(settings.options.growthPercent);
    m_nibble->setChecked(settings.options.nibble);
    m_showingSettings = false;
    showFamilyOptions();
}

void PlanWindow::showFamilyOptions()
{
    // The options of the other family stay in the plan but are greyed out, saying why.
    const bool v6 = parentFamily(m_input->settings().parent) == Family::V6;
    m_gateway->setEnabled(!v6);
    m_p2p31->setEnabled(!v6);
    m_nibble->setEnabled(v6);
    m_gateway->setToolTip(v6 ? QStringLiteral("只用于 IPv4：IPv6 子网不留网关和广播地址")
                             : QStringLiteral("每个子网多留一个地址给网关"));
    m_p2p31->setToolTip(
        v6 ? QStringLiteral("只用于 IPv4：IPv6 的链路可写 /127")
           : QStringLiteral("只有两台主机的请求用 /31（两个地址都可用，RFC 3021）"));
    m_nibble->setToolTip(
        v6 ? QStringLiteral("每个请求的前缀长度向下取到 4 的倍数，子网边界落在十六进制位上，"
                            "反向解析区域也整齐")
           : QStringLiteral("只用于 IPv6 父网络"));
}

void PlanWindow::settingsEdited()
{
    if (m_showingSettings)
        return;
    // Starts from the plan's settings and changes what differs, in one undo step with its own
    // label. One control changes at a time, so the first difference found is the one just made.
    // The text and the growth carry merge ids because they change key by key; a check box is a
    // step of its own.
    PlanSettings settings = m_input->settings();
    QString what;
    int merge = -1;
    const std::string parent = m_parent->text().toStdString();
    if (parent != settings.parent) {
        settings.parent = parent;
        what = QStringLiteral("修改父网络");
        merge = ParentTyping;
    } else if (m_growth->value() != settings.options.growthPercent) {
        settings.options.growthPercent = m_growth->value();
        what = QStringLiteral("修改预留增长");
        merge = GrowthSteps;
    } else {
        settings.options.gateway = m_gateway->isChecked();
        settings.options.p2p31 = m_p2p31->isChecked();
        settings.options.nibble = m_nibble->isChecked();
        what = QStringLiteral("修改选项");
    }
    m_input->setSettings(settings, what, merge);
}

void PlanWindow::addRow()
{
    // The new row goes after the last selected one: with rows 1 and 3 selected it becomes row 4.
    // With no selection and no current row it goes to the end.
    const std::vector<int> rows = selectedRows(*m_rowsView);
    const int at = rows.empty() ? m_input->rowCount() : rows.back() + 1;
    m_input->insertEntries(at, {PlanRow{}}, QStringLiteral("添加一行"));
    const QModelIndex index = m_input->index(at, PlanInputModel::Name);
    // The new row is made current and its name opened at once, so the user can go on typing.
    m_rowsView->setCurrentIndex(index);
    m_rowsView->edit(index);
}

void PlanWindow::removeRows()
{
    const std::vector<int> rows = selectedRows(*m_rowsView);
    if (rows.empty())
        return;
    m_input->removeEntries(rows);
    // The cursor goes to the row that has moved up into the first gap, or to the last row when
    // there is none. Of 5 rows, removing 3 and 4 leaves 3, and min(3, 2) = 2. Removing the whole
    // plan gives -1, and no row is made current.
    const int next = std::min(rows.front(), m_input->rowCount() - 1);
    if (next >= 0)
        m_rowsView->setCurrentIndex(m_input->index(next, 0));
}

void PlanWindow::moveRows(int delta)
{
    // A run without gaps has as many rows as its ends span: 2, 3, 4 gives 4 - 2 + 1 = 3 and may
    // move, while 2, 4 gives 3 for two rows and is left alone. At the top or bottom the run stays
    // where it is, and no undo step is made.
    const std::vector<int> rows = selectedRows(*m_rowsView);
    if (rows.empty() || rows.back() - rows.front() + 1 != static_cast<int>(rows.size()))
        return; // one run of rows moves together
    const int first = rows.front() + delta;
    const int last = rows.back() + delta;
    if (first < 0 || last >= m_input->rowCount())
        return;
    // Read before the move, so the cursor can go back to the same column; -1, for no current cell,
    // becomes column 0.
    const int column = std::max(m_rowsView->currentIndex().column(), 0);
    m_input->moveEntries(rows.front(), rows.back(), delta);
    // The selection is set to the rows' new places, so that pressing the key again moves the same
    // rows on.
    m_rowsView->selectionModel()->select(
        QItemSelection(m_input->index(first, 0), m_input->index(last, PlanInputModel::Answer)),
        QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the cursor without touching the selection just made.
    m_rowsView->selectionModel()->setCurrentIndex(m_input->index(first, column),
                                                  QItemSelectionModel::NoUpdate);
}

void PlanWindow::pasteRows(const QString &text)
{
    // Text that gives no rows ends here, before anything is put on the undo stack.
    std::vector<PlanRow> entries = readPastedRows(text.toStdString());
    if (entries.empty())
        return;
    const std::vector<int> rows = selectedRows(*m_rowsView);
    const int at = rows.empty() ? m_input->rowCount() : rows.back() + 1;
    // The count is taken before the entries are moved away, as both the undo label and the
    // selection need it.
    const int count = static_cast<int>(entries.size());
    m_input->insertEntries(at, std::move(entries), QStringLiteral("粘贴 %1 行").arg(count));
    // The pasted rows become the selection: three rows pasted after row 1 are rows 2 to 4. A
    // second paste then goes below them.
    m_rowsView->selectionModel()->select(
        QItemSelection(m_input->index(at, 0), m_input->index(at + count - 1, 2)),
        QItemSelectionModel::ClearAndSelect);
}

void PlanWindow::pasteFromClipboard()
{
    pasteRows(QGuiApplication::clipboard()->text());
}

void PlanWindow::showMessage(const QString &text, bool error)
{
    m_lastMessage = text;
    // The status label shows the first line alone, to keep its height; the whole text is in its
    // tooltip and, for an error, in the warning as well.
    m_status->setText(text.section(u'\n', 0, 0));
    m_status->setToolTip(text);
    if (!error)
        return;
    openWarning(*this, QStringLiteral("子网规划"), text, QStringLiteral("planMessage"));
}

void PlanWindow::applyResultRow(const QModelIndex &index)
{
    const auto line = static_cast<std::size_t>(index.row());
    std::optional<IpPrefix> block;
    // The type of the table shown tells the mode, so the block belongs to the line the user sees.
    // When neither type matches, the block stays empty and nothing is applied.
    if (const auto *allocation = dynamic_cast<const PlanResultTable *>(m_resultModel->table()))
        block = allocation->blockAt(line);
    else if (const auto *check = dynamic_cast<const PlanCheckTable *>(m_resultModel->table()))
        block = check->answerAt(line);
    // The family is tested before v4Value() is called, which has a meaning for an IPv4 block only.
    if (!block || block->family() != Family::V4 || block->length() < 1)
        return; // the main window is IPv4, its prefix runs from 1
    m_form.setAddress(block->network().v4Value());
    m_form.prefixControl()->setValue(block->length());
}

std::unique_ptr<table::Table> PlanWindow::writtenResults() const
{
    // What is copied or exported has no reason column: a plan's reasons go into its subnet column
    // instead. A check is copied as it is shown. The cast to a reference throws if the table is of
    // another kind, but recompute() sets one of these two, and the constructor has already run it.
    if (const auto *allocation = dynamic_cast<const PlanResultTable *>(m_resultModel->table()))
        return std::make_unique<PlanResultTable>(allocation->withReasonsInSubnet());
    return std::make_unique<PlanCheckTable>(
        dynamic_cast<const PlanCheckTable &>(*m_resultModel->table()));
}

void PlanWindow::recompute()
{
    // While the flag is set the results stay as they were, so whoever sets it has to call this
    // again afterwards.
    if (m_holdRecompute)
        return;
    const Plan &plan = m_input->plan();
    if (m_checkMode->isChecked()) {
        auto check = std::make_shared<const PlanCheck>(checkPlan(plan));
        // The summary is read before the next statement moves the check into its table; after that
        // `check` is empty.
        m_summary->setText(text(checkSummaryText(*check)));
        m_resultModel->setEditedTable(
            std::make_unique<PlanCheckTable>(plan, std::move(check), m_showReference->isChecked()));
        m_optionsInForce->setText(QStringLiteral("选项：") + optionsText(plan.options));
    } else {
        auto result = std::make_shared<const PlanResult>(allocatePlan(plan));
        // The order is worked out while `result` is still here. Without the box ticked it is an
        // empty vector, which leaves the rows as they were entered.
        std::vector<std::size_t> order =
            m_byAddress->isChecked() ? rowsByAddress(*result) : std::vector<std::size_t>();
        m_summary->setText(text(planSummaryText(*result)));
        m_resultModel->setEditedTable(std::make_unique<PlanResultTable>(
            plan, std::move(result), std::move(order), PlanResultTable::Reasons::InColumn));
    }
    // The widths depend on the texts, so they are measured once the new table is in the model.
    fitResultColumns();
}

void PlanWindow::modeChanged()
{
    const bool checking = m_checkMode->isChecked();
    m_showReference->setVisible(checking);
    m_optionsInForce->setVisible(checking);
    m_byAddress->setVisible(!checking);
    // The column is shown or hidden before recompute(), because that ends in arrangePanes(), which
    // counts the visible columns.
    m_rowsView->setColumnHidden(PlanInputModel::Answer, !checking);
    recompute();
}

QString PlanWindow::summaryText() const
{
    return m_summary->text();
}

QString PlanWindow::selectionText() const
{
    std::vector<table::RowSpan> spans;
    for (const LargeTableView::RowSpan &span : m_resultsView->selectedRowSpans())
        spans.push_back(
            {static_cast<std::uint64_t>(span.first), static_cast<std::uint64_t>(span.last)});
    // The selection's line numbers are used on this table unchanged, so it has to keep the lines
    // and the order of the one on screen.
    const std::unique_ptr<table::Table> written = writtenResults();
    // Nothing selected means the whole table. An empty table has no last row to ask for and gets
    // no span.
    if (spans.empty() && !written->isEmpty())
        spans.push_back({0, written->lastRow()});
    return text(table::tableText(*written, table::Style::Tsv, spans));
}

QString PlanWindow::rowsText() const
{
    // The third column is left out of the text when it is hidden in the view, in the header as in
    // the lines.
    const bool checking = m_checkMode->isChecked();
    // The request column as the results name it: hosts, or for an IPv6 parent 请求.
    const QString asked = parentFamily(m_input->plan().parent) == Family::V6
                              ? QStringLiteral("请求")
                              : QStringLiteral("主机数");
    QString out = QStringLiteral("名称\t") + asked +
                  (checking ? QStringLiteral("\t我的子网\n") : QStringLiteral("\n"));
    // Without a selection this is the current row, and without one of those just the header.
    for (const int row : selectedRows(*m_rowsView)) {
        QStringList cells;
        // A tab inside a cell becomes a blank, as it would otherwise start another column where
        // the text is pasted.
        for (int column = 0; column <= (checking ? 2 : 1); ++column)
            cells << m_input->index(row, column).data().toString().replace(u'\t', u' ');
        out += cells.join(u'\t') + u'\n';
    }
    return out;
}

void PlanWindow::copySelection()
{
    // The table the user is in: the plan's rows or the results.
    QGuiApplication::clipboard()->setText(m_rowsView->hasFocus() ? rowsText() : selectionText());
}

void PlanWindow::showDocumentState()
{
    // "子网规划 — 文件名", with the modified mark where [*] stands.
    setWindowFilePath(m_path);
    // Qt shows the [*] as the modified mark or as nothing, depending on setWindowModified(), so
    // both titles carry it. The title is set explicitly in either case, and the file path alone
    // does not decide it.
    setWindowTitle(m_path.isEmpty()
                       ? QStringLiteral("子网规划[*]")
                       : QStringLiteral("子网规划 — %1[*]").arg(QFileInfo(m_path).fileName()));
    setWindowModified(isModified());
}
