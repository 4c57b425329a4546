// SPDX-License-Identifier: MIT
#include "ui/ipv6/Ipv6Window.h"

#include "core/address/SubnetIndex.h"
#include "core/list/SplitTable.h"
#include "core/table/TableWriter.h"
#include "ui/main/Unit1.h"
#include "ui/shared/LargeTableView.h"
#include "ui/shared/Manual.h"
#include "ui/shared/OwnWindow.h"
#include "ui/shared/TableExport.h"
#include "ui/shared/TableModel.h"
#include "ui/shared/WindowMenu.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

namespace {

// Turns an address, a prefix length and a MAC text into a report of fields and a list of subnets.
// An address that reads is kept in m_address; showResults() builds m_report from it and the other
// inputs, then starts m_listTimer, which calls showSubnets() after a pause. showSubnets() gives
// the model its table and records the split in m_splitParent and m_splitLength, which copying,
// exporting and jumping read. jump() and exportCsv() therefore stop the timer and call
// showSubnets() themselves before they use the split.
QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The most rows Ctrl+C copies: more would not fit the clipboard of every desktop.
constexpr int MaxCopyRows = 65536;

QString labelOf(Ipv6Field field)
{
    return QString::fromUtf8(ipv6FieldLabel(field));
}

} // namespace

// The widgets get their starting values before any signal is connected, so building the window
// runs none of its slots. The widgets, the timer and the model have this window as their QObject
// parent and are deleted with it.
Ipv6Window::Ipv6Window(TForm1 &form)
    : QWidget(&form, Qt::Window), m_input(new QLineEdit(this)), m_reason(new QLabel(this)),
      m_prefix(new QSpinBox(this)), m_slider(new QSlider(Qt::Horizontal, this)),
      m_mac(new QLineEdit(this)), m_binary(new QLabel(this)),
      m_copyAll(new QPushButton(QStringLiteral("复制全部结果"), this)),
      m_copyCanonical(new QPushButton(QStringLiteral("复制规范形式"), this)),
      m_copyNetwork(new QPushButton(QStringLiteral("复制网络"), this)),
      m_subnetLength(new QSpinBox(this)), m_jumpTo(new QLineEdit(this)),
      m_jump(new QPushButton(QStringLiteral("跳到"), this)),
      m_exportButton(new QPushButton(QStringLiteral("导出 CSV…"), this)),
      m_export(new TableExport(*this, QStringLiteral("IPv6 子网"), QStringLiteral("ipv6Message"))),
      m_listNote(new QLabel(this)), m_subnets(new TableModel(this)),
      m_list(new LargeTableView(this)), m_listTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("Ipv6Window"));
    setWindowTitle(QStringLiteral("IPv6 子网"));
    setAccessibleName(QStringLiteral("IPv6 子网"));
    setFont(TForm1::windowFont()); // windows do not inherit their parent's font

    m_input->setObjectName(QStringLiteral("address"));
    m_input->setAccessibleName(QStringLiteral("IPv6 地址"));
    m_input->setPlaceholderText(QStringLiteral("如 2001:db8::1/64 或 fe80::1%eth0"));
    m_input->setToolTip(QStringLiteral("IPv6 地址，可带区域（%eth0）和前缀长度（/64）"));
    // The reason a text is refused, in its own line so that the results do not move.
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setTextFormat(Qt::PlainText);
    // Ignored horizontally: a long reason is cut off at the label's edge and does not ask for a
    // wider window.
    m_reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing());
    QPalette warning = m_reason->palette();
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    m_reason->setPalette(warning);

    m_prefix->setObjectName(QStringLiteral("prefix"));
    m_prefix->setAccessibleName(QStringLiteral("前缀长度"));
    // The slider below has the same range, so a value copied from one control to the other is
    // never clamped.
    m_prefix->setRange(0, 128);
    m_prefix->setValue(64);
    m_prefix->setPrefix(QStringLiteral("/"));
    m_slider->setObjectName(QStringLiteral("prefixSlider"));
    m_slider->setAccessibleName(QStringLiteral("前缀长度"));
    m_slider->setRange(0, 128);
    m_slider->setValue(64);
    m_slider->setPageStep(4); // a nibble: reverse zones and plans keep to them

    m_mac->setObjectName(QStringLiteral("mac"));
    m_mac->setAccessibleName(QStringLiteral("MAC 地址"));
    m_mac->setPlaceholderText(QStringLiteral("如 00-1A-2B-3C-4D-5E"));
    m_mac->setToolTip(
        QStringLiteral("MAC 地址：00-1A-2B-3C-4D-5E、00:1a:2b:3c:4d:5e 或 001a.2b3c.4d5e"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Each call fills one grid row and moves `row` on, which is captured by reference because the
    // code between the calls advances it too. The buddy lets a label's & key put the focus in the
    // widget.
    auto addRow = [this, grid, &row](const QString &label, QWidget *widget) {
        auto *name = new QLabel(label, this);
        name->setBuddy(widget);
        grid->addWidget(name, row, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(widget, row, 1, 1, 2);
        ++row;
    };
    addRow(QStringLiteral("地址(&A)："), m_input);
    grid->addWidget(m_reason, row++, 1, 1, 2);
    auto *prefixLabel = new QLabel(QStringLiteral("前缀长度(&P)："), this);
    prefixLabel->setBuddy(m_prefix);
    grid->addWidget(prefixLabel, row, 0, Qt::AlignRight);
    grid->addWidget(m_prefix, row, 1);
    grid->addWidget(m_slider, row++, 2);
    // The extra width goes to column 2: the slider and the fields that span both columns grow, and
    // the spin box stays narrow.
    grid->setColumnStretch(2, 1);

    // With a fixed-width font the bits of the two lines stand under each other.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int k = 0; k < Ipv6FieldCount; ++k) {
        const auto which = static_cast<Ipv6Field>(k);
        // The MAC input stands directly before the interface identifier field; resultsText() puts
        // its MAC line at the same place.
        if (which == Ipv6Field::InterfaceId)
            addRow(QStringLiteral("MAC 地址(&M)："), m_mac);
        // Every field but the bits is a read-only line edit. showResults() relies on that: it
        // tells the two kinds apart by casting to QLineEdit.
        QWidget *shown = m_binary;
        if (which != Ipv6Field::Binary) {
            auto *line = new QLineEdit(this);
            line->setReadOnly(true);
            shown = line;
        } else {
            m_binary->setFont(fixed);
            m_binary->setTextFormat(Qt::PlainText);
            // Not selectable: a selectable label keeps a text document that every key would
            // build again. "复制全部结果" copies the bits.
            // Of a fixed size, so that a new text lays nothing out again: 70 characters a
            // line at the most (four groups, their spaces and the boundary's "| ").
            const QFontMetrics metrics(fixed);
            m_binary->setFixedSize(metrics.horizontalAdvance(QString(70, u'0')) + 2,
                                   2 * metrics.lineSpacing() + 4);
        }
        shown->setObjectName(QStringLiteral("field%1").arg(k));
        shown->setAccessibleName(labelOf(which));
        m_fields[static_cast<std::size_t>(k)] = shown;
        addRow(labelOf(which) + QStringLiteral("："), shown);
    }

    for (QPushButton *button : {m_copyAll, m_copyCanonical, m_copyNetwork})
        button->setAutoDefault(false);
    m_copyAll->setObjectName(QStringLiteral("copyAll"));
    m_copyCanonical->setObjectName(QStringLiteral("copyCanonical"));
    m_copyNetwork->setObjectName(QStringLiteral("copyNetwork"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_copyCanonical);
    buttons->addWidget(m_copyNetwork);
    buttons->addWidget(m_copyAll);

    m_subnetLength->setObjectName(QStringLiteral("subnetLength"));
    m_subnetLength->setAccessibleName(QStringLiteral("子网前缀长度"));
    m_subnetLength->setPrefix(QStringLiteral("/"));
    // Fits the starting prefix of /64; showSubnets() sets the range again for each parent prefix.
    m_subnetLength->setRange(64, 128);
    m_subnetLength->setValue(64);
    m_subnetLength->setToolTip(QStringLiteral("把当前前缀分成这个长度的子网（最多长 64 位）"));
    m_jumpTo->setObjectName(QStringLiteral("jumpTo"));
    m_jumpTo->setAccessibleName(QStringLiteral("跳到"));
    m_jumpTo->setPlaceholderText(QStringLiteral("序号或地址"));
    m_jumpTo->setToolTip(QStringLiteral("子网的序号（从 0 起），或一个地址：跳到包含它的子网"));
    m_jump->setObjectName(QStringLiteral("jump"));
    m_jump->setAutoDefault(false);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setAccessibleName(QStringLiteral("导出 CSV"));
    m_exportButton->setToolTip(
        QStringLiteral("把列表的全部子网保存为 CSV 文件（UTF-8），可用电子表格打开；"
                       "最多 %1 个子网")
            .arg(QLocale(QLocale::Chinese, QLocale::China).toString(qulonglong{MaxExportRows})));
    m_exportButton->setAutoDefault(false);
    m_listNote->setObjectName(QStringLiteral("listNote"));
    m_listNote->setTextFormat(Qt::PlainText);
    m_listNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_listNote->setFixedHeight(m_listNote->fontMetrics().lineSpacing());
    m_list->setObjectName(QStringLiteral("subnets"));
    m_list->setAccessibleName(QStringLiteral("子网列表"));
    m_list->setModel(m_subnets);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHintedRows(8);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    const QFontMetrics metrics(font());
    // The longest plain IPv6 text has 39 characters: eight groups of four digits and seven colons.
    // The 12 pixels leave room around the text.
    const int addressWidth = metrics.horizontalAdvance(QString(39, u'f')) + 12;
    // The highest number, 2^64 - 1 = 18446744073709551615, has 20 digits.
    m_list->setColumnWidth(0, metrics.horizontalAdvance(QString(20, u'0')) + 12);
    m_list->setColumnWidth(1, addressWidth + metrics.horizontalAdvance(QStringLiteral("/128")));
    m_list->setColumnWidth(2, addressWidth);
    m_list->setColumnWidth(3, addressWidth);
    auto *listBar = new QHBoxLayout;
    auto *lengthLabel = new QLabel(QStringLiteral("子网长度(&L)："), this);
    lengthLabel->setBuddy(m_subnetLength);
    auto *jumpLabel = new QLabel(QStringLiteral("跳到(&J)："), this);
    jumpLabel->setBuddy(m_jumpTo);
    listBar->addWidget(lengthLabel);
    listBar->addWidget(m_subnetLength);
    listBar->addSpacing(12);
    listBar->addWidget(jumpLabel);
    listBar->addWidget(m_jumpTo, 1);
    listBar->addWidget(m_jump);
    listBar->addSpacing(12);
    listBar->addWidget(m_exportButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *bar = new QMenuBar(this);
    QMenu *help = bar->addMenu(QStringLiteral("帮助(&H)"));
    QAction *manual = help->addAction(QStringLiteral("使用说明"), this,
                                      [this] { openManual(*this, QStringLiteral("ipv6")); });
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    addWindowMenu(*bar, form, help);
    layout->setMenuBar(bar);
    layout->addLayout(grid);
    layout->addLayout(listBar);
    layout->addWidget(m_listNote);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // The reason's line changes with every refused text; the window's smallest size must not
    // be worked out again at every key.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // With the layout's own constraint off, the minimum has to be set by hand, once, after all
    // widgets are in place.
    setMinimumSize(layout->minimumSize());
    resize(std::max(width(), sizeHint().width()), sizeHint().height());
    placeBeside(*this, form);

    connect(m_input, &QLineEdit::textChanged, this, &Ipv6Window::addressEdited);
    // Both controls lead to the same slot, which sets the other one to match.
    connect(m_prefix, &QSpinBox::valueChanged, this, &Ipv6Window::prefixChanged);
    connect(m_slider, &QSlider::valueChanged, this, &Ipv6Window::prefixChanged);
    // The slot takes no argument, so the MAC text is dropped here and showResults() reads it from
    // the field again.
    connect(m_mac, &QLineEdit::textChanged, this, &Ipv6Window::showResults);
    // qOverload<>() picks start() without an argument. The start(int) overload would take the new
    // prefix length as the interval in milliseconds.
    connect(m_subnetLength, &QSpinBox::valueChanged, m_listTimer, qOverload<>(&QTimer::start));
    connect(m_jump, &QPushButton::clicked, this, &Ipv6Window::jump);
    connect(m_jumpTo, &QLineEdit::returnPressed, this, &Ipv6Window::jump);
    connect(m_list, &LargeTableView::copyRequested, this, &Ipv6Window::copySubnets);
    connect(m_list, &LargeTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { showListMenu(m_list->viewport()->mapToGlobal(pos)); });
    connect(m_exportButton, &QPushButton::clicked, this, &Ipv6Window::exportCsv);
    // Whatever the result, the button that exportCsv() disabled comes back; only a written file
    // changes the note.
    connect(m_export, &TableExport::finished, this, [this](CsvExport::Result result) {
        m_exportButton->setEnabled(true);
        if (result == CsvExport::Result::Written)
            m_listNote->setText(m_export->doneText());
    });
    // A start() while the timer runs begins the wait again, so a burst of changes ends in one call
    // of showSubnets(), 30 ms after the last.
    m_listTimer->setSingleShot(true);
    // The list follows once the keys pause: painting its rows again would take more than the
    // key itself, which shows its results at once.
    m_listTimer->setInterval(30);
    connect(m_listTimer, &QTimer::timeout, this, &Ipv6Window::showSubnets);
    auto copy = [](const QString &text) { QGuiApplication::clipboard()->setText(text); };
    connect(m_copyAll, &QPushButton::clicked, this, [this, copy] { copy(resultsText()); });
    // Copied from m_report and not from the widget, so this is the value of the last address that
    // read, even when the input has since been refused.
    connect(m_copyCanonical, &QPushButton::clicked, this,
            [this, copy] { copy(fromUtf8(field(m_report, Ipv6Field::Canonical))); });
    connect(m_copyNetwork, &QPushButton::clicked, this,
            [this, copy] { copy(fromUtf8(field(m_report, Ipv6Field::Network))); });
}

Ipv6Window *Ipv6Window::showFor(TForm1 &form)
{
    return showOwnWindow<Ipv6Window>(form);
}

void Ipv6Window::showPrefix(const IpPrefix &prefix)
{
    // The textChanged signal runs addressEdited(), which sets both prefix controls from the
    // written length. If the input already holds this very text, Qt emits nothing and all stays as
    // it is.
    m_input->setText(fromUtf8(prefixText(prefix))); // read as a typed text is
}

void Ipv6Window::addressEdited()
{
    const QString text = m_input->text();
    // An emptied input is no error: the reason goes, while m_address and the results stay.
    if (text.trimmed().isEmpty()) {
        m_reason->clear();
        return;
    }
    const Ipv6Reading reading = readIpv6Text(text.toStdString());
    if (const auto *wrong = std::get_if<WrongAddress>(&reading)) {
        m_reason->setText(fromUtf8(wrong->reason));
        return;
    }
    m_reason->clear();
    // Stored only after the text has read, so a refused text never replaces the last good address.
    m_address = std::get<Ipv6Text>(reading);
    // A text without a length leaves the controls alone, and the address is reported with the
    // length they already show.
    if (const auto prefix = m_address->prefix) {
        // Shown by both controls, and computed once below.
        const QSignalBlocker blockSpin(m_prefix), blockSlider(m_slider);
        m_prefix->setValue(*prefix);
        m_slider->setValue(*prefix);
    }
    showResults();
}

void Ipv6Window::prefixChanged(int prefix)
{
    {
        // One of the two controls already has the value; setting the other without the blockers
        // would call this slot a second time.
        const QSignalBlocker blockSpin(m_prefix), blockSlider(m_slider);
        m_prefix->setValue(prefix);
        m_slider->setValue(prefix);
    }
    // A length written in the input follows, so that the input and the results agree.
    if (m_address && m_address->prefix && *m_address->prefix != prefix) {
        QString text = m_input->text();
        // Looks for the last slash, plain or full-width (U+FF0F), and replaces everything from it
        // on: "2001:db8::1/64" with a new length of 48 becomes "2001:db8::1/48". A full-width
        // slash turns into a plain one.
        const qsizetype slash =
            std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QChar(0xFF0F)));
        // There may be no slash although the last address had a length, for instance when the
        // input was emptied since. Then the kept address is reported with the new length and the
        // input is left alone.
        if (slash >= 0) {
            text.replace(slash, text.size() - slash, QStringLiteral("/%1").arg(prefix));
            m_input->setText(text); // reads it again, and shows the results
            return;
        }
    }
    showResults();
}

void Ipv6Window::showResults()
{
    if (!m_address)
        return; // nothing read yet
    // Kept as a member because the copy buttons and resultsText() read it later. The length comes
    // from the spin box, so both controls must be set before this runs.
    m_report = ipv6Report(*m_address, m_prefix->value(), m_mac->text().toStdString());
    for (int k = 0; k < Ipv6FieldCount; ++k) {
        const QString text = fromUtf8(m_report[static_cast<std::size_t>(k)]);
        QWidget *shown = m_fields[static_cast<std::size_t>(k)];
        // The cast gives null for the label with the bits, which goes to the else branch.
        if (auto *line = qobject_cast<QLineEdit *>(shown)) {
            // Most fields stay as they were at a key; only the others are painted again.
            if (line->text() != text) {
                line->setText(text);
                // setText() leaves the cursor at the end, which would scroll a value longer than
                // its field; position 0 shows its beginning.
                line->setCursorPosition(0);
            }
        } else {
            m_binary->setText(text);
        }
    }
    // The list is not touched here, only asked to follow, so m_splitParent and m_splitLength may
    // lag behind the controls until the timer fires.
    m_listTimer->start();
}

void Ipv6Window::showSubnets()
{
    if (!m_address)
        return;
    const IpPrefix parent(m_address->address, m_prefix->value());
    // At most 64 bits longer, so that every subnet has a 64-bit 序号.
    m_subnetLength->setRange(parent.length(), std::min(128, parent.length() + 64));
    // The same split (another address in the prefix, a MAC address) keeps its rows.
    if (!(parent == m_splitParent) || m_subnetLength->value() != m_splitLength) {
        m_splitParent = parent;
        m_splitLength = m_subnetLength->value();
        // A new table drops the rows shown so far. The split is recorded just before, so that the
        // members describe the table the model holds.
        m_subnets->setTable(std::make_unique<SplitTable>(parent, m_splitLength, false));
    }
    // The count is worked out as text because a split 64 bits longer has 2^64 subnets, one more
    // than a 64-bit integer can hold. The numbers of the first and last row fit, as they end at
    // 2^64 - 1.
    m_listNote->setText(
        QStringLiteral("%1 分成 /%2：共 %3 个子网，显示序号 %4 到 %5")
            .arg(QString::fromStdString(prefixText(parent)))
            .arg(m_subnetLength->value())
            .arg(QString::fromStdString(
                withThousands(powerOfTwoText(m_subnetLength->value() - parent.length()))))
            .arg(m_subnets->firstShown())
            .arg(m_subnets->firstShown() + static_cast<std::uint64_t>(m_subnets->rowCount() - 1)));
}

void Ipv6Window::jump()
{
    // The call below does the timer's work now, so the pending one is not needed.
    m_listTimer->stop();
    showSubnets(); // the list of what is shown now, not of before the last key
    if (!m_address)
        return;
    const QString text = m_jumpTo->text().trimmed();
    const IpPrefix &parent = m_splitParent;
    const int length = m_splitLength;
    // The highest subnet number, not the count: a /56 split into /64 has 256 subnets and gives
    // 255. The table exists here because an address has been read and showSubnets() has run.
    const std::uint64_t lastIndex = m_subnets->table()->lastRow();
    std::optional<std::uint64_t> index = readSubnetIndex(text.toStdString());
    // Digits alone are a number, also one past 2^64 - 1, never an address.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    // Two ways to be out of range: a number above the last one, such as 300 where 255 is the last,
    // and digits too long for 64 bits, such as 18446744073709551616, which give no index at all.
    // The test for an empty text is needed because std::all_of() is true for an empty range.
    if ((index && *index > lastIndex) || (digits && !index)) {
        m_listNote->setText(QStringLiteral("序号 %1 超出 0..%2").arg(text).arg(lastIndex));
        return;
    }
    if (!index) {
        const Ipv6Reading reading = readIpv6Text(text.toStdString());
        if (const auto *wrong = std::get_if<WrongAddress>(&reading)) {
            m_listNote->setText(
                QStringLiteral("“%1”不是序号，也不是地址：%2").arg(text, fromUtf8(wrong->reason)));
            return;
        }
        const IpAddress address = std::get<Ipv6Text>(reading).address;
        // Finds the subnet that holds the address: in 2001:db8::/48 split into /64, the address
        // 2001:db8:0:5::1 is in number 5. There is no index for an address outside the parent.
        index = subnetIndexOf(parent, length, address);
        if (!index) {
            m_listNote->setText(
                QStringLiteral("地址 %1 不在 %2 中")
                    .arg(fromUtf8(canonicalText(address)), fromUtf8(prefixText(parent))));
            return;
        }
    }
    // Taken before the note is written, as this call can move the rows shown. The split has not
    // changed since the start of the method, so the next showSubnets() sets no new table and `row`
    // still holds.
    const int row = m_subnets->rowOf(*index);
    showSubnets(); // the note names the rows shown now
    m_list->setCurrentRow(row);
    // The keyboard goes to the list, so that the arrow keys and Ctrl+C work from the row jumped
    // to.
    m_list->setFocus(Qt::OtherFocusReason);
}

// Writes the selection as it stands, without the row limit: copySubnets() checks MaxCopyRows
// before it calls this.
QString Ipv6Window::selectedSubnetsText() const
{
    const QList<LargeTableView::RowSpan> spans = m_list->selectedRowSpans();
    // Without a selection the text is empty, with no line of column names either.
    if (spans.isEmpty())
        return {};
    std::vector<table::RowSpan> rows;
    // The view counts the rows it shows, the table counts from the start of the split; tableRow()
    // turns both ends of a span from one into the other.
    for (const LargeTableView::RowSpan &span : spans)
        rows.push_back({m_subnets->tableRow(span.first), m_subnets->tableRow(span.last)});
    // The text is written from a table of its own, made from the same split, so the one the list
    // paints from is not involved.
    SplitTable split(m_splitParent, m_splitLength, false);
    return QString::fromStdString(table::tableText(split, table::Style::Tsv, rows));
}

void Ipv6Window::copySubnets()
{
    const int rows = m_list->selectedRowCount();
    // Nothing selected leaves the clipboard as it was.
    if (rows == 0)
        return;
    // Checked on the row count, before any text is built: a selection can run to far more rows
    // than a text in memory should hold. The refusal goes to the note and the clipboard keeps its
    // content.
    if (rows > MaxCopyRows) {
        m_listNote->setText(
            QStringLiteral("选中了 %1 行，超过了复制的上限 %2 行").arg(rows).arg(MaxCopyRows));
        return;
    }
    QGuiApplication::clipboard()->setText(selectedSubnetsText());
}

// The menu is made anew each time, so its entries are enabled by the selection and the export
// state of this moment. It lives on the stack, and exec() returns only once it has closed.
void Ipv6Window::showListMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    const bool rows = m_list->rowCount() > 0;
    QAction *copy = menu.addAction(QStringLiteral("复制选中的行"), this, &Ipv6Window::copySubnets);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(m_list->selectedRowCount() > 0);
    QAction *all = menu.addAction(QStringLiteral("全选"), m_list, &LargeTableView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(rows);
    menu.addSeparator();
    // exportCsv() disables the button while a file is written, so its state tells here whether
    // another export may start.
    menu.addAction(QStringLiteral("导出 CSV…"), this, &Ipv6Window::exportCsv)
        ->setEnabled(m_exportButton->isEnabled() && rows);
    menu.exec(globalPos);
}

QString Ipv6Window::proposedFileName() const
{
    // ":" is no part of a file name on every system, and some file managers take it as a drive.
    QString network = fromUtf8(canonicalText(m_splitParent.network()));
    network.replace(u':', u'-');
    return QStringLiteral("%1_%2.csv").arg(network).arg(m_splitLength);
}

void Ipv6Window::exportCsv()
{
    m_listTimer->stop();
    showSubnets(); // the split shown now, not the one of before the last key
    // The length is still -1 when no address has been read. This must come before the table is
    // used below, since no split has been set then.
    if (m_export->running() || m_splitLength < 0)
        return;
    const std::uint64_t last = m_subnets->table()->lastRow();
    // `last` is one less than the count, so >= refuses from 2^24 + 1 subnets on. Counts are powers
    // of two: a /32 split into /56 has 2^24 and passes, into /57 it has 2^25 and is refused. Hence
    // the warning names the parent's length plus 24.
    if (last >= MaxExportRows) {
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        openWarning(
            *this, QStringLiteral("IPv6 子网"),
            QStringLiteral("%1 分成 /%2 共有 %3 个子网，超过了导出的上限 %4 个（约 1.8 GB）。\n"
                           "把子网长度设为 /%5 或更短即可导出全部子网；要导出其中一段，"
                           "可以选中那些行复制（最多 %6 行）。")
                .arg(fromUtf8(prefixText(m_splitParent)))
                .arg(m_splitLength)
                .arg(
                    fromUtf8(withThousands(powerOfTwoText(m_splitLength - m_splitParent.length()))),
                    chinese.toString(qulonglong{MaxExportRows}))
                .arg(m_splitParent.length() + 24)
                .arg(chinese.toString(MaxCopyRows)),
            QStringLiteral("ipv6Message"));
        return;
    }
    const QString path = m_export->choosePath(proposedFileName());
    // No path, no export: this returns before the button is disabled, which only a finished export
    // would enable again.
    if (path.isEmpty())
        return;
    // Disabled before the export starts, so that its finished signal, however soon it comes, is
    // what enables the button last.
    m_exportButton->setEnabled(false);
    // The export owns a separate table, so the list can go on to another split while the file is
    // being written.
    m_export->exportTo(std::make_unique<SplitTable>(m_splitParent, m_splitLength, false), path);
}

QString Ipv6Window::resultsText() const
{
    if (!m_address)
        return {};
    // The address is given as typed, with its zone or length, and not in its canonical form, which
    // has a line of its own among the fields.
    QStringList lines{QStringLiteral("地址：") + m_input->text().trimmed(),
                      QStringLiteral("前缀长度：%1").arg(m_prefix->value())};
    for (int k = 0; k < Ipv6FieldCount; ++k) {
        const auto which = static_cast<Ipv6Field>(k);
        // The MAC address is an input and has no entry in the report, so its line is put in here,
        // and left out when the field is blank.
        if (which == Ipv6Field::InterfaceId && !m_mac->text().trimmed().isEmpty())
            lines << QStringLiteral("MAC 地址：") + m_mac->text().trimmed();
        const std::string &value = m_report[static_cast<std::size_t>(k)];
        // Fields without a value get no line, so the number of lines varies with the address.
        if (value.empty())
            continue;
        // A value of several lines, such as the bits, is joined with spaces to keep one line for
        // each field.
        lines << labelOf(which) + QStringLiteral("：") +
                     fromUtf8(value).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
