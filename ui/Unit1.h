// SPDX-License-Identifier: MIT
#pragma once

#include "core/SubnetCalculator.h"
#include "ui_Unit1.h"

#include <QWidget>

#include <cstdint>
#include <variant>
#include <vector>

class QLineEdit;
class QMenu;
class TLabel;

// The one window. Its controls and their layout come from Unit1.ui; its handlers pass the
// octet values and the prefix to the calculator and then copy every display field that
// changed into the control of the same name.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    const SubnetCalculator &calculator() const { return m_calc; }

    // "宋体" at 13 pixels, bold: the font of the window and, by inheritance, of every control.
    static QFont WindowFont();

    // Every result as plain text, one line per field, its heading first: what the window's
    // context menu copies.
    QString ResultsText() const;

    // Sets the four octet inputs to the octets of `address`, most significant first; each
    // input whose text changes raises its change event as if the value had been typed.
    void setAddress(std::uint32_t address);

signals:
    // After every refresh, once the controls show the new results.
    void refreshed();

public slots:
    void FormShow();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void SpinEdit4Change();
    void ScrollBar1Change();

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Binding {
        DisplayField SubnetCalculator::*field;
        std::variant<TLabel *, QLineEdit *> control;
    };

    // The window's own entries, in every context menu the window shows.
    void addWindowActions(QMenu &menu);

    void InitialFill();
    void OctetChange(int octet, const TSpinEdit *input);
    void ShowChangedFields();

    Ui::TForm1 ui;
    SubnetCalculator m_calc;
    std::vector<Binding> m_bindings;
};
