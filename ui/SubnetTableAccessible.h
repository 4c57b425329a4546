// SPDX-License-Identifier: MIT
#pragma once

class QAccessibleInterface;
class SubnetTableView;

// What a screen reader sees of a SubnetTableView: a table of its rows and columns whose
// cells the view creates only when a reader asks for them (SubnetTableView::accessibleCell).

// Makes Qt's accessibility ask for the table interface of every SubnetTableView; once is
// enough, later calls do nothing.
void installSubnetTableAccessibility();

// The interface of one cell (row -1: a column header), for the view to register and keep.
QAccessibleInterface *newSubnetCellAccessible(SubnetTableView *view, int row, int column);
