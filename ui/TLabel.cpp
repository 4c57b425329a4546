// SPDX-License-Identifier: MIT
#include "ui/TLabel.h"

#include <QAccessibleWidget>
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

// A caption with a heading, as a screen reader sees it: a static text named by its heading
// and its current text. Read at each request, so it never lags the caption; the change
// itself is announced by QLabel::setText, as for any label without a fixed name.
class HeadedCaption : public QAccessibleWidget
{
public:
    explicit HeadedCaption(TLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text type) const override
    {
        const auto *label = static_cast<const TLabel *>(widget());
        if (type == QAccessible::Name && label->accessibleName().isEmpty())
            return label->accessibleHeading() + u' ' + label->text();
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface *headedCaptionFactory(const QString &className, QObject *object)
{
    auto *label = qobject_cast<TLabel *>(object);
    if (className == QLatin1String("TLabel") && label && !label->accessibleHeading().isEmpty())
        return new HeadedCaption(label);
    return nullptr; // Qt's own interface for a label
}

} // namespace

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(headedCaptionFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    if (parent && !parent->layout())
        (new CaptionFitter(parent))->setSizeConstraint(QLayout::SetNoConstraint);
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}
