// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct Plan;
namespace table {
class Table;
}

// What a printed plan says, as texts: a heading, the plan's settings, the result table as the
// window shows it (every line, the 空闲 blocks included) and the summary line under it. Built
// from the window's state when it is printed or exported; PlanPages lays it out on paper.
struct PlanPrintout {
    // How a line is set off on paper, as the window sets it off on screen.
    enum class Tone { Plain, Free, Problem };
    struct Line {
        QStringList cells;
        Tone tone = Tone::Plain;
    };

    QString title;
    std::vector<std::pair<QString, QString>> facts; // label and value, one line each
    QStringList header;
    std::vector<Line> lines;
    QString summary;
};

// The printout of `plan` with the results as the window shows them (a plan's result with its
// 说明 column, or its check) and the summary line under them, titled after `path` (the plan's
// file, or empty) and dated `printed` ("2026-12-16 18:40").
PlanPrintout planPrintout(const Plan &plan, const table::Table &results, const QString &summary,
                          const QString &path, const QString &printed);
