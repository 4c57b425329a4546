// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>

// The summary's input: a plain text editor that pastes text only. Qt 6.4's text editors crash
// on pasting clipboard data of no format at all, as X11 reports a clipboard whose owner has
// quit; such a paste, or one without text, leaves the input as it is. A paste that would make
// the text large is not inserted: the whole text it would make is handed on instead.
class EntriesEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit EntriesEdit(QWidget *parent = nullptr);

signals:
    // A paste made the text large (LargeTextView::isLarge): the text with the paste in place.
    void largePaste(const QString &text);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
