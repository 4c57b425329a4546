// SPDX-License-Identifier: MIT
#include "ui/shared/OwnWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void createWithOwnTitle(QWidget &window)
{
    const QString displayName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QString());
    window.winId();
    QGuiApplication::setApplicationDisplayName(displayName);
}

void placeBeside(QWidget &window, const QWidget &anchor)
{
    const QScreen *screen = anchor.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect form = anchor.frameGeometry();
    const QSize frame = window.size() + (form.size() - anchor.size()); // the same decorations
    constexpr int Gap = 8;
    if (form.right() + Gap + frame.width() <= available.right())
        window.move(form.right() + Gap, form.top());
    else if (form.left() - Gap - frame.width() >= available.left())
        window.move(form.left() - Gap - frame.width(), form.top());
}
