// SPDX-License-Identifier: MIT
#include "ui/summary/ResultPane.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <algorithm>

ResultPane::ResultPane(const QString &title, QWidget *parent)
    : QGroupBox(title, parent), m_model(new TextListModel(this)), m_tools(new QHBoxLayout),
      m_copy(new QPushButton(QStringLiteral("复制"), this)), m_view(new QListView(this)),
      m_note(new QLabel(this))
{
    m_copy->setAccessibleName(title + QStringLiteral("：复制"));
    m_copy->setToolTip(QStringLiteral("把这一栏的全部内容复制到剪贴板"));
    m_copy->setAutoDefault(false);
    m_tools->addStretch(1);
    m_tools->addWidget(m_copy);

    // Uniform rows: the view computes no per-row sizes, so a list of a million lines opens
    // as fast as one of ten.
    m_view->setUniformItemSizes(true);
    m_view->setLayoutMode(QListView::Batched);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setAccessibleName(title);
    m_view->setModel(m_model);

    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_note->hide();

    auto *copy = new QAction(QStringLiteral("复制选中的行"), m_view);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    m_view->addAction(copy);
    connect(copy, &QAction::triggered, this, &ResultPane::copySelection);
    connect(m_copy, &QPushButton::clicked, this, &ResultPane::copyAll);
    connect(m_view, &QListView::activated, this,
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
    QString all;
    for (int row = 0; row < m_model->rowCount(); ++row)
        all += m_model->rowText(row) + u'\n';
    return all;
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
    QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        copyAll();
        return;
    }
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QString lines;
    for (const QModelIndex &index : selected)
        lines += m_model->rowText(index.row()) + u'\n';
    QGuiApplication::clipboard()->setText(lines);
}
