// SPDX-License-Identifier: MIT
// The planner on paper: printing through the print dialog, and the same pages as a PDF file.

#include "ui/plan/PlanWindow.h"

#include "ui/plan/PlanInputModel.h"
#include "ui/plan/PlanPages.h"
#include "ui/plan/PlanPrintout.h"
#include "ui/shared/FileErrors.h"
#include "ui/shared/TableModel.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

PlanPrintout printoutOf(const PlanWindow &window)
{
    return planPrintout(window.input()->plan(), *window.results()->table(), window.summaryText(),
                        window.filePath(),
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

} // namespace

bool PlanWindow::askPrint(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印子网规划"));
    return dialog.exec() == QDialog::Accepted;
}

void PlanWindow::printAsked()
{
    const PlanPrintout printout = printoutOf(*this);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(proposedName(QString())); // the job's name, and the file's when to a file
    setPlanPage(printer, printout, font());      // the dialog offers the page that fits
    if (!m_askPrint(this, printer))
        return;
    const int pages = paintPlanPages(printer, printout, font(), printer.pageRanges());
    const QString target = printer.outputFileName().isEmpty()
                               ? printer.printerName()
                               : QDir::toNativeSeparators(printer.outputFileName());
    if (pages == 0)
        showMessage(QStringLiteral("无法打印到“%1”：打印机没有接受这份规划。").arg(target), true);
    else
        showMessage(QStringLiteral("已打印 %1 页到 %2").arg(pages).arg(target), false);
}

void PlanWindow::exportPdfAsked()
{
    const QString path = choosePath(FileUse::Pdf, proposedName(QStringLiteral(".pdf")));
    if (!path.isEmpty())
        exportPdfTo(path);
}

bool PlanWindow::exportPdfTo(const QString &path)
{
    // Made in memory and written whole, so that a failed write leaves no half a file behind.
    const PlanPrintout printout = printoutOf(*this);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter writer(&bytes);
        writer.setTitle(printout.title);
        writer.setCreator(QStringLiteral("子网规划"));
        setPlanPage(writer, printout, font());
        pages = paintPlanPages(writer, printout, font());
    }
    if (pages == 0) {
        showMessage(QStringLiteral("无法导出到“%1”：无法生成 PDF 页面。")
                        .arg(QDir::toNativeSeparators(path)),
                    true);
        return false;
    }
    if (const std::optional<QString> failure =
            writeWholeFile(path, bytes.data(), QStringLiteral("导出"))) {
        showMessage(*failure, true);
        return false;
    }
    showMessage(
        QStringLiteral("已导出 %1 页 PDF 到 %2").arg(pages).arg(QDir::toNativeSeparators(path)),
        false);
    return true;
}
