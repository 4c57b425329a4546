// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QRect>

// The sizes a window can open at, in frame geometry: the one it was made for, the least that
// still serves at that shape (the same where it has no other), and the smallest it can lay
// itself out in at any shape.
struct WindowSizes {
    QSize preferred;
    QSize least;
    QSize minimum;
};

// Where a window opens next to another one (the owner) on a screen's available area, all in
// frame geometry, keeping clear of `titleBars` (those of the other windows open beside the
// owner). The first of these places that leaves every title bar clear, then the first that
// leaves the upper two thirds of each (its title shows and it can be dragged):
// - beside the owner (right, then left), below or above it, covering none of it, at the
//   preferred size, then at the least;
// - in the free room around the owner that keeps most of the preferred size, at least at the
//   least size where one is given apart from the preferred, else at the minimum: a room below
//   or above that is too short for the preferred height is taken at its whole width (a wide,
//   short rectangle), one beside at the preferred height;
// - below or above, reaching into the owner by at most a quarter of its height, at that
//   height;
// - where title bars are in the way, in the free room around the owner as before, down to
//   the minimum (fewer rows rather than a hidden title).
// Failing those, the last kind of place over the least of the title bars; where even that
// has no room, the preferred size (as much as the screen holds) over the least of the title
// bars, then of the owner.
QRect placeBeside(const QRect &available, const QRect &owner, const WindowSizes &sizes,
                  const QList<QRect> &titleBars = {});
