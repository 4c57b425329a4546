// SPDX-License-Identifier: MIT
#include "ui/plan/PlanWindow.h"

void PlanWindow::printAsked() {}

void PlanWindow::exportPdfAsked() {}

bool PlanWindow::exportPdfTo(const QString &path)
{
    Q_UNUSED(path);
    return false;
}
