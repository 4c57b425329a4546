// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

// Every window of the program, those made later included, shows the title it was given and
// nothing more. The application sets no display name (Qt's xcb and wayland plugins append it
// to every title they send), and this application-wide filter rewrites the legacy X11 name of
// each window whenever Qt has written it: when it is shown and at every change of its title.
// No window has to ask for it.
class WindowTitles : public QObject
{
    Q_OBJECT

public:
    explicit WindowTitles(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;
};
