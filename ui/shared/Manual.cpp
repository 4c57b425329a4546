// SPDX-License-Identifier: MIT
#include "ui/shared/Manual.h"

#include <QString>
#include <QWidget>

void openManual(QWidget &from, const QString &section)
{
    Q_UNUSED(from);
    Q_UNUSED(section);
}
