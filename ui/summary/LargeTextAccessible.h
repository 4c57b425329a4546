// SPDX-License-Identifier: MIT
#pragma once

class LargeTextView;

// Screen readers see a LargeTextView as a read-only text of many lines: its characters are
// those of the lines joined by "\n", each line made only when a reader asks for it, and the
// cursor is at the start of the current line, so that moving it reads that line.
void installLargeTextAccessibility();

// The current line changed, or the text.
void tellScreenReadersAboutCursor(LargeTextView &view);
// All of the text was selected.
void tellScreenReadersAboutSelection(LargeTextView &view);
