// SPDX-License-Identifier: MIT
#include "ui/shared/WindowPlacement.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

constexpr int Gap = 8;

enum class Side { Right, Left, Below, Above };

struct Room {
    Side side;
    QRect area;
};

// The free areas right, left, below and above the owner; below and above reach `into` pixels
// into it.
std::array<Room, 4> roomsAround(const QRect &available, const QRect &owner, int into)
{
    return {{
        {Side::Right,
         QRect(QPoint(owner.right() + 1 + Gap, available.top()), available.bottomRight())},
        {Side::Left,
         QRect(available.topLeft(), QPoint(owner.left() - 1 - Gap, available.bottom()))},
        {Side::Below,
         QRect(QPoint(available.left(), owner.bottom() + 1 + Gap - into), available.bottomRight())},
        {Side::Above,
         QRect(available.topLeft(), QPoint(available.right(), owner.top() - 1 - Gap + into))},
    }};
}

// The position closest to `at` that keeps a window of `size` inside `area`.
QPoint inside(QPoint at, QSize size, const QRect &area)
{
    return {
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())),
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()))};
}

// Beside: level with the owner's top where it can be; below or above: level with its left
// edge and as close to it as the room allows.
QRect alignedIn(const Room &room, const QRect &owner, QSize size)
{
    QPoint at;
    switch (room.side) {
    case Side::Right:
        at = {room.area.left(), owner.top()};
        break;
    case Side::Left:
        at = {room.area.right() + 1 - size.width(), owner.top()};
        break;
    case Side::Below:
        at = {owner.left(), owner.bottom() + 1 + Gap};
        break;
    case Side::Above:
        at = {owner.left(), owner.top() - Gap - size.height()};
        break;
    }
    return {inside(at, size, room.area), size};
}

// Moves `frame` down below each title bar it covers, as long as it stays in `room`; it may
// lose height down to `leastHeight` on the way. Nothing when it finds no such place.
std::optional<QRect> clearOf(QRect frame, const QRect &room, const QList<QRect> &titleBars,
                             int leastHeight)
{
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect &bar : titleBars) {
            if (!frame.intersects(bar))
                continue;
            frame.moveTop(bar.bottom() + 1); // only ever down: the loop ends
            if (frame.bottom() > room.bottom())
                frame.setBottom(room.bottom());
            if (frame.height() < leastHeight)
                return std::nullopt;
            moved = true;
        }
    }
    return frame;
}

bool holds(QSize outer, QSize inner)
{
    return outer.width() >= inner.width() && outer.height() >= inner.height();
}

qint64 area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64{rect.width()} * rect.height();
}

// The least size that still serves where one is given apart from the preferred, else the
// minimum: how far a window shrinks before it covers the owner.
QSize serving(const WindowSizes &sizes)
{
    return sizes.least != sizes.preferred ? sizes.least : sizes.minimum;
}

// The preferred size cut to a room, where it keeps at least `floor`: a room below or above
// that takes less than the preferred height gives its whole width instead. `leastHeight`: at
// the floor's height rather than as high as the room allows. Beside the owner only when not.
std::optional<QSize> shrunkInto(const Room &room, const WindowSizes &sizes, QSize floor,
                                bool leastHeight)
{
    const bool wide = room.side == Side::Below || room.side == Side::Above;
    if (leastHeight && !wide)
        return std::nullopt;
    QSize size = sizes.preferred.boundedTo(room.area.size());
    if (leastHeight)
        size.setHeight(std::min(floor.height(), room.area.height()));
    if (wide && size.height() < sizes.preferred.height())
        size.setWidth(room.area.width());
    if (!holds(size, floor))
        return std::nullopt;
    return size;
}

// Beside the owner at the preferred or least size, then shrunk into a room as far as the size
// that serves, then reaching a quarter into the owner, then shrunk into a room as far as the
// minimum where `bars` are in the way (fewer rows rather than a hidden title): the first place
// that keeps clear of `bars`.
std::optional<QRect> clearPlace(const QRect &available, const QRect &owner,
                                const WindowSizes &sizes, const QList<QRect> &bars)
{
    const std::array<Room, 4> rooms = roomsAround(available, owner, 0);
    for (const QSize size : {sizes.preferred, sizes.least}) {
        for (const Room &room : rooms) {
            if (!holds(room.area.size(), size))
                continue;
            if (const auto frame =
                    clearOf(alignedIn(room, owner, size), room.area, bars, size.height()))
                return frame;
        }
    }

    // Shrunk into a room: the one that keeps most of the preferred size; failing that, below
    // or above at the least height, covering a strip of at most a quarter of the owner;
    // failing that, and only to keep title bars clear, shrunk into a room as far as the window
    // can be (with none in the way, the size that serves comes before the owner's room).
    QList<std::pair<int, QSize>> steps = {{0, serving(sizes)},
                                          {owner.height() / 4, serving(sizes)}};
    if (!bars.isEmpty())
        steps.append({0, sizes.minimum});
    for (const auto &[into, floor] : steps) {
        std::optional<QRect> best;
        qint64 kept = 0;
        for (const Room &room : roomsAround(available, owner, into)) {
            const auto size = shrunkInto(room, sizes, floor, into > 0);
            if (!size)
                continue;
            const auto frame =
                clearOf(alignedIn(room, owner, *size), room.area, bars, floor.height());
            if (!frame)
                continue;
            const qint64 share =
                area(QRect(frame->topLeft(), frame->size().boundedTo(sizes.preferred)));
            if (!best || share > kept) {
                best = frame;
                kept = share;
            }
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

qint64 areaUnder(const QRect &frame, const QList<QRect> &bars)
{
    qint64 covered = 0;
    for (const QRect &bar : bars)
        covered += area(frame.intersected(bar));
    return covered;
}

} // namespace

QRect placeBeside(const QRect &available, const QRect &owner, const WindowSizes &sizes,
                  const QList<QRect> &titleBars)
{
    // A title bar whose upper two thirds show still shows its title and can be dragged: places
    // that leave that much of each bar come next after places that leave all of them.
    QList<QRect> upperParts;
    for (const QRect &bar : titleBars)
        upperParts.append(QRect(bar.topLeft(), QSize(bar.width(), bar.height() * 2 / 3)));
    for (const QList<QRect> &bars : {titleBars, upperParts}) {
        if (const auto frame = clearPlace(available, owner, sizes, bars))
            return *frame;
    }

    // Where every such place covers more of another window's title bar, the owner still comes
    // first: below or above as in the last step, as close to it or as far from it as the room
    // allows, over the least of the title bars.
    std::optional<QRect> overBars;
    qint64 leastUnder = 0;
    for (const Room &room : roomsAround(available, owner, owner.height() / 4)) {
        const auto size = shrunkInto(room, sizes, serving(sizes), true);
        if (!size)
            continue;
        const QRect nearest = alignedIn(room, owner, *size);
        const QRect farthest(
            inside(QPoint(nearest.left(), room.side == Side::Below ? room.area.bottom() : 0), *size,
                   room.area),
            *size);
        for (const QRect &frame : {nearest, farthest}) {
            const qint64 covered = areaUnder(frame, titleBars);
            if (!overBars || covered < leastUnder) {
                overBars = frame;
                leastUnder = covered;
            }
        }
    }
    if (overBars)
        return *overBars;

    const QSize size = sizes.preferred.boundedTo(available.size());
    QList<int> ys = {owner.top(), owner.bottom() + 1 + Gap, owner.top() - Gap - size.height(),
                     available.top(), available.bottom() + 1 - size.height()};
    for (const QRect &bar : titleBars)
        ys.append(bar.bottom() + 1);
    const int xs[] = {owner.right() + 1 + Gap, owner.left() - Gap - size.width(), available.left(),
                      available.right() + 1 - size.width()};
    QRect best;
    std::pair<qint64, qint64> fewest{-1, 0}; // pixels of title bars, then of the owner covered
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect candidate(inside(QPoint(x, y), size, available), size);
            const std::pair<qint64, qint64> covered{areaUnder(candidate, titleBars),
                                                    area(candidate.intersected(owner))};
            if (fewest.first < 0 || covered < fewest) {
                fewest = covered;
                best = candidate;
            }
        }
    }
    return best;
}
