// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

#include <exception>

// The application object. Before Qt starts it turns off DPI scaling (the window is laid out
// in pixels) and points fontconfig at the program's font mapping, so that "宋体" resolves to
// a Song face; then it picks the classic Windows style the layout was made for and Qt's
// Chinese texts. An exception that escapes an event handler is shown in a message box and the
// program goes on.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    static void ShowException(const std::exception &error);

    // "子网分割器v1.0 IPv4 " and the authorship note: the task-bar and icon text.
    static const QString Title;

private:
    static int &PrepareEnvironment(int &argc);
};
