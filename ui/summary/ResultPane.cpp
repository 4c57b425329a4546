// SPDX-License-Identifier: MIT
#include "ui/summary/ResultPane.h"

#include "ui/shared/LargeTableView.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

ResultPane::ResultPane(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), m_model(new TextListModel(this)), m_tools(new QHBoxLayout),
      m_copy(new QPushButton(QStringLiteral("复制"), this)), m_view(new LargeTableView(this)),
      m_note(new QLabel(this))
{
    m_copy->setAccessibleName(title + QStringLiteral("：复制"));
    m_copy->setToolTip(QStringLiteral("把这一栏的全部内容复制到剪贴板"));
    m_copy->setAutoDefault(false);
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
    connect(m_copy, &QPushButton::clicked, this, &ResultPane::copyAll);
    connect(m_view, &LargeTableView::activated, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_tools);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_note);
}

void ResultPane::setRows(std::size_t count, TextListModel::RowText text)
{
    m_model->setRows(static_cast<int>(std::min<std::size_t>(count, INT_MAX)), std::move(text));
    m_copy->setEnabled(m_model->rowCount() > 0);
    // The lines of a result are alike: the first one's width is the column's, wider than the
    // pane where the lines are long (ACL rules), scrolled then.
    const QString first = m_model->rowText(0);
    m_view->horizontalHeader()->setMinimumSectionSize(
        m_view->fontMetrics().horizontalAdvance(first) + 16);
}

int ResultPane::rowCount() const
{
    return m_model->rowCount();
}

QString ResultPane::rowText(int row) const
{
    return m_model->rowText(row);
}

QString ResultPane::text() const
{
    return lines(0, m_model->rowCount() - 1);
}

QString ResultPane::lines(int first, int last) const
{
    QString text;
    for (int row = first; row <= last; ++row)
        text += m_model->rowText(row) + u'\n';
    return text;
}

void ResultPane::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString ResultPane::note() const
{
    return m_note->text();
}

void ResultPane::copyAll()
{
    QGuiApplication::clipboard()->setText(text());
}

void ResultPane::copySelection()
{
    const QList<LargeTableView::RowSpan> spans = m_view->selectedRowSpans();
    if (spans.isEmpty()) {
        copyAll();
        return;
    }
    QString text;
    for (const LargeTableView::RowSpan &span : spans)
        text += lines(span.first, span.last);
    QGuiApplication::clipboard()->setText(text);
}
