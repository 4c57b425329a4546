// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A static caption that always fits its text: whenever the text or the font changes, it
// resizes itself from its top-left corner, so a long caption grows to the right. This holds
// however the text is set, through a TLabel or a QLabel.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
};
