// SPDX-License-Identifier: MIT
#include "ui/TLabel.h"

#include <QEvent>
#include <QLayout>

namespace {

// QLabel::setText is not virtual, but every new text makes the label ask its parent's
// layout to recompute, synchronously. This layout places nothing; it answers by fitting
// every TLabel of its widget to its caption.
class CaptionFitter : public QLayout
{
public:
    using QLayout::QLayout;

    void invalidate() override
    {
        QLayout::invalidate();
        for (TLabel *label : parentWidget()->findChildren<TLabel *>(Qt::FindDirectChildrenOnly))
            label->adjustSize();
    }

    void addItem(QLayoutItem *) override {}
    QLayoutItem *itemAt(int) const override { return nullptr; }
    QLayoutItem *takeAt(int) override { return nullptr; }
    int count() const override { return 0; }
    QSize sizeHint() const override { return {}; }
};

} // namespace

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    if (parent && !parent->layout())
        (new CaptionFitter(parent))->setSizeConstraint(QLayout::SetNoConstraint);
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}
