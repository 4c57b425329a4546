// SPDX-License-Identifier: MIT
#include "ui/shared/FixedSizeWindows.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The fixed size a window had before its limit was dropped; invalid while it has its limit.
const char *const fixedSizeProperty = "tolvaneFixedSize";

constexpr Qt::WindowStates filling = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

FixedSizeWindows::FixedSizeWindows(QObject *parent) : QObject(parent) {}

bool FixedSizeWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WinIdChange) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow() && widget->windowHandle())
            connect(widget->windowHandle(), &QWindow::windowStateChanged, this,
                    &FixedSizeWindows::stateChanged, Qt::UniqueConnection);
    } else if (event->type() == QEvent::Resize) {
        if (auto *window = qobject_cast<QWindow *>(watched))
            resized(*window);
    }
    return false;
}

// Emitted as soon as the window asks (Qt's title bar calls QWindow::setWindowStates), before
// the compositor answers: the limit must be gone when its maximized size arrives.
void FixedSizeWindows::stateChanged(Qt::WindowState state)
{
    auto *window = qobject_cast<QWindow *>(sender());
    if (!window || !(state & filling) || window->minimumSize() != window->maximumSize())
        return;
    window->setProperty(fixedSizeProperty, window->maximumSize());
    window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void FixedSizeWindows::resized(QWindow &window)
{
    const QSize fixed = window.property(fixedSizeProperty).toSize();
    if (!fixed.isValid())
        return;
    // Restored by the compositor: the limit comes back without a change of size, so nothing
    // is drawn at a size the compositor did not choose.
    if (!(window.windowStates() & filling) && window.size() == fixed) {
        window.setProperty(fixedSizeProperty, QVariant());
        window.setMaximumSize(fixed);
    }
}
