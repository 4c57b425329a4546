// SPDX-License-Identifier: MIT
#include "ui/summary/WildcardPanel.h"

#include "core/address/AddressText.h"
#include "core/address/DottedAddress.h"
#include "core/summary/Wildcard.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

// Turns the two input fields into the result labels: an edit of either runs update(), which parses
// the wildcard, fills in count, bounds and ranges, and then tests the typed address against it.
// The labels are the only store of the results, and the text getters read them back. The helpers
// here format addresses, numbers and ranges for them.
QString dotted(std::uint32_t address)
{
    return QString::fromStdString(dottedAddress(address));
}

QString number(std::uint64_t value)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(static_cast<qulonglong>(value));
}

// A range of a single address is written as that address alone, without a dash.
QString rangeText(const summary::AddressRange &range)
{
    return range.first == range.last
               ? dotted(range.first.v4Value())
               : dotted(range.first.v4Value()) + QStringLiteral("–") + dotted(range.last.v4Value());
}

} // namespace

WildcardPanel::WildcardPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("反掩码检查"), parent), m_wildcard(new QLineEdit(this)),
      m_count(new QLabel(this)), m_lowest(new QLabel(this)), m_highest(new QLabel(this)),
      m_ranges(new QLabel(this)), m_address(new QLineEdit(this)), m_match(new QLabel(this))
{
    m_wildcard->setObjectName(QStringLiteral("wildcardInput"));
    m_wildcard->setPlaceholderText(QStringLiteral("如 10.0.0.0 0.0.0.191"));
    m_wildcard->setAccessibleName(QStringLiteral("地址和反掩码"));
    m_address->setObjectName(QStringLiteral("matchInput"));
    m_address->setPlaceholderText(QStringLiteral("要检查的地址"));
    m_address->setAccessibleName(QStringLiteral("要检查的地址"));
    for (QLabel *label : {m_count, m_lowest, m_highest, m_ranges, m_match})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_ranges->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reasons and answers may be long: they wrap.
    m_count->setWordWrap(true);
    m_match->setWordWrap(true);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("地址 反掩码："), m_wildcard);
    layout->addRow(QStringLiteral("匹配地址数："), m_count);
    layout->addRow(QStringLiteral("最低地址："), m_lowest);
    layout->addRow(QStringLiteral("最高地址："), m_highest);
    layout->addRow(QStringLiteral("匹配的范围："), m_ranges);
    layout->addRow(QStringLiteral("检查地址："), m_address);
    layout->addRow(QString(), m_match);

    // Called after the placeholders are set, because their text is measured for the widths.
    setLeastWidths();

    // This update() hides QWidget::update(): calling it on the panel recomputes the labels instead
    // of scheduling a repaint. Both fields lead to it because the match answer depends on both.
    connect(m_wildcard, &QLineEdit::textChanged, this, &WildcardPanel::update);
    connect(m_address, &QLineEdit::textChanged, this, &WildcardPanel::update);
}

void WildcardPanel::changeEvent(QEvent *event)
{
    // The minimum widths are in pixels of the old font, so they are measured again.
    if (event->type() == QEvent::FontChange)
        setLeastWidths();
    QGroupBox::changeEvent(event);
}

void WildcardPanel::setLeastWidths()
{
    // A range is one line, never broken at its dash; the widest one always has room.
    m_ranges->setMinimumWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.255–255.255.255.255")));
    // The placeholders show whole.
    for (QLineEdit *input : {m_wildcard, m_address}) {
        const QMargins margins = input->textMargins();
        input->setMinimumWidth(fontMetrics().horizontalAdvance(input->placeholderText()) +
                               margins.left() + margins.right() + 16);
    }
}

QString WildcardPanel::countText() const
{
    return m_count->text();
}

QString WildcardPanel::lowestText() const
{
    return m_lowest->text();
}

QString WildcardPanel::highestText() const
{
    return m_highest->text();
}

QString WildcardPanel::rangesText() const
{
    return m_ranges->text();
}

QString WildcardPanel::matchText() const
{
    return m_match->text();
}

void WildcardPanel::update()
{
    // Cleared first, so that each early return below leaves blank what it did not reach, rather
    // than answers to the previous input.
    for (QLabel *label : {m_count, m_lowest, m_highest, m_ranges, m_match})
        label->clear();
    if (m_wildcard->text().trimmed().isEmpty())
        return;
    const auto reading = summary::readWildcard(m_wildcard->text().toStdString());
    if (const auto *why = std::get_if<std::string>(&reading)) {
        // The reason for unreadable input takes the place of the count, the other labels staying
        // empty.
        m_count->setText(QString::fromStdString(*why));
        return;
    }
    const auto &match = std::get<summary::WildcardMatch>(reading);
    m_count->setText(number(match.count()));
    m_lowest->setText(dotted(match.lowest()));
    m_highest->setText(dotted(match.highest()));
    const std::uint64_t count = match.rangeCount();
    QStringList ranges{QStringLiteral("共 %1 段").arg(number(count))};
    // The bound keeps the label short and the loop brief however many ranges a scattered wildcard
    // has; with 20 ranges, 8 are listed and the last line counts the other 12.
    for (std::uint64_t i = 0; i < count && i < ShownRanges; ++i)
        ranges << rangeText(match.range(i));
    if (count > ShownRanges)
        ranges << QStringLiteral("另有 %1 段").arg(number(count - ShownRanges));
    m_ranges->setText(ranges.join(u'\n'));

    if (m_address->text().trimmed().isEmpty())
        return;
    const AddressReading address = readAddressText(m_address->text().toStdString());
    const auto *plain = std::get_if<AddressText>(&address);
    // An address with a prefix is refused here as well, since the check is for one address. It
    // parsed without error, so there is no reason to show and the general hint appears instead.
    if (!plain || plain->prefix) {
        const auto *wrong = std::get_if<WrongAddress>(&address);
        m_match->setText(wrong ? QString::fromStdString(wrong->reason)
                               : QStringLiteral("请输入一个地址，如 10.0.0.130"));
        return;
    }
    m_match->setText(match.matches(plain->address)
                         ? QStringLiteral("%1 匹配").arg(dotted(plain->address))
                         : QStringLiteral("%1 不匹配").arg(dotted(plain->address)));
}
