// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A static caption that always fits its text: whenever the text or the font changes, it
// resizes itself from its top-left corner, so a long caption grows to the right.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    // Hides QLabel::setText so that every caption written through a TLabel refits it.
    void setText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
};
