// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

// The application object. Before Qt starts it picks the display system the window can be
// placed on and lets every window scale by the desktop's factor (the layout is in logical
// pixels); then it picks the classic Windows style the layout was made for, Qt's Chinese
// texts, and the filters every window of the program gets.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    // "子网分割器v1.0 IPv4 " and the authorship note: the main window's icon text, where a
    // desktop names the running program.
    static QString title();

private:
    static int &prepareEnvironment(int &argc, char **argv);
};
