// SPDX-License-Identifier: MIT
#include "ui/shared/OwnWindow.h"

#include <QMessageBox>
#include <QScreen>
#include <QWidget>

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

void openWarning(QWidget &parent, const QString &title, const QString &text,
                 const QString &objectName)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, &parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
