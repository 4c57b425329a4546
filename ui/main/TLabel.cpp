// SPDX-License-Identifier: MIT
#include "ui/main/TLabel.h"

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

// A caption as a screen reader sees it: a static text named by its heading, if it has one,
// and its current text. Read at each request, so it never lags the caption; the change
// itself is announced by QLabel::setText, as for any label without a fixed name. Every
// TLabel gets one, as the interface is made once, possibly before the heading is set.
class CaptionAccessible : public QAccessibleWidget
{
public:
    explicit CaptionAccessible(TLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text type) const override
    {
        const auto *label = static_cast<const TLabel *>(widget());
        if (type != QAccessible::Name || !label->accessibleName().isEmpty())
            return QAccessibleWidget::text(type);
        if (label->accessibleHeading().isEmpty())
            return label->text();
        return label->accessibleHeading() + u' ' + label->text();
    }
};

QAccessibleInterface *captionAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TLabel"))
        return new CaptionAccessible(static_cast<TLabel *>(object));
    return nullptr;
}

} // namespace

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(captionAccessibleFactory);
        return true;
    }();
    if (parent && !parent->layout())
        (new CaptionFitter(parent))->setSizeConstraint(QLayout::SetNoConstraint);
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}
