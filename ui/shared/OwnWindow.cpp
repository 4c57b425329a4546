// SPDX-License-Identifier: MIT
#include "ui/shared/OwnWindow.h"

#include "ui/shared/ReadableText.h"
#include "ui/shared/WindowPlacement.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <optional>

void openWarning(QWidget &parent, const QString &title, const QString &text,
                 const QString &objectName)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, QString(), QMessageBox::Ok, &parent);
    readable::setText(*box, text);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

namespace {

// Sees the key presses that reach the window itself: those its children let pass.
class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QWidget &window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        m_window.close();
        return true;
    }

private:
    QWidget &m_window;
};

const QString PlacementName = QStringLiteral("placement beside the main window");

// The height of a window's title bar: as the window manager drew it, at least as the style
// would draw one (where no frame is known yet, or the platform draws none).
int titleBarHeight(const QWidget &window)
{
    return std::max(window.geometry().top() - window.frameGeometry().top(),
                    window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
}

// How much wider and taller a window's frame is than the window: nothing where the frame is
// not known (yet), or the platform draws none.
QSize decorationOf(const QWidget &window)
{
    return window.frameGeometry().size() - window.size();
}

// Puts its window beside the anchor each time it is shown, until the user places it.
class Placement : public QObject
{
public:
    Placement(QWidget &window, QWidget &anchor, QSize least)
        : QObject(&window), m_window(window), m_anchor(anchor), m_preferred(window.size()),
          m_least(least.isValid() ? least : window.size())
    {
        setObjectName(PlacementName);
        window.installEventFilter(this);
        anchor.installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_anchor) {
            // On X11 the window manager tells the anchor's frame only some time after the
            // anchor is shown, so a window opened at once was placed beside the bare anchor,
            // over the anchor's right border: placed again by the whole frame, as long as it
            // stays where it was put.
            if (event->type() == QEvent::Move && m_bareAnchor && !decorationOf(m_anchor).isNull() &&
                !m_left && m_window.isVisible() &&
                QRect(m_window.pos(), m_window.size()) == m_placed)
                place();
            return false;
        }
        if (watched != &m_window || event->spontaneous())
            return false;
        if (event->type() == QEvent::Show) {
            place();
        } else if (event->type() == QEvent::Hide) {
            // Closed where the user moved or sized it: it opens there again. The window lives as
            // long as the main window, that is as long as the program runs.
            const QRect now(m_window.pos(), m_window.size());
            if (now != m_placed)
                m_left = now;
        }
        return false;
    }

private:
    void place()
    {
        if (m_left) {
            m_window.resize(m_left->size());
            m_window.move(m_left->topLeft());
        } else if (const QScreen *screen = m_anchor.screen()) {
            const QRect owner = m_anchor.frameGeometry();
            // The window's frame is taken to be as thick as the anchor's.
            const QSize decoration = decorationOf(m_anchor);
            m_bareAnchor = decoration.isNull();
            // Down to the window's own smallest size, not only the least one: where another
            // window's title bar leaves a shorter room, fewer rows serve better than a hidden
            // title.
            const QSize minimum = m_window.minimumSize().isNull() ? m_window.minimumSizeHint()
                                                                  : m_window.minimumSize();
            const QRect frame =
                placeBeside(screen->availableGeometry(), owner,
                            {m_preferred + decoration, m_least + decoration, minimum + decoration},
                            otherTitleBars());
            m_window.resize(frame.size() - decoration);
            m_window.move(frame.topLeft());
        }
        m_placed = QRect(m_window.pos(), m_window.size());
    }

    QList<QRect> otherTitleBars() const
    {
        QList<QRect> bars;
        for (const QObject *child : m_anchor.findChildren<QObject *>(PlacementName)) {
            const auto *other = dynamic_cast<const Placement *>(child);
            if (!other || other == this || !other->m_window.isVisible())
                continue;
            const QRect frame = other->m_window.frameGeometry();
            bars.append(
                QRect(frame.topLeft(), QSize(frame.width(), titleBarHeight(other->m_window))));
        }
        return bars;
    }

    QWidget &m_window;
    QWidget &m_anchor;
    QSize m_preferred;
    QSize m_least;
    QRect m_placed;              // where the window was put
    bool m_bareAnchor = false;   // put there before the anchor's frame was known
    std::optional<QRect> m_left; // where the user left it
};

} // namespace

void placeBeside(QWidget &window, QWidget &anchor, QSize least)
{
    new Placement(window, anchor, least);
}

void closeOnEscape(QWidget &window)
{
    window.installEventFilter(new EscapeCloses(window));
}

void raiseOwnWindow(QWidget &window)
{
    if (window.isVisible())
        window.raise();
    window.show();
    window.activateWindow();
}
