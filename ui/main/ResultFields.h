// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

class QLineEdit;
class QMenu;

// What the window's read-only result edits do beyond a plain QLineEdit, as an event filter
// on each of them:
// - their text stays dark on the fixed bright background, whatever the palette;
// - the context menu is the edit's own (Cut, Copy, Select All …) followed by the window's
//   entries;
// - Ctrl+C, and the menu's Copy, with nothing selected copy the whole field;
// - screen readers are told the field is read-only, and not editable (ReadOnlyFieldAccessible);
// - a double click selects the whole field: a dotted address, not one of its numbers.
class ResultFields : public QObject
{
    Q_OBJECT

public:
    using MenuEntries = std::function<void(QMenu &)>;

    ResultFields(QObject *parent, MenuEntries windowEntries);

    void attach(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MenuEntries m_windowEntries;
};
