// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TForm1;

// What lives beside the stored window and reaches it only through its public face: pasting
// and copying whole addresses, the subnet list ("列出全部子网…", Ctrl+L), the planner
// ("子网规划…", Ctrl+Shift+P), route summary ("路由汇总…", Ctrl+Shift+R) and the IPv6 window
// ("IPv6 子网…", Ctrl+Shift+6), listed in the main window's menu and in every tool window's
// 窗口 menu, whose keys work in every window of the program, "复制反掩码", the wildcard of the
// window's prefix, and 使用说明 (F1). The program and its tests build the window with these.
void addWindowFeatures(TForm1 &form);

// Takes each "--open-window NAME" (or "--open-window=NAME") out of `arguments` and opens that
// window ("list", "plan", "summary", "ipv6") beside `form` once `form` is shown and painted. An
// unknown or missing name opens nothing and is told in the returned text.
std::optional<QString> openRequestedWindows(TForm1 &form, QStringList &arguments);
