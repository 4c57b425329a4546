// SPDX-License-Identifier: MIT
#pragma once

#include <QClipboard>
#include <QLineEdit>

#include <functional>

class QToolButton;

// A number input with up and down arrow buttons that never validates while the user types:
// "999" stays "999" and reads as 999 until the input loses focus, when it is clamped into
// [minimum, maximum]. Its value is its text read as a signed integer, 0 when the text does
// not read as one. The change event is QLineEdit::textChanged.
class TSpinEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int minimum() const { return m_minimum; }
    void setMinimum(int minimum) { m_minimum = minimum; }
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum) { m_maximum = maximum; }
    int singleStep() const { return m_singleStep; }
    void setSingleStep(int step) { m_singleStep = step; }

    int value() const;

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    // Sees pasted text first, whichever way it comes (the paste keys, the menu's paste, a
    // middle click, a drop): returning true takes it and the input inserts nothing; false
    // lets the input paste it as usual.
    using PasteHandler = std::function<bool(const QString &text)>;
    void setPasteHandler(PasteHandler handler) { m_pasteHandler = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void stepBy(int steps);
    void writeValue(int value);
    int clamped(int value) const;
    bool pasteTaken(const QString &text) const { return m_pasteHandler && m_pasteHandler(text); }
    bool clipboardTaken(QClipboard::Mode mode) const;

    int m_minimum = 0;
    int m_maximum = 255;
    int m_singleStep = 1;
    QToolButton *m_up;
    QToolButton *m_down;
    PasteHandler m_pasteHandler;
};
