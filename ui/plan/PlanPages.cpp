// SPDX-License-Identifier: MIT
#include "ui/plan/PlanPages.h"

#include "ui/plan/PlanPrintout.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <limits>

namespace {

// Sizes in points, whatever the device's resolution.
constexpr qreal TitlePoints = 14;
constexpr qreal TextPoints = 10;
constexpr qreal TablePoints = 9;
constexpr qreal FootPoints = 8;
// Left free on every side of a cell's text; measuring and painting must both take it off.
constexpr qreal CellPadding = 2.5;
constexpr qreal RulePoints = 0.5;
// Applied by setPlanPage through the page layout, so the drawing code starts at 0 and sees only
// the area inside.
constexpr qreal MarginMillimetres = 15;

// The widest text an address column holds: an upright page that would break it is turned.
const QString WidestAddress = QStringLiteral("255.255.255.255/32");

const QColor RuleColour(0x80, 0x80, 0x80);
const QColor HeaderFill(0xe8, 0xe8, 0xe8);

// The fonts of one printout, all derived from the window's font. Measuring and painting must use
// the same set, or texts would outgrow the heights worked out for them.
struct PrintFonts {
    explicit PrintFonts(const QFont &window)
        : title(sized(window, TitlePoints, true)), text(sized(window, TextPoints, false)),
          table(sized(window, TablePoints, false)), header(sized(window, TablePoints, true)),
          foot(sized(window, FootPoints, false))
    {}
    static QFont sized(const QFont &window, qreal points, bool bold)
    {
        QFont font(window); // the family, with its substitutions
        // Replaces whatever size the window's font has, so the print does not depend on the
        // screen.
        font.setPointSizeF(points);
        font.setBold(bold);
        return font;
    }

    QFont title, text, table, header, foot;
};

// Converts points, 72 to the inch, to device units: 2.5 points at 1200 dpi are about 41.7 units.
qreal fromPoints(const QPaintDevice &device, qreal points)
{
    return points * device.logicalDpiY() / 72.0;
}

// Texts break between words, and anywhere in a word longer than its column.
QTextOption wrapping(Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

qreal lineWidth(const QFontMetricsF &metrics, const QString &text)
{
    // Measured line by line, because horizontalAdvance does not break at newlines.
    qreal widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Each column as wide as its widest text on one line, with its padding and a little more: a
// text exactly as wide as its room would wrap on rounding.
std::vector<qreal> naturalWidths(const PlanPrintout &printout, const PrintFonts &fonts,
                                 QPaintDevice &device)
{
    // Padding on both sides plus the spare point: 6 points in all.
    const qreal padding = 2 * fromPoints(device, CellPadding) + fromPoints(device, 1);
    // Bound to the device, so that widths come out in its units and not the screen's.
    const QFontMetricsF table(fonts.table, &device);
    const QFontMetricsF header(fonts.header, &device);
    std::vector<qreal> widths;
    for (const QString &name : printout.header)
        widths.push_back(lineWidth(header, name) + padding);
    // The header decides how many columns there are. A line with fewer cells counts as having
    // empty ones, since value() gives an empty string past the end.
    for (const PlanPrintout::Line &line : printout.lines)
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(
                widths[column],
                lineWidth(table, line.cells.value(static_cast<qsizetype>(column))) + padding);
    return widths;
}

// The width no column may pass so that all fit into `available`: narrower columns keep their
// width and the others share the rest equally, wrapping their texts. Infinite when all fit.
qreal widthCap(std::vector<qreal> widths, qreal available)
{
    std::sort(widths.begin(), widths.end());
    for (std::size_t k = 0; k < widths.size(); ++k) {
        // With widths 50, 100 and 300 in 300, the shares are 100, then 125, then 150. The first
        // two fit and give up what they do not use; the third does not, so the cap is 150 and the
        // total exactly 300. Sorting makes this work: once one column exceeds its share, all later
        // ones do too.
        const qreal share = available / static_cast<qreal>(widths.size() - k);
        if (widths[k] > share)
            return share;
        available -= widths[k];
    }
    return std::numeric_limits<qreal>::infinity();
}

// Height of the text wrapped to `width`, but at least one line of the font, so that an empty cell
// or text still takes up a line. Leaves the painter set to `font`.
qreal textHeight(QPainter &painter, const QFont &font, const QString &text, qreal width)
{
    painter.setFont(font);
    // Practically endless downwards, so only the width limits the text.
    const QRectF room(0, 0, width, std::numeric_limits<int>::max());
    return std::max(painter.boundingRect(room, text, wrapping()).height(),
                    QFontMetricsF(font, painter.device()).height());
}

// Where everything goes, measured on the device before anything is painted, so that each page
// knows how many there are.
struct PageLayout {
    struct Page {
        std::size_t first = 0; // the table's lines first..end
        // One past the last line; equal to `first` on a page without table lines.
        std::size_t end = 0;
        // Set on the last page alone.
        bool summary = false;
    };

    std::vector<qreal> columns;
    // One for each line of the printout, padding included, by the same index.
    std::vector<qreal> lineHeights;
    qreal headerHeight = 0;
    qreal headingHeight = 0; // the title and the settings, on the first page
    qreal summaryGap = 0;
    qreal summaryHeight = 0;
    // The foot line with the gap that keeps the table off it.
    qreal footHeight = 0;
    std::vector<Page> pages;
};

// Fixes the column widths first, since the height of every wrapped row depends on them, then the
// heights, then deals the lines out to pages. The painter must already be active on the device.
// paintPage repeats the same gaps and texts, so a change to the spacing in one has to be made in
// the other.
PageLayout layOut(QPainter &painter, const PlanPrintout &printout, const PrintFonts &fonts)
{
    QPaintDevice &device = *painter.device();
    const qreal width = device.width();
    const qreal padding = fromPoints(device, CellPadding);
    PageLayout layout;

    const std::vector<qreal> natural = naturalWidths(printout, fonts, device);
    const qreal cap = widthCap(natural, width);
    qreal used = 0;
    for (const qreal column : natural) {
        // Only columns wider than the cap shrink; the others keep their natural width.
        layout.columns.push_back(std::min(column, cap));
        used += layout.columns.back();
    }
    if (!layout.columns.empty() && used < width)
        layout.columns.back() += width - used; // the table spans the page

    // A row is as tall as its tallest wrapped cell. The text room is the column less its padding
    // on both sides, just as paintRow draws it.
    const auto rowHeight = [&](const QStringList &cells, const QFont &font) {
        qreal height = 0;
        for (std::size_t column = 0; column < layout.columns.size(); ++column)
            height = std::max(height,
                              textHeight(painter, font, cells.value(static_cast<qsizetype>(column)),
                                         layout.columns[column] - 2 * padding));
        return height + 2 * padding;
    };
    layout.headerHeight = rowHeight(printout.header, fonts.header);
    for (const PlanPrintout::Line &line : printout.lines)
        layout.lineHeights.push_back(rowHeight(line.cells, fonts.table));

    // The 6 points under the title and the 8 under the settings are the gaps paintPage leaves.
    layout.headingHeight = textHeight(painter, fonts.title, printout.title, width) +
                           fromPoints(device, 6) + fromPoints(device, 8);
    for (const auto &[label, value] : printout.facts)
        layout.headingHeight +=
            textHeight(painter, fonts.text, label + QStringLiteral("：") + value, width);
    layout.summaryGap = fromPoints(device, 8);
    layout.summaryHeight = textHeight(painter, fonts.text, printout.summary, width);
    layout.footHeight = QFontMetricsF(fonts.foot, &device).height() + fromPoints(device, 6);

    // Whole lines on each page, at least one, under the column header.
    const qreal bottom = device.height() - layout.footHeight;
    PageLayout::Page page;
    // Only the first page carries the heading; later pages start below the column header alone.
    qreal y = layout.headingHeight + layout.headerHeight;
    for (std::size_t line = 0; line < layout.lineHeights.size(); ++line) {
        // A line that does not fit opens a new page, unless the current page has no line yet.
        // Without that second condition a very tall line would leave an empty page before it.
        if (y + layout.lineHeights[line] > bottom && page.end > page.first) {
            layout.pages.push_back(page);
            page = {line, line, false};
            y = layout.headerHeight;
        }
        page.end = line + 1;
        y += layout.lineHeights[line];
    }
    // A summary that does not fit under the last lines gets a page of its own, whose empty range
    // tells paintPage to leave out the column header.
    if (y + layout.summaryGap + layout.summaryHeight > bottom && page.end > page.first) {
        layout.pages.push_back(page);
        page = {page.end, page.end, false};
        y = 0;
    }
    page.summary = true;
    // Reached even with no lines at all, so there is at least one page, and an empty table still
    // prints its heading and summary.
    layout.pages.push_back(page);
    return layout;
}

// Draws one row of bordered cells in the painter's current font, which the caller sets beforehand.
// The texts wrap as they did when `height` was measured.
void paintRow(QPainter &painter, const PageLayout &layout, qreal y, qreal height,
              const QStringList &cells, const QColor &colour)
{
    const qreal padding = fromPoints(*painter.device(), CellPadding);
    qreal x = 0;
    for (std::size_t column = 0; column < layout.columns.size(); ++column) {
        const QRectF cell(x, y, layout.columns[column], height);
        // Border and text share the painter's pen, so it is set anew for each in every cell.
        painter.setPen(QPen(RuleColour, fromPoints(*painter.device(), RulePoints)));
        painter.drawRect(cell);
        painter.setPen(colour);
        painter.drawText(cell.adjusted(padding, padding, -padding, -padding),
                         cells.value(static_cast<qsizetype>(column)), wrapping());
        x += layout.columns[column];
    }
}

QColor toneColour(PlanPrintout::Tone tone)
{
    switch (tone) {
    case PlanPrintout::Tone::Free:
        return {0x59, 0x59, 0x59}; // grey that still reads: 7:1 on white
    case PlanPrintout::Tone::Problem:
        return {0x8b, 0x00, 0x00};
    default:
        return Qt::black;
    }
}

// Paints one page from top to bottom with `y` as the running position, taking widths and row
// heights from the layout. Since it needs nothing from the pages before it, pages can be skipped.
void paintPage(QPainter &painter, const PlanPrintout &printout, const PrintFonts &fonts,
               const PageLayout &layout, std::size_t index)
{
    QPaintDevice &device = *painter.device();
    const qreal width = device.width();
    const PageLayout::Page &page = layout.pages[index];
    qreal y = 0;
    // Draws a text over the full width and moves `y` below it.
    const auto paragraph = [&](const QFont &font, const QString &text) {
        const qreal height = textHeight(painter, font, text, width);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y, width, height), text, wrapping());
        y += height;
    };
    if (index == 0) {
        paragraph(fonts.title, printout.title);
        y += fromPoints(device, 6);
        for (const auto &[label, value] : printout.facts)
            paragraph(fonts.text, label + QStringLiteral("：") + value);
        y += fromPoints(device, 8);
    }
    // The first page shows the column header even when the table is empty; a page holding only the
    // summary does not.
    if (index == 0 || page.end > page.first) {
        painter.setFont(fonts.header);
        qreal x = 0;
        // The fill comes first, as paintRow then draws borders and texts over it.
        for (const qreal column : layout.columns) {
            painter.fillRect(QRectF(x, y, column, layout.headerHeight), HeaderFill);
            x += column;
        }
        paintRow(painter, layout, y, layout.headerHeight, printout.header, Qt::black);
        y += layout.headerHeight;
    }
    painter.setFont(fonts.table);
    for (std::size_t line = page.first; line < page.end; ++line) {
        const PlanPrintout::Line &printed = printout.lines[line];
        paintRow(painter, layout, y, layout.lineHeights[line], printed.cells,
                 toneColour(printed.tone));
        y += layout.lineHeights[line];
    }
    if (page.summary) {
        // No gap when the summary opens its own page.
        if (y > 0)
            y += layout.summaryGap;
        paragraph(fonts.text, printout.summary);
    }

    // One line high at the very bottom; the rest of footHeight stays blank above it.
    const QRectF foot(0, device.height() - QFontMetricsF(fonts.foot, &device).height(), width,
                      QFontMetricsF(fonts.foot, &device).height());
    painter.setFont(fonts.foot);
    painter.setPen(Qt::black);
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, printout.title);
    // The total covers the whole printout, so page 2 printed alone still reads as 2 of 3.
    painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("第 %1 页，共 %2 页").arg(index + 1).arg(layout.pages.size()));
}

} // namespace

// Tries the page upright, measures the columns on it and turns it if needed. It belongs before
// paintPlanPages, which lays out to whatever width the device then has.
void setPlanPage(QPagedPaintDevice &device, const PlanPrintout &printout, const QFont &font)
{
    const QMarginsF margins(MarginMillimetres, MarginMillimetres, MarginMillimetres,
                            MarginMillimetres);
    QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins,
                     QPageLayout::Millimeter);
    // Set before measuring, because device.width() follows from the page layout.
    device.setPageLayout(page);
    const PrintFonts fonts(font);
    const std::vector<qreal> natural = naturalWidths(printout, fonts, device);
    const qreal cap = widthCap(natural, device.width());
    const qreal address = QFontMetricsF(fonts.table, &device).horizontalAdvance(WidestAddress) +
                          2 * fromPoints(device, CellPadding);
    // True when a column is squeezed below both its natural width and the address width. With an
    // address of 90, a column of 300 under a cap of 120 just wraps upright; under a cap of 80 the
    // page turns. With an infinite cap nothing is squeezed.
    if (std::any_of(natural.begin(), natural.end(),
                    [&](qreal column) { return std::min(column, address) > cap; })) {
        page.setOrientation(QPageLayout::Landscape);
        device.setPageLayout(page);
    }
}

int paintPlanPages(QPagedPaintDevice &device, const PlanPrintout &printout, const QFont &font,
                   const QPageRanges &ranges)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const PrintFonts fonts(font);
    // The whole printout is laid out even when few pages are wanted, as page breaks and the total
    // depend on all lines.
    const PageLayout layout = layOut(painter, printout, fonts);
    bool first = true;
    for (std::size_t index = 0; index < layout.pages.size(); ++index) {
        // Page ranges count from 1, the index from 0.
        if (!ranges.isEmpty() && !ranges.contains(static_cast<int>(index) + 1))
            continue;
        // The device starts on a fresh page, so a new one is asked for only between painted pages;
        // skipped pages leave no blank sheet.
        if (!first && !device.newPage())
            return 0;
        first = false;
        paintPage(painter, printout, fonts, layout, index);
    }
    // Output may only be finished here, so a failure at this point also counts as not painted.
    if (!painter.end())
        return 0;
    return static_cast<int>(layout.pages.size());
}
