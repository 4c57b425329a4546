// SPDX-License-Identifier: MIT
#include "ui/main/AddressPaste.h"

#include "core/address/AddressText.h"
#include "ui/main/TSpinEdit.h"
#include "ui/main/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>

// Takes whole addresses in through two routes that meet in paste(): the handler set on each octet
// input, and the menu entry that reads the clipboard. paste() sorts the text into no address, a
// wrong one or a usable one, and only a usable one changes the form. The menu also copies the
// shown network out.
AddressPaste::AddressPaste(TForm1 &form)
    : QObject(&form), m_form(form), m_inputs(form.octetInputs()), m_prefix(*form.prefixControl())
{
    for (TSpinEdit *input : m_inputs)
        input->setPasteHandler([this, input](const QString &text) { return paste(*input, text); });
    form.addMenuEntries([this](QMenu &menu) { addActions(menu); });
}

void AddressPaste::addActions(QMenu &menu)
{
    menu.addAction(QStringLiteral("复制 CIDR"), this, [this] {
        // The network as the window shows it, so that the copy matches what the user sees.
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(m_form.calculator().Label5.text()) + u'/' +
            QString::number(m_prefix.value()));
    });
    QAction *pasteAddress = menu.addAction(QStringLiteral("粘贴地址"), this, [this] {
        // The result is dropped: with no ordinary paste to fall back on, text that is no address
        // does nothing here.
        paste(*m_inputs.front(), QGuiApplication::clipboard()->text());
    });
    const std::string clipboard = QGuiApplication::clipboard()->text().toStdString();
    // Judged when the entries are added; triggering reads the clipboard again, so paste() must
    // still cope with other text.
    pasteAddress->setEnabled(std::holds_alternative<AddressText>(readAddressText(clipboard)));
}

bool AddressPaste::paste(TSpinEdit &input, const QString &text)
{
    const AddressReading reading = readAddressText(text.toStdString());
    if (std::holds_alternative<NotAnAddress>(reading))
        return false;
    if (const auto *wrong = std::get_if<WrongAddress>(&reading)) {
        QApplication::beep();
        QToolTip::showText(input.mapToGlobal(QPoint(0, input.height())),
                           QString::fromStdString(wrong->reason), &input);
        // True although nothing was set, because the text has been dealt with.
        return true;
    }
    const auto &address = std::get<AddressText>(reading);
    m_form.setAddress(address.address);
    if (address.prefix)
        m_prefix.setValue(*address.prefix);
    input.setFocus(Qt::OtherFocusReason);
    input.selectAll();
    return true;
}
