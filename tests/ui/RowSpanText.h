// SPDX-License-Identifier: MIT
#pragma once

#include "ui/shared/LargeTableView.h"

#include <QTest>

// How Qt Test prints a span of selected rows when a comparison fails.
inline char *toString(const LargeTableView::RowSpan &span)
{
    return QTest::toString(QStringLiteral("%1..%2").arg(span.first).arg(span.last));
}
