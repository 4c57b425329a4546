// SPDX-License-Identifier: MIT
#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;

// "反掩码检查": an address with any wildcard, contiguous or not ("10.0.0.0 0.0.0.191"), and
// what it matches: how many addresses, the lowest and the highest, the matched ranges (the
// first few, with a count of the rest), and whether an address the user types matches.
class WildcardPanel : public QGroupBox
{
    Q_OBJECT

public:
    // Ranges listed before "另有 N 段".
    static constexpr int ShownRanges = 8;

    explicit WildcardPanel(QWidget *parent = nullptr);

    QLineEdit *wildcardInput() const { return m_wildcard; }
    QLineEdit *addressInput() const { return m_address; }
    QString countText() const;
    QString lowestText() const;
    QString highestText() const;
    QString rangesText() const;
    QString matchText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void setLeastWidths();
    void update();

    QLineEdit *m_wildcard;
    QLabel *m_count;
    QLabel *m_lowest;
    QLabel *m_highest;
    QLabel *m_ranges;
    QLineEdit *m_address;
    QLabel *m_match;
};
