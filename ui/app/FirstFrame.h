// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// For benchmarks and smoke tests: when TOLVANE_EXIT_AFTER_FIRST_FRAME is set, print
// "first frame, font <face>" once `window` has been painted for the first time, naming the
// face its font resolved to, then quit.
void exitAfterFirstFrameIfAsked(QWidget &window);
