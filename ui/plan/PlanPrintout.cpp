// SPDX-License-Identifier: MIT
#include "ui/plan/PlanPrintout.h"

#include "core/plan/PlanCheckTable.h"

#include <QFileInfo>

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("是") : QStringLiteral("否");
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// Reduces the table's row kinds to the three tones of a printout; any kind but spare and problem
// prints plain.
PlanPrintout::Tone toneOf(const table::Table &results, std::uint64_t line)
{
    switch (results.rowKind(line)) {
    case table::Table::RowKind::Spare:
        return PlanPrintout::Tone::Free;
    case table::Table::RowKind::Problem:
        return PlanPrintout::Tone::Problem;
    default:
        return PlanPrintout::Tone::Plain;
    }
}

} // namespace

// Copies everything the pages show into texts, so painting needs neither the plan nor the table
// afterwards. The facts are listed in printing order: parent, the options that apply to its
// family, growth, mode and date. Header and lines come straight from the result table, cell by
// cell.
PlanPrintout planPrintout(const Plan &plan, const table::Table &results, const QString &summary,
                          const QString &path, const QString &printed)
{
    PlanPrintout printout;
    printout.title = QStringLiteral("子网规划");
    if (!path.isEmpty())
        printout.title += QStringLiteral(" — ") + QFileInfo(path).fileName();

    // Trimmed for show only, so a parent of nothing but spaces prints as not filled in.
    const QString parent = QString::fromStdString(plan.parent).trimmed();
    // The type of the table tells a check of the user's answers from an allocation; the plan is
    // not asked.
    const bool checking = dynamic_cast<const PlanCheckTable *>(&results) != nullptr;
    printout.facts = {
        {QStringLiteral("父网络"), parent.isEmpty() ? QStringLiteral("（未填写）") : parent}};
    // Only the options of the parent's family are printed; any parent not taken as IPv6 gets the
    // gateway and /31 lines.
    if (parentFamily(plan.parent) == Family::V6) {
        printout.facts.push_back(
            {QStringLiteral("按 4 位边界 (nibble)"), yesNo(plan.options.nibble)});
    } else {
        printout.facts.push_back(
            {QStringLiteral("每个子网加一个网关地址"), yesNo(plan.options.gateway)});
        printout.facts.push_back(
            {QStringLiteral("两台主机的链路用 /31"), yesNo(plan.options.p2p31)});
    }
    // A growth of 20 prints as "20%". The reference column exists only if the column count exceeds
    // its index, which tells the two kinds of check apart.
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

    const int columns = static_cast<int>(results.columnCount());
    // A string_view need not end in a null character, so its size is passed along.
    for (const std::string_view name : results.columns())
        printout.header << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // lastRow() is itself a row, so the loop below runs at least once and an empty table has to be
    // kept out here. Its header is still printed.
    if (!results.isEmpty()) {
        printout.lines.reserve(static_cast<std::size_t>(results.lastRow() + 1));
        for (std::uint64_t line = 0; line <= results.lastRow(); ++line) {
            PlanPrintout::Line entry{{}, toneOf(results, line)};
            for (int column = 0; column < columns; ++column)
                entry.cells << fromUtf8(results.cellText(line, column));
            printout.lines.push_back(std::move(entry));
        }
    }
    printout.summary = summary;
    return printout;
}
