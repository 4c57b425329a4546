// SPDX-License-Identifier: MIT
#include "ui/main/ResultFields.h"

#include "ui/main/ReadOnlyFieldAccessible.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace {

// Marks a field as one of the results, for its accessible interface.
constexpr char ResultFieldProperty[] = "tolvaneResultField";

bool isResultField(const QObject *object)
{
    return object->property(ResultFieldProperty).toBool();
}

} // namespace

ResultFields::ResultFields(QObject *parent, MenuEntries windowEntries)
    : QObject(parent), m_windowEntries(std::move(windowEntries))
{}

void ResultFields::attach(QLineEdit *field)
{
    // The backgrounds are pure yellow, aqua and lime under any theme; a dark theme's light
    // text would vanish on them. A role set on the widget survives later palette changes.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    field->setProperty(ResultFieldProperty, true);
    ReadOnlyFieldAccessible::installFor(isResultField);
    ReadOnlyFieldAccessible::renew(field);
    field->installEventFilter(this);
}

bool ResultFields::eventFilter(QObject *watched, QEvent *event)
{
    // Only attached fields are watched, but one being destroyed is no QLineEdit any more.
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field)
        return false;
    switch (event->type()) {
    case QEvent::ContextMenu: {
        QMenu *menu = field->createStandardContextMenu();
        // Copy, like Ctrl+C, takes the whole field when nothing is selected. The entry is told
        // by its connection to copy(), not by its translated text; Qt 6.4 connects it by name.
        for (QAction *action : menu->actions()) {
            if (disconnect(action, SIGNAL(triggered()), field, SLOT(copy())) ||
                disconnect(action, &QAction::triggered, field, &QLineEdit::copy)) {
                action->setEnabled(!field->text().isEmpty());
                connect(action, &QAction::triggered, field, [field] {
                    if (field->hasSelectedText())
                        field->copy();
                    else
                        QGuiApplication::clipboard()->setText(field->text());
                });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        m_windowEntries(*menu);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy) &&
            !field->hasSelectedText()) {
            QGuiApplication::clipboard()->setText(field->text());
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            field->selectAll();
            return true;
        }
        return false;
    default:
        return false;
    }
}
