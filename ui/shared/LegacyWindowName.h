// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// On X11 Qt writes a window's title twice: as UTF-8 in _NET_WM_NAME, which current window
// managers read, and as the same UTF-8 bytes in WM_NAME labelled STRING, which the X11
// conventions define as Latin-1. Older window managers, panels and tools that read WM_NAME
// then show mojibake for a title that is not Latin-1. This rewrites WM_NAME of the window's
// native window as Xlib encodes text for other clients: STRING where the title is Latin-1,
// COMPOUND_TEXT otherwise. Does nothing on other platforms. Call it after the native window
// exists and after its title was last set, as Qt writes WM_NAME again on every change.
void writeLegacyWindowName(QWidget &window);
