// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QRawFont>

#include <array>

class QHeaderView;

// A table view for models of any length (the subnet list has up to 2^24 rows).
//
// QTableView keeps an entry per row in its vertical header, tens of megabytes and hundreds of
// milliseconds at millions of rows. This view keeps nothing per row: its vertical scroll bar
// counts rows, every row has the same height, and painting asks the model for the cells of
// the visible rows only (DisplayRole, TextAlignmentRole, ForegroundRole, BackgroundRole), so
// opening, updating and scrolling cost the same for 4 rows as for 2^24. The column header is a
// QHeaderView showing the model's own headerData; the row names, when shown, are painted for the
// rows in view only. The current index, the selection (ranges, so that all rows selected are one
// range), keyboard and mouse selection, tooltips and cell editors (the edit triggers and
// delegates of QAbstractItemView) come from QAbstractItemView; screen readers get a table whose
// cells are made when asked for.
class LargeTableView : public QAbstractItemView
{
    Q_OBJECT

public:
    explicit LargeTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    QHeaderView *horizontalHeader() const { return m_header; }
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    // A hidden column takes no room, is not painted and is passed over by the keyboard.
    void setColumnHidden(int column, bool hide);
    bool isColumnHidden(int column) const;
    // Without the column names (a list of one column needs none).
    void setHeaderHidden(bool hide);
    // Lines between the cells; shown unless turned off.
    void setShowGrid(bool show);
    // The model's row names (its vertical headerData) at the left, as wide as the first or the
    // last row's name; pressing one selects its row.
    void setRowNamesShown(bool show);
    // How many rows the size hint makes room for (20 unless set).
    void setHintedRows(int rows) { m_hintedRows = rows; }
    // Left and Right (and Tab, when tab key navigation is on) move to the next cell also while
    // rows are selected whole, as a table edited cell by cell needs; otherwise they scroll the
    // columns then.
    void setCellNavigation(bool on);

    int rowCount() const;
    int columnCount() const;
    // -1 when there is no current index.
    int currentRow() const;
    // Makes `row` current and the only row selected, and scrolls it into view.
    void setCurrentRow(int row);

    struct RowSpan {
        int first = 0;
        int last = 0;
        friend bool operator==(const RowSpan &, const RowSpan &) = default;
    };
    // The rows with a selected cell, as ascending spans that neither overlap nor touch:
    // computed from the selection's ranges, never row by row.
    QList<RowSpan> selectedRowSpans() const;
    int selectedRowCount() const;
    bool isRowSelected(int row) const;

    // The first row shown, and how many rows fit whole.
    int topRow() const;
    int visibleRowCount() const;
    int rowHeight() const { return m_rowHeight; }
    // The row at a viewport height, or -1.
    int rowAt(int y) const;

    // Rows out of view get their place as if the viewport were that tall.
    QRect visualRect(const QModelIndex &index) const override;
    // Scrolls as little as needed to show the row, or centres it when it lies far away.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    // Qt's search asks the model for the text of every row in turn.
    void keyboardSearch(const QString &) override {}
    void reset() override;
    QSize sizeHint() const override;

signals:
    // Ctrl+C, or the platform's copy key: the window decides what the selection copies as.
    // With nothing connected, the current cell's text is copied.
    void copyRequested();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    void updateGeometries() override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class RowNames;

    void updateRowHeight();
    bool walksCells() const;
    // The next shown column from `column` in steps of `step` (±1), or -1.
    int shownColumn(int column, int step) const;
    void scrollToColumn(int column);
    void layoutChanged();
    // The row at a viewport height, beyond the viewport too, clamped to the rows there are.
    int rowAtClamped(int y) const;
    int columnAtClamped(int x) const;
    // Cells that hold only digits, "." and "/" are drawn as a glyph run whose glyphs are
    // looked up once per font, with no text shaping per cell; any other text as text.
    void prepareGlyphs();
    void drawCell(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                  const QString &text);

    class ColumnNames;
    ColumnNames *m_columnNames;
    QHeaderView *m_header = nullptr;
    RowNames *m_rowNames = nullptr;
    bool m_headerHidden = false;
    bool m_rowNamesShown = false;
    bool m_showGrid = true;
    bool m_cellNavigation = false;
    int m_hintedRows = 20;
    int m_rowHeight = 20;
    QRawFont m_rawFont;
    std::array<quint32, 128> m_glyph{}; // 0: not prepared, draw as text
    std::array<qreal, 128> m_advance{};
};
