// SPDX-License-Identifier: MIT
#pragma once

class TForm1;

// What lives beside the stored window and reaches it only through its public face: pasting
// and copying whole addresses, the subnet list ("列出全部子网…" in every window menu, Ctrl+L
// anywhere in the window), the planner ("子网规划…", Ctrl+Shift+P), route summary ("路由汇总…",
// Ctrl+Shift+R) and "复制反掩码", the wildcard of the window's prefix. The program and its
// tests build the window with these.
void addWindowFeatures(TForm1 &form);
