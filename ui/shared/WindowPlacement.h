// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

// Where a window opens next to another one (the owner) on a screen's available area, all in
// frame geometry: beside it (right, then left), below or above it, covering none of it, at
// the preferred size or else at the least size that still serves; when neither fits on any
// side, at the preferred size (as much as the screen holds) where it covers the least of
// the owner.
QRect placeBeside(const QRect &available, const QRect &owner, QSize preferred, QSize least);
