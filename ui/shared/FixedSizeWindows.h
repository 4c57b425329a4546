// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWindow;

// On Wayland, Qt draws the title bar itself and offers maximize to every window, also to one
// of fixed size. A compositor that maximizes a window then requires a surface of exactly the
// size it chose, and ends the program's connection when the fixed size is drawn instead. This
// application-wide filter lets every fixed-size window follow the protocol: when it asks to be
// maximized, it drops its upper size limit and takes the compositor's size, its controls
// staying where they are; when restored, it takes its fixed size back.
class FixedSizeWindows : public QObject
{
    Q_OBJECT

public:
    explicit FixedSizeWindows(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stateChanged(Qt::WindowState state);
    void resized(QWindow &window);
};
