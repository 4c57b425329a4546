// SPDX-License-Identifier: MIT
#include "ui/app/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// On the first paint, notes the font face actually in use, which can differ from the family asked
// for, then prints it and ends the program.
class FirstFrameWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Runs once the whole window, children included, is painted and flushed.
            const QString face = QFontInfo(static_cast<QWidget *>(watched)->font()).family();
            QTimer::singleShot(0, [face] {
                std::printf("first frame, font %s\n", qPrintable(face));
                // Flushed so that a program reading the output through a pipe gets the line at
                // once.
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

} // namespace

void exitAfterFirstFrameIfAsked(QWidget &window)
{
    // Only the variable's presence counts, so even "0" turns this on. The window owns the watcher.
    if (qEnvironmentVariableIsSet("TOLVANE_EXIT_AFTER_FIRST_FRAME"))
        window.installEventFilter(new FirstFrameWatcher(&window));
}
