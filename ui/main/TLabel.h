// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A static caption that always fits its text: whenever the text or the font changes, it
// resizes itself from its top-left corner, so a long caption grows to the right. This holds
// however the text is set, through a TLabel or a QLabel.
//
// A caption that shows only a value (an address) can carry the heading that a screen reader
// says before it: it is then read as the heading and its current text. Either way a screen
// reader hears the text it shows now, and QLabel announces every change.
class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString accessibleHeading READ accessibleHeading WRITE setAccessibleHeading)

public:
    explicit TLabel(QWidget *parent = nullptr);

    QString accessibleHeading() const { return m_accessibleHeading; }
    void setAccessibleHeading(const QString &heading) { m_accessibleHeading = heading; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QString m_accessibleHeading;
};
