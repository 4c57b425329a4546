// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// What every window beside the main one does when it is made.

// Moves a window that is not shown yet beside `anchor` (right, else left) where the screen has
// room for it, before its native window exists, so that the window manager is told the
// position rather than choosing its own.
void placeBeside(QWidget &window, const QWidget &anchor);

// A warning over `parent`, named `objectName`: window-modal and not waited for, so the main
// window stays usable; it deletes itself when closed.
void openWarning(QWidget &parent, const QString &title, const QString &text,
                 const QString &objectName);
