// SPDX-License-Identifier: MIT
#pragma once

class LargeTableView;

// Screen readers see a LargeTableView as a table: the column headers, then every cell of every
// row, each made only when a reader asks for it. The selection they are told is the view's
// selection model, whatever part of the table is in view.
void installLargeTableAccessibility();

// The current cell has the focus.
void tellScreenReadersAboutCurrentCell(LargeTableView &view);
// The selection changed.
void tellScreenReadersAboutSelection(LargeTableView &view);
