// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QHash>
#include <QRawFont>

#include <array>
#include <string>

class QAccessibleInterface;
class QHeaderView;
class SubnetTableModel;

// A table that draws only the rows it shows, for lists of any length (up to 2^24 rows).
//
// Item views keep per-row state (QHeaderView an entry per section, QTreeView an item per
// row), tens of megabytes and hundreds of milliseconds at millions of rows. This view keeps
// a scroll bar in row units and asks the model for the cells of the visible rows at paint
// time, so opening, updating and scrolling cost the same for 4 rows as for 2^24. It brings
// what an item view would: a column header, a current row and a contiguous selection driven
// by keyboard and mouse, tooltips, and a table for screen readers whose cells are created
// only when a reader asks for them.
class SubnetTableView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit SubnetTableView(QWidget *parent = nullptr);
    ~SubnetTableView() override;

    void setModel(SubnetTableModel *model);
    SubnetTableModel *model() const { return m_model; }
    QHeaderView *header() const { return m_header; }

    int rowCount() const;
    int columnCount() const;
    // -1 while there are no rows.
    int currentRow() const { return m_current; }
    int selectionFirst() const { return m_first; }
    int selectionLast() const { return m_last; }
    int selectedRowCount() const { return m_first < 0 ? 0 : m_last - m_first + 1; }
    bool isRowSelected(int row) const { return m_first >= 0 && row >= m_first && row <= m_last; }

    // Makes `row` the current row and scrolls it into view. The selection becomes that row, or
    // with `extend` the rows from the anchor (the last row chosen without extending) to it.
    void setCurrentRow(int row, bool extend = false);
    void selectAll();

    // The first row shown, and how many rows fit whole.
    int topRow() const;
    int visibleRowCount() const;
    int rowHeight() const { return m_rowHeight; }
    // Scrolls as little as needed to show `row`, or centres it when it lies far away.
    void scrollToRow(int row);
    // In viewport coordinates; empty for a row that is not shown.
    QRect visualRect(int row, int column) const;
    QRect visualRowRect(int row) const;
    // The row at a viewport height, or -1.
    int rowAt(int y) const;

    QSize sizeHint() const override;

    // Screen readers: the interface of a cell (row -1: the column header), made on demand.
    QAccessibleInterface *accessibleCell(int row, int column) const;

signals:
    // Double click or Enter on a row.
    void activated(int row);
    void currentRowChanged(int row);
    void copyRequested();
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void modelReset();
    void updateGeometries();
    void updateRowHeight();
    // Cells hold only digits, "." and "/": their glyphs are looked up once per font and a
    // cell is drawn as a glyph run, with no text shaping per cell.
    void prepareGlyphs();
    void drawCell(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                  const std::string &text);
    void tellScreenReaders(QAccessible::Event event);
    void forgetAccessibleCells();

    SubnetTableModel *m_model = nullptr;
    QHeaderView *m_header = nullptr;
    int m_rowHeight = 20;
    QRawFont m_rawFont;
    std::array<quint32, 128> m_glyph{}; // 0: not prepared, draw as text
    std::array<qreal, 128> m_advance{};
    std::string m_cellText;
    int m_current = -1;
    int m_anchor = -1;
    int m_first = -1;
    int m_last = -1;
    bool m_dragging = false;
    mutable QHash<qint64, QAccessible::Id> m_accessibleCells;
};
