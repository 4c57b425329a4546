// SPDX-License-Identifier: MIT
#include "ui/summary/BinaryView.h"

#include <QFontDatabase>
#include <QTextCursor>

#include <algorithm>

namespace {

// Writes one row: the 32 bits in four groups, the first `marked` in `prefix` format, then the
// label. Groups are separated by a space, as the main window shows them in four fields.
void writeRow(QTextCursor &cursor, const BinaryView::Row &row, int marked,
              const QTextCharFormat &plain, const QTextCharFormat &prefix)
{
    for (int bit = 0; bit < 32; ++bit) {
        if (bit > 0 && bit % 8 == 0)
            cursor.insertText(QStringLiteral(" "), plain);
        const bool one = (row.address >> (31 - bit)) & 1U;
        cursor.insertText(one ? QStringLiteral("1") : QStringLiteral("0"),
                          bit < marked ? prefix : plain);
    }
    cursor.insertText(QStringLiteral("  ") + row.label, plain);
}

} // namespace

BinaryView::BinaryView(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setAccessibleName(QStringLiteral("二进制"));
    // The widget's own font, and of normal weight: the window's bold font would otherwise
    // reach the document when the window sets it, and no digit would stand out in bold.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(font().pixelSize() > 0 ? font().pixelSize() : 13);
    fixed.setWeight(QFont::Normal);
    setFont(fixed);
}

void BinaryView::showRows(const std::vector<Row> &inputs, long long more, const Row &summary,
                          int markedBits)
{
    clear();
    QTextCharFormat plain;
    QTextCharFormat prefix;
    prefix.setFontWeight(QFont::Bold);
    prefix.setForeground(QColor(0xC0, 0x00, 0x00));
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    const auto shown = std::min<std::size_t>(inputs.size(), MaxRows);
    for (std::size_t i = 0; i < shown; ++i) {
        writeRow(cursor, inputs[i], markedBits, plain, prefix);
        cursor.insertBlock();
    }
    const long long left = more + static_cast<long long>(inputs.size() - shown);
    if (left > 0) {
        cursor.insertText(QStringLiteral("……另有 %1 条未列出").arg(left), plain);
        cursor.insertBlock();
    }
    writeRow(cursor, summary, markedBits, plain, prefix);
    cursor.insertBlock();
    cursor.insertText(
        QStringLiteral("红色粗体：全部输入共有的前 %1 位，即汇总的掩码位数。").arg(markedBits),
        plain);
    cursor.endEditBlock();
}

void BinaryView::showNothing(const QString &why)
{
    setPlainText(why);
}
