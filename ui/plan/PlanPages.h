// SPDX-License-Identifier: MIT
#pragma once

#include <QPageRanges>

struct PlanPrintout;
class QFont;
class QPagedPaintDevice;

// A printout on pages of any size, printer or PDF: the heading and the settings on the first
// page, the table with its column header on every page, each column as wide as its texts
// where the page allows and long texts wrapped within their column, the summary line under the
// table, and "第 1 页，共 3 页" at the foot of each page. Texts are set in the family of `font`
// (the window's), whose glyphs the PDF then embeds.

// A4 with margins on `device`, turned to landscape when upright would break addresses.
void setPlanPage(QPagedPaintDevice &device, const PlanPrintout &printout, const QFont &font);

// Paints the pages in `ranges` (all when empty); the number of pages the printout has, or 0
// when the device cannot be painted on.
int paintPlanPages(QPagedPaintDevice &device, const PlanPrintout &printout, const QFont &font,
                   const QPageRanges &ranges = {});
