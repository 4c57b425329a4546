// SPDX-License-Identifier: MIT
#pragma once

class TForm1;

// What lives beside the stored window and reaches it only through its public face: pasting
// and copying whole addresses, the subnet list ("列出全部子网…" in every window menu, Ctrl+L
// anywhere in the window) and the planner ("子网规划…", Ctrl+Shift+P). The program and its tests
// build the window with these.
void addWindowFeatures(TForm1 &form);
