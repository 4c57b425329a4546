// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

// The application object. Before Qt starts it turns off DPI scaling (the window is laid out
// in pixels); then it picks the classic Windows style the layout was made for and Qt's
// Chinese texts.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    // "子网分割器v1.0 IPv4 " and the authorship note: the task-bar and icon text.
    static QString title();

private:
    static int &prepareEnvironment(int &argc);
};
