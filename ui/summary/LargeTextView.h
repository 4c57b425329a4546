// SPDX-License-Identifier: MIT
#pragma once

#include "ui/summary/IndexedText.h"

#include <QAbstractScrollArea>
#include <QByteArray>

// A long input shown read-only: the text is one UTF-8 buffer with the start of each line, and
// painting makes text of the lines in sight only. QPlainTextEdit lays out and keeps a block per
// line, seconds and hundreds of megabytes at a million lines; this view costs the same for a
// thousand lines as for millions. Its editing is coarse: Ctrl+A and Delete clear it, a paste
// replaces it, Ctrl+C copies the current line or, all selected, the whole text. Screen readers
// read it as a read-only text whose cursor is at the start of the current line.
class LargeTextView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // From how many lines, or characters, a text is shown here rather than in an editor.
    static constexpr qsizetype LeastLines = 20000;
    static constexpr qsizetype LeastCharacters = 1 << 20;
    static bool isLarge(const QString &text)
    {
        return text.size() >= LeastCharacters || text.count(u'\n') >= LeastLines;
    }
    static bool isLarge(const QByteArray &utf8)
    {
        return utf8.size() >= LeastCharacters || utf8.count('\n') >= LeastLines;
    }

    explicit LargeTextView(QWidget *parent = nullptr);

    // Shows `utf8`, lines ended by "\n" (a "\r" before it is not shown).
    void setText(QByteArray utf8);
    // The same, indexed already (on another thread, for a large text).
    void setText(IndexedText text);
    const QByteArray &text() const { return m_text.utf8(); }
    const IndexedText &indexedText() const { return m_text; }
    int lineCount() const { return m_text.lineCount(); }
    QString lineText(int line) const { return m_text.lineText(line); } // 0-based
    bool isAllSelected() const { return m_allSelected; }
    void selectAll();
    int currentLine() const { return m_current; }
    // Makes the 0-based line current, in sight.
    void goToLine(int line);
    // The line drawn at `y` in the viewport.
    int lineAt(int y) const;
    // Where the text starts in the viewport, left of the horizontal scrolling.
    static constexpr int LeftMargin = 4;

signals:
    // The user cleared the text (select all, then Delete or Backspace).
    void cleared();
    // The user pasted `text` in place of the whole text.
    void replaced(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int lineHeight() const;
    int linesInSight() const;
    void updateScrollBars();
    void setCurrent(int line);

    IndexedText m_text;
    int m_current = 0;
    bool m_allSelected = false;
    int m_widest = 0; // the widest line painted yet, for the horizontal scroll bar
};
