// SPDX-License-Identifier: MIT
#pragma once

#include <QTextEdit>

#include <cstdint>
#include <vector>

// The inputs in binary, four groups of eight digits as the main window shows them, with the
// bits of the summary's common prefix in bold red: a student sees which bits all inputs share
// and so why the summary is as long as it is. The summary itself is the last line.
class BinaryView : public QTextEdit
{
    Q_OBJECT

public:
    struct Row {
        QString label; // "10.1.193.0/24", "汇总 10.1.192.0/21"
        std::uint32_t address = 0;
    };

    // At most this many input rows are written; the rest are counted.
    static constexpr int MaxRows = 64;

    explicit BinaryView(QWidget *parent = nullptr);

    // `inputs` beyond MaxRows are left out and `more` more are counted beside them.
    void showRows(const std::vector<Row> &inputs, long long more, const Row &summary,
                  int markedBits);
    void showNothing(const QString &why);
};
