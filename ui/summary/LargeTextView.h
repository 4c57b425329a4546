// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>

#include <vector>

// A long input shown read-only: the text is one UTF-8 buffer with the start of each line, and
// painting makes text of the lines in sight only. QPlainTextEdit lays out and keeps a block per
// line, seconds and hundreds of megabytes at a million lines; this view costs the same for a
// thousand lines as for millions. Its editing is coarse: Ctrl+A and Delete clear it, a paste
// replaces it, Ctrl+C copies the current line or, all selected, the whole text.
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
    const QByteArray &text() const { return m_text; }
    int lineCount() const { return static_cast<int>(m_starts.size()); }
    QString lineText(int line) const; // 0-based
    bool isAllSelected() const { return m_allSelected; }
    int currentLine() const { return m_current; }
    // Makes the 0-based line current, in sight.
    void goToLine(int line);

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

    QByteArray m_text;
    std::vector<qsizetype> m_starts; // where each line starts in m_text
    int m_current = 0;
    bool m_allSelected = false;
    int m_widest = 0; // the widest line painted yet, for the horizontal scroll bar
};
