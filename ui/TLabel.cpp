// SPDX-License-Identifier: MIT
#include "ui/TLabel.h"

#include <QEvent>

TLabel::TLabel(QWidget *parent) : QLabel(parent) {}

void TLabel::setText(const QString &text)
{
    QLabel::setText(text);
    adjustSize();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}
