// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include "ui/TApplication.h"

#include <QShowEvent>

namespace {

// The window's font; every control inherits it.
QFont WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun")});
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// Runs a handler from a signal. Exceptions must not unwind through Qt's own frames, so one
// that escapes is shown here, as the application shows one that escapes an event.
template <typename Handler> auto Guarded(TForm1 *form, Handler handler)
{
    return [form, handler] {
        try {
            (form->*handler)();
        } catch (const std::exception &error) {
            TApplication::ShowException(error);
        }
    };
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setFont(WindowFont());
    ui.setupUi(this);
    move(357, 106); // the window opens where it was designed, not centred

    for (const auto &entry : SubnetCalculator::Fields) {
        const QString name = QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
        if (auto *label = findChild<TLabel *>(name))
            m_bindings.push_back({entry.field, label});
        else
            m_bindings.push_back({entry.field, findChild<QLineEdit *>(name)});
    }

    connect(ui.SpinEdit1, &QLineEdit::textChanged, this, Guarded(this, &TForm1::SpinEdit1Change));
    connect(ui.SpinEdit2, &QLineEdit::textChanged, this, Guarded(this, &TForm1::SpinEdit2Change));
    connect(ui.SpinEdit3, &QLineEdit::textChanged, this, Guarded(this, &TForm1::SpinEdit3Change));
    connect(ui.SpinEdit4, &QLineEdit::textChanged, this, Guarded(this, &TForm1::SpinEdit4Change));
    connect(ui.ScrollBar1, &QScrollBar::valueChanged, this, Guarded(this, &TForm1::ScrollBar1Change));
}

void TForm1::showEvent(QShowEvent *event)
{
    // The window manager showing it again (after iconifying) is not a new show.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TForm1::FormShow()
{
    InitialFill();
}

void TForm1::InitialFill()
{
    m_calc.InitialFill({ui.SpinEdit1->value(), ui.SpinEdit2->value(), ui.SpinEdit3->value(),
                        ui.SpinEdit4->value()},
                       ui.ScrollBar1->value());
    ShowChangedFields();
}

void TForm1::SpinEdit1Change()
{
    OctetChange(1, ui.SpinEdit1);
}

void TForm1::SpinEdit2Change()
{
    OctetChange(2, ui.SpinEdit2);
}

void TForm1::SpinEdit3Change()
{
    OctetChange(3, ui.SpinEdit3);
}

void TForm1::SpinEdit4Change()
{
    OctetChange(4, ui.SpinEdit4);
}

void TForm1::ScrollBar1Change()
{
    m_calc.Refresh(ui.ScrollBar1->value());
    ShowChangedFields();
}

void TForm1::OctetChange(int octet, const TSpinEdit *input)
{
    m_calc.OctetChange(octet, input->value(), ui.ScrollBar1->value());
    ShowChangedFields();
}

void TForm1::ShowChangedFields()
{
    for (const Binding &binding : m_bindings) {
        DisplayField &field = m_calc.*binding.field;
        if (field.takeChange()) {
            const QString text = QString::fromStdString(field.text());
            std::visit([&text](auto *control) { control->setText(text); }, binding.control);
        }
    }
}
