// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// 使用说明 (F1): the installed manual, opened at one window's part ("main", "list", "plan",
// "summary", "ipv6") in a reading window of the program's own, from a local file, so that
// neither a network nor a web browser is needed. One such window for the program, beside the
// main window; where the manual cannot be found a warning over `from` says where it was looked
// for.
void openManual(QWidget &from, const QString &section);

// Where the manual is: beside the program (share/tolvane-subnet/manual.html above its bin/
// folder, in the build tree as where it is installed), else in the system's data folders.
// Empty when it is nowhere.
QString manualPath();
