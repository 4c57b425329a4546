// SPDX-License-Identifier: MIT
#pragma once

#include "core/calc/SubnetCalculator.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollBar;
class TSpinEdit;
class QMenu;

namespace Ui {
class TForm1;
}

// The one window. Its controls and their layout come from Unit1.ui; its handlers pass the
// octet values and the prefix to the calculator and then show every display field in the
// control of the same name.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const SubnetCalculator &calculator() const { return m_calc; }
    // The prefix length the window computes with: the position of ScrollBar1.
    int prefixLength() const;

    // The four octet inputs, most significant first, and the prefix control, for the
    // features that live beside the window (ui/WindowFeatures.h).
    std::array<TSpinEdit *, 4> octetInputs() const;
    QScrollBar *prefixControl() const;

    // Adds entries to every context menu the window shows, after its own "复制全部结果".
    using MenuEntries = std::function<void(QMenu &)>;
    void addMenuEntries(MenuEntries entries) { m_menuEntries.push_back(std::move(entries)); }

    // "宋体" at 13 pixels, bold: the font of the window and, by inheritance, of every control.
    static QFont windowFont();

    // Every result as plain text, one line per field, its heading first: what the window's
    // context menu copies.
    QString resultsText() const;

    // Sets the four octet inputs to the octets of `address`, most significant first; each
    // input whose text changes raises its change event as if the value had been typed, and
    // refreshed() follows once, after the last.
    void setAddress(std::uint32_t address);

    // The handlers, bound to the show event, the four octet inputs and the prefix control.
    void FormShow();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void SpinEdit4Change();
    void ScrollBar1Change();

signals:
    // After every refresh, once the controls show the new results.
    void refreshed();

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The window's own entries, in every context menu the window shows.
    void addWindowActions(QMenu &menu);

    // Runs a handler. Every handler is reached through here, so an error that escapes one is
    // shown in a message box and the program goes on, without unwinding through Qt.
    void handle(void (TForm1::*handler)());

    void InitialFill();
    void octetChange(int octet, int value);
    void showFields();

    // A display field of the calculator and the control that shows it.
    struct Binding {
        const DisplayField SubnetCalculator::*field;
        std::variant<QLabel *, QLineEdit *> control;
    };
    std::vector<Binding> bindFields();

    std::unique_ptr<Ui::TForm1> m_ui;
    SubnetCalculator m_calc;
    std::vector<Binding> m_bindings;
    bool m_batching = false; // setAddress shows the fields once, at its end
    std::vector<MenuEntries> m_menuEntries;
};
