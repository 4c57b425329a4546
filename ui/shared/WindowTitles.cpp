// SPDX-License-Identifier: MIT
#include "ui/shared/WindowTitles.h"

#include "ui/shared/LegacyWindowName.h"

#include <QEvent>
#include <QWidget>

WindowTitles::WindowTitles(QObject *parent) : QObject(parent) {}

bool WindowTitles::eventFilter(QObject *watched, QEvent *event)
{
    // These arrive after Qt last wrote the title to the native window: a change of title or of
    // the modified mark in it, and showing, which first makes the native window and gives it
    // its title.
    if (event->type() != QEvent::Show && event->type() != QEvent::WindowTitleChange &&
        event->type() != QEvent::ModifiedChange)
        return false;
    auto *window = qobject_cast<QWidget *>(watched);
    // Menus and tooltips have no title; Qt names an untitled window after the program.
    if (window && window->isWindow() && window->testAttribute(Qt::WA_WState_Created) &&
        !window->windowTitle().isEmpty())
        writeLegacyWindowName(*window);
    return false;
}
