// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// 使用说明 (F1): the installed manual, opened at one window's part ("main", "list", "plan",
// "summary", "ipv6"), from a local file so that no network is needed.
void openManual(QWidget &from, const QString &section);
