// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <array>

class QMenu;
class QScrollBar;
class QString;
class TForm1;
class TSpinEdit;

// Whole addresses in and out of the window. Text pasted into any octet input that reads as
// an address (see core/AddressText.h) sets all four octets and, when it carries one, the
// prefix length, as typing them would; text meant as an address but wrong changes nothing
// and says why in a tooltip; any other text is pasted as before. The window's menu gets
// "复制 CIDR" and "粘贴地址".
class AddressPaste : public QObject
{
    Q_OBJECT

public:
    explicit AddressPaste(TForm1 &form);

private:
    void addActions(QMenu &menu);

    // True when the text was taken, as an address or as a refused one.
    bool paste(TSpinEdit &input, const QString &text);

    TForm1 &m_form;
    std::array<TSpinEdit *, 4> m_inputs;
    QScrollBar &m_prefix;
};
