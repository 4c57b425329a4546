// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollBar>

// The prefix control: a scroll bar whose keys move it the way a horizontal bar reads.
// QScrollBar inverts its controls for the mouse wheel, which would make Left increase.
class TScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit TScrollBar(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
