// SPDX-License-Identifier: MIT
#include "ui/summary/ResultPane.h"

#include "core/table/Table.h"
#include "ui/shared/LargeTableView.h"
#include "ui/shared/TableModel.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <string>

// Shows the first column of a table as a list of lines, with a title and copy button above and a
// note below. setTable() fills the model, and rowText(), lines() and text() read the cells back
// through the model's tableRow(). setWrapped() puts a text edit in the list's place, which
// setTable() refills from then on; the hidden list stays in use for its font, row height and
// frame. fitNote() shares out the height and runs again whenever the note, the pane's size or the
// least room changes.
ResultPane::ResultPane(const QString &title, QWidget *parent, const QString &shown)
    : QWidget(parent), m_model(new TableModel(this)), m_tools(new QHBoxLayout),
      m_copy(new QToolButton(this)), m_view(new LargeTableView(this)), m_note(new QLabel(this))
{
    m_copy->setText(QStringLiteral("复制"));
    m_copy->setAccessibleName(title + QStringLiteral("：复制"));
    m_copy->setToolTip(QStringLiteral("把这一栏的全部内容复制到剪贴板"));
    m_tools->addWidget(new QLabel(shown.isEmpty() ? title : shown, this));
    m_tools->addStretch(1);
    m_tools->addWidget(m_copy);

    m_view->setHeaderHidden(true);
    m_view->setShowGrid(false);
    m_view->setHintedRows(8); // panes share the window: a few lines each to begin with
    m_view->setAccessibleName(title);
    m_view->setModel(m_model);

    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_note->hide();

    connect(m_view, &LargeTableView::copyRequested, this, &ResultPane::copySelection);
    connect(m_copy, &QToolButton::clicked, this, &ResultPane::copyAll);
    connect(m_view, &LargeTableView::activated, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addLayout(m_tools);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_note);
}

void ResultPane::setTable(std::unique_ptr<table::Table> table, std::shared_ptr<const void> owner)
{
    m_model->setTable(std::move(table));
    m_owner = std::move(owner); // what the table shown before read goes after it
    m_copy->setEnabled(m_model->rowCount() > 0);
    // The lines of a result are alike: the first one's width is the column's, wider than the
    // pane where the lines are long (ACL rules), scrolled then.
    const QString first = rowText(0);
    // An empty table has an empty first row text, which leaves a width of 16.
    m_view->horizontalHeader()->setMinimumSectionSize(
        m_view->fontMetrics().horizontalAdvance(first) + 16);
    if (m_wrapped)
        showWrapped();
}

void ResultPane::clear()
{
    setTable(nullptr);
}

void ResultPane::setWrapped()
{
    m_wrapped = new QPlainTextEdit(this);
    m_wrapped->setReadOnly(true);
    m_wrapped->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_wrapped->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_wrapped->setAccessibleName(m_view->accessibleName());
    // Mouse events of a scroll area arrive at its viewport, so the filter goes there and not on
    // the edit itself.
    m_wrapped->viewport()->installEventFilter(this);
    delete layout()->replaceWidget(m_view, m_wrapped); // the replaced item is ours to delete
    // Out of the layout the list is still a child of the pane and would stay visible where it was.
    m_view->hide();
    showWrapped();
}

void ResultPane::showWrapped()
{
    // At most WrappedRows rows go into the edit; text() and copyAll() still give them all.
    const int shown = std::min(m_model->rowCount(), WrappedRows);
    QString text = lines(0, shown - 1);
    // Drops the last row's "\n", which would show as an empty line; an empty text is left as it
    // is.
    text.chop(1);
    m_wrapped->setPlainText(text);
}

bool ResultPane::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on a wrapped line reports the row it belongs to.
    if (m_wrapped && watched == m_wrapped->viewport() &&
        event->type() == QEvent::MouseButtonDblClick) {
        const auto *click = static_cast<QMouseEvent *>(event);
        // Wrapping does not start a new block, so the block number is the row as long as no cell
        // holds a line break.
        emit rowActivated(m_wrapped->cursorForPosition(click->position().toPoint()).blockNumber());
        // Keeps the double click from the edit, which would select a word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int ResultPane::rowCount() const
{
    return m_model->rowCount();
}

QString ResultPane::rowText(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return QString::fromStdString(m_model->table()->cellText(m_model->tableRow(row), 0));
}

QString ResultPane::text() const
{
    return lines(0, m_model->rowCount() - 1);
}

QString ResultPane::lines(int first, int last) const
{
    // Gathered as bytes and converted once at the end, not cell by cell. Every row ends with "\n",
    // the last one too, so the results for several spans can be joined as they are. A `last` below
    // `first`, as for an empty table, gives an empty string.
    std::string text;
    for (int row = first; row <= last; ++row) {
        m_model->table()->appendCell(text, m_model->tableRow(row), 0);
        text += '\n';
    }
    return QString::fromStdString(text);
}

namespace {

// A zero-width space: where a number too wide for the pane may break.
constexpr QChar BreakHere(0x200B);

// IPv6 counts run to 39 digits, wider than a pane: they may break after their commas. Shorter
// numbers stay whole, and so does what a mouse copies of them.
QString breakableNumbers(const QString &note)
{
    // Six groups of three after the first digits mean 19 digits or more:
    // 18,446,744,073,709,551,616 may break, 1,000,000 may not.
    static const QRegularExpression longNumber(QStringLiteral("\\d{1,3}(,\\d{3}){6,}"));
    QString shown;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : longNumber.globalMatch(note)) {
        shown += note.mid(from, match.capturedStart() - from);
        shown += match.captured().replace(u',', QStringLiteral(",") + BreakHere);
        from = match.capturedEnd();
    }
    // What follows the last match, or the whole note if there was none.
    return shown + note.mid(from);
}

} // namespace

void ResultPane::setNote(const QString &note)
{
    m_note->setText(breakableNumbers(note));
    // Has to come before fitNote(), which reserves height for the note only if it is visible.
    m_note->setVisible(!note.isEmpty());
    fitNote();
}

void ResultPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The note's height depends on the width at which it wraps, so it is worked out anew.
    fitNote();
}

void ResultPane::fitNote()
{
    QWidget *list = m_wrapped ? static_cast<QWidget *>(m_wrapped) : m_view;
    int listHeight = m_leastListHeight;
    // Asked relative to the pane, so a note counts even while the pane itself is not yet on
    // screen.
    if (m_note->isVisibleTo(this)) {
        const int noteHeight = m_note->heightForWidth(width());
        m_note->setMinimumHeight(noteHeight);
        const int spacing = layout()->spacing();
        // What is left for the list after the title row, the note and the two gaps between the
        // three.
        const int spare = height() - m_tools->sizeHint().height() - noteHeight - 2 * spacing;
        const int oneLine = m_view->rowHeight() + 2 * m_view->frameWidth();
        // The list gives way to the note, but not below one line. With a least height of 200 and a
        // line of 24, a spare 120 gives 120, a spare 10 gives 24 and a spare 500 gives 200. The
        // inner min keeps clamp's bounds in order when the least height is under one line.
        listHeight = std::clamp(spare, std::min(oneLine, listHeight), listHeight);
    }
    // A new minimum makes the layout work again and may resize the pane, which leads back here, so
    // an unchanged one is not set.
    if (list->minimumHeight() != listHeight)
        list->setMinimumHeight(listHeight);
}

QString ResultPane::note() const
{
    // Takes out the break marks setNote() put in, so that callers get the plain numbers; text()
    // returns a copy, and the label keeps its own.
    return m_note->text().remove(BreakHere);
}

void ResultPane::setLeastRoom(int rows, const QString &widest)
{
    const int frame = 2 * m_view->frameWidth();
    QWidget *list = m_wrapped ? static_cast<QWidget *>(m_wrapped) : m_view;
    m_leastListHeight = rows * m_view->rowHeight() + frame;
    // Room for the scroll bar and frame is added, so that they do not cover the end of the widest
    // line.
    list->setMinimumWidth(m_view->fontMetrics().horizontalAdvance(widest) + 16 +
                          m_view->verticalScrollBar()->sizeHint().width() + frame);
    fitNote();
}

void ResultPane::copyAll()
{
    QGuiApplication::clipboard()->setText(text());
}

void ResultPane::copySelection()
{
    const QList<LargeTableView::RowSpan> spans = m_view->selectedRowSpans();
    // With nothing selected, the copy shortcut does the same as the button.
    if (spans.isEmpty()) {
        copyAll();
        return;
    }
    QString text;
    for (const LargeTableView::RowSpan &span : spans)
        text += lines(span.first, span.last);
    QGuiApplication::clipboard()->setText(text);
}
