// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

// What every window beside the main one does when it is made and opened.

// Opens `window` beside `anchor` from now on, each time it is shown, covering as little of the
// anchor and of the title bars of the anchor's other windows as the screen allows (see
// WindowPlacement.h): at its present size, or at `least` where one is given; where there is
// no room for either, shrunk to fit, as far as its minimum size. Once
// the user has moved or resized it, it opens where they left it for the rest of the run. The
// first placement is made at once, before the native window exists, so that the window
// manager is told the position rather than choosing its own; where the anchor's frame is
// known only later, it is placed again then, unless the user has moved it.
void placeBeside(QWidget &window, QWidget &anchor, QSize least = {});

// A warning over `parent`, named `objectName`, in lines of a readable width: window-modal and
// not waited for, so the main window stays usable; it deletes itself when closed.
void openWarning(QWidget &parent, const QString &title, const QString &text,
                 const QString &objectName);

// Esc alone closes `window` when none of its children takes the key first: a cell editor
// cancels its edit then, and a dialog of the window's own is a window of its own.
void closeOnEscape(QWidget &window);

// Shows `window` and makes it the active one, raised over the others when it was open.
void raiseOwnWindow(QWidget &window);

// Opens the window of kind W that `owner` has, one per owner, raised and active: made on first
// use by W(owner) (placed there if it places itself) and closed by Esc from then on; a window
// made before is handed to `reopen` first.
template <typename W, typename Owner, typename Reopen> W *showOwnWindow(Owner &owner, Reopen reopen)
{
    auto *window = owner.template findChild<W *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new W(owner);
        closeOnEscape(*window);
    } else {
        reopen(*window);
    }
    raiseOwnWindow(*window);
    return window;
}

template <typename W, typename Owner> W *showOwnWindow(Owner &owner)
{
    return showOwnWindow<W>(owner, [](W &) {});
}
