// SPDX-License-Identifier: MIT
#pragma once

#include "core/address/Ipv6Report.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class LargeTableView;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class TForm1;
class TableExport;
class TableModel;

// "IPv6 子网": an IPv6 address typed or pasted in any valid text, with its prefix length by
// spin box and slider, and at once its forms, network, counts, type and scope, reverse DNS
// names, bits and, from a MAC address, its EUI-64 interface identifier and SLAAC address. A
// text that is no address says why and leaves the results as they were. Below, the prefix
// split at a longer length as a list of up to 2^64 subnets, with a 跳到 field that takes a
// subnet number or an address; its rows are copied and exported as 子网列表's are. One per
// main window, non-modal, closed by Esc.
class Ipv6Window : public QWidget
{
    Q_OBJECT

public:
    explicit Ipv6Window(TForm1 &form);

    // Opens the window of `form` (made on first use), raised and active.
    static Ipv6Window *showFor(TForm1 &form);
    // Shows `prefix` as if it had been typed: its network and length in the input.
    void showPrefix(const IpPrefix &prefix);

    // The fields as "名称：值" lines, as "复制全部结果" copies them.
    QString resultsText() const;
    // The selected subnets as tab-separated lines under the column names, as Ctrl+C copies them.
    QString selectedSubnetsText() const;

    // "导出 CSV…": every subnet of the split the list shows, as the list shows them, into a file
    // the user chooses; a split of more than MaxExportRows subnets is refused with a warning
    // that says how to export less.
    void exportCsv();
    QString proposedFileName() const;
    TableExport &exporter() const { return *m_export; }
    // 2^24 subnets, about 1.8 GB of CSV: as many as the longest list 子网列表 shows of a
    // classful network. A spreadsheet takes far fewer; `split` streams any number.
    static constexpr std::uint64_t MaxExportRows = std::uint64_t{1} << 24;

private:
    void addressEdited();
    void prefixChanged(int prefix);
    void showResults();
    void showSubnets();
    void jump();
    void copySubnets();
    void showListMenu(const QPoint &globalPos);

    QLineEdit *m_input;
    QLabel *m_reason;
    QSpinBox *m_prefix;
    QSlider *m_slider;
    QLineEdit *m_mac;
    std::array<QWidget *, Ipv6FieldCount> m_fields{};
    QLabel *m_binary;
    QPushButton *m_copyAll;
    QPushButton *m_copyCanonical;
    QPushButton *m_copyNetwork;
    QSpinBox *m_subnetLength;
    QLineEdit *m_jumpTo;
    QPushButton *m_jump;
    QPushButton *m_exportButton;
    TableExport *m_export;
    QLabel *m_listNote;
    TableModel *m_subnets;
    LargeTableView *m_list;
    // The list follows the keys when they pause, once for many keys.
    QTimer *m_listTimer;

    // The last address read, shown until another one reads; none before the first.
    std::optional<Ipv6Text> m_address;
    Ipv6Report m_report;
    // The split the list shows; a length of -1 before the first.
    IpPrefix m_splitParent{IpAddress{}, 0};
    int m_splitLength = -1;
};
