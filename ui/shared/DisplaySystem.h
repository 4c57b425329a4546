// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// The Qt platform the program starts on when the user chose none, read from the command line
// and the environment before the application object exists; empty leaves the choice to Qt.
// The window asks to open at its stored place, and only X11 (XWayland included) lets a
// program place its window: X11 wherever an X server is announced (DISPLAY, as GNOME and KDE
// set it under Wayland), falling back to Wayland; native Wayland where only Wayland is. A
// user's QT_QPA_PLATFORM or -platform always wins.
QByteArray preferredPlatform(int argc, const char *const *argv);
