// SPDX-License-Identifier: MIT
#include "ui/shared/WindowPlacement.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int Gap = 8;

// The position closest to `at` that keeps a window of `size` on the available area.
QPoint onScreen(QPoint at, QSize size, const QRect &available)
{
    return {std::clamp(at.x(), available.left(),
                       std::max(available.left(), available.right() + 1 - size.width())),
            std::clamp(at.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - size.height()))};
}

} // namespace

QRect placeBeside(const QRect &available, const QRect &owner, QSize preferred, QSize least)
{
    const QRect rooms[] = {
        QRect(QPoint(owner.right() + 1 + Gap, available.top()), available.bottomRight()),
        QRect(available.topLeft(), QPoint(owner.left() - 1 - Gap, available.bottom())),
        QRect(QPoint(available.left(), owner.bottom() + 1 + Gap), available.bottomRight()),
        QRect(available.topLeft(), QPoint(available.right(), owner.top() - 1 - Gap)),
    };
    for (const QSize size : {preferred, least}) {
        for (std::size_t side = 0; side < std::size(rooms); ++side) {
            const QRect &room = rooms[side];
            if (room.width() < size.width() || room.height() < size.height())
                continue;
            // Beside: level with the owner's top where it can be; below or above: level
            // with its left edge.
            const QPoint at =
                side < 2
                    ? QPoint(side == 0 ? room.left() : room.right() + 1 - size.width(), owner.top())
                    : QPoint(owner.left(),
                             side == 2 ? room.top() : room.bottom() + 1 - size.height());
            return {onScreen(at, size, room), size};
        }
    }

    const QSize size = preferred.boundedTo(available.size());
    const int xs[] = {owner.right() + 1 + Gap, owner.left() - Gap - size.width(), available.left(),
                      available.right() + 1 - size.width()};
    const int ys[] = {owner.top(), owner.bottom() + 1 + Gap, owner.top() - Gap - size.height(),
                      available.top(), available.bottom() + 1 - size.height()};
    QRect best;
    qint64 fewest = -1; // pixels of the owner covered
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect candidate(onScreen(QPoint(x, y), size, available), size);
            const QRect covered = candidate.intersected(owner);
            const qint64 area = qint64{covered.width()} * covered.height();
            if (fewest < 0 || area < fewest) {
                fewest = area;
                best = candidate;
            }
        }
    }
    return best;
}
