// SPDX-License-Identifier: MIT
#include "ui/shared/OwnWindow.h"

#include "ui/shared/ReadableText.h"
#include "ui/shared/WindowPlacement.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

void placeBeside(QWidget &window, const QWidget &anchor)
{
    const QScreen *screen = anchor.screen();
    if (!screen)
        return;
    const QRect owner = anchor.frameGeometry();
    const QSize decoration = owner.size() - anchor.size(); // taken to be the same for both
    const QSize size = window.size() + decoration;
    const QRect frame = placeBeside(screen->availableGeometry(), owner, size, size);
    window.resize(frame.size() - decoration);
    window.move(frame.topLeft());
}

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

} // namespace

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
