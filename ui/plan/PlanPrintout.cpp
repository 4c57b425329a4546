// SPDX-License-Identifier: MIT
#include "ui/plan/PlanPrintout.h"

#include "core/plan/PlanCheck.h"
#include "core/plan/PlanCheckTable.h"
#include "core/plan/PlanTable.h"
#include "ui/plan/PlanResultModel.h"

#include <QFileInfo>

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("是") : QStringLiteral("否");
}

PlanPrintout::Tone toneOf(const PlanResultModel &results, int line)
{
    const auto at = static_cast<std::size_t>(line);
    if (const std::optional<PlanCheck> &check = results.check())
        return check->rows[at].state == VerdictState::Wrong ? PlanPrintout::Tone::Problem
                                                            : PlanPrintout::Tone::Plain;
    if (at >= results.result().rows.size())
        return PlanPrintout::Tone::Free; // the free blocks follow the plan's rows
    // Allocating, only a row that does not fit or is wrong has a reason.
    return results.index(line, results.reasonColumn()).data().toString().isEmpty()
               ? PlanPrintout::Tone::Plain
               : PlanPrintout::Tone::Problem;
}

} // namespace

PlanPrintout planPrintout(const Plan &plan, const PlanResultModel &results, const QString &path,
                          const QString &printed)
{
    PlanPrintout printout;
    printout.title = QStringLiteral("子网规划");
    if (!path.isEmpty())
        printout.title += QStringLiteral(" — ") + QFileInfo(path).fileName();

    const QString parent = QString::fromStdString(plan.parent).trimmed();
    const bool checking = results.isChecking();
    printout.facts = {
        {QStringLiteral("父网络"), parent.isEmpty() ? QStringLiteral("（未填写）") : parent}};
    if (parentFamily(plan.parent) == Family::V6) {
        printout.facts.push_back(
            {QStringLiteral("按 4 位边界 (nibble)"), yesNo(plan.options.nibble)});
    } else {
        printout.facts.push_back(
            {QStringLiteral("每个子网加一个网关地址"), yesNo(plan.options.gateway)});
        printout.facts.push_back(
            {QStringLiteral("两台主机的链路用 /31"), yesNo(plan.options.p2p31)});
    }
    printout.facts.insert(
        printout.facts.end(),
        {
            {QStringLiteral("预留增长"), QStringLiteral("%1%").arg(plan.options.growthPercent)},
            {QStringLiteral("方式"), !checking ? QStringLiteral("按主机数分配")
                                     : results.columnCount() > PlanCheckTable::Reference
                                         ? QStringLiteral("检查我的答案（附参考答案）")
                                         : QStringLiteral("检查我的答案")},
            {QStringLiteral("日期"), printed},
        });

    const int columns = results.columnCount();
    for (int column = 0; column < columns; ++column)
        printout.header << results.headerData(column, Qt::Horizontal).toString();
    const int count = results.rowCount();
    printout.lines.reserve(static_cast<std::size_t>(count));
    for (int line = 0; line < count; ++line) {
        PlanPrintout::Line entry{{}, toneOf(results, line)};
        for (int column = 0; column < columns; ++column)
            entry.cells << results.index(line, column).data().toString();
        printout.lines.push_back(std::move(entry));
    }
    printout.summary = QString::fromStdString(checking ? checkSummaryText(*results.check())
                                                       : planSummaryText(results.result()));
    return printout;
}
