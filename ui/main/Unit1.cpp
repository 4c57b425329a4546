// SPDX-License-Identifier: MIT
#include "ui/main/Unit1.h"

#include "ui/app/TApplication.h"
#include "ui/main/ResultFields.h"
#include "ui/shared/ReadableText.h"
#include "ui_Unit1.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QToolButton>

#include <stdexcept>

namespace {

using C = SubnetCalculator;

QString shown(const DisplayField &field)
{
    return QString::fromStdString(field.text());
}

} // namespace

// The calculator names its fields after the controls that show them; the form's controls
// carry the same names, so the one table in the core binds both.
std::vector<TForm1::Binding> TForm1::bindFields()
{
    std::vector<Binding> bindings;
    bindings.reserve(C::namedFields.size());
    for (const C::FieldEntry &entry : C::namedFields) {
        const auto name = QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
        auto *control = findChild<QWidget *>(name);
        if (auto *label = qobject_cast<QLabel *>(control))
            bindings.push_back({entry.field, label});
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            bindings.push_back({entry.field, edit});
        else
            throw std::logic_error("the form has no label or edit named " + name.toStdString());
    }
    return bindings;
}
QFont TForm1::windowFont()
{
    QFont font;
    // Where SimSun is missing (every Linux desktop), AR PL UMing is the Song (Ming) face that
    // looks like it; without it fontconfig would pick a sans face.
    font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN")});
    font.setPixelSize(13);
    font.setBold(true);
    // The Song face has no hints of its own, so FreeType would auto-hint every glyph, the
    // largest single cost of the first frame; unhinted it looks the same at this size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TForm1>())
{
    setFont(windowFont());
    m_ui->setupUi(this);
    m_bindings = bindFields();
    move(357, 106); // the window opens where it was designed, not centred
    setWindowIcon(QIcon(QStringLiteral(":/org.tolvane.SubnetSplitter.png")));

    // The coloured read-only fields: dark text on any theme, the window's menu entries, copying.
    auto *resultFields = new ResultFields(this, [this](QMenu &menu) { addWindowActions(menu); });
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (edit->isReadOnly())
            resultFields->attach(edit);
    // A nameless tool button is read as just "button".
    int octet = 1;
    for (const TSpinEdit *input : octetInputs()) {
        input->upButton()->setAccessibleName(QStringLiteral("第%1段加1").arg(octet));
        input->downButton()->setAccessibleName(QStringLiteral("第%1段减1").arg(octet));
        ++octet;
    }

    const auto bind = [this](auto *control, auto signal, void (TForm1::*handler)()) {
        connect(control, signal, this, [this, handler] { handle(handler); });
    };
    bind(m_ui->SpinEdit1, &QLineEdit::textChanged, &TForm1::SpinEdit1Change);
    bind(m_ui->SpinEdit2, &QLineEdit::textChanged, &TForm1::SpinEdit2Change);
    bind(m_ui->SpinEdit3, &QLineEdit::textChanged, &TForm1::SpinEdit3Change);
    bind(m_ui->SpinEdit4, &QLineEdit::textChanged, &TForm1::SpinEdit4Change);
    bind(m_ui->ScrollBar1, &QScrollBar::valueChanged, &TForm1::ScrollBar1Change);
}

TForm1::~TForm1() = default;

int TForm1::prefixLength() const
{
    return m_ui->ScrollBar1->value();
}

std::array<TSpinEdit *, 4> TForm1::octetInputs() const
{
    return {m_ui->SpinEdit1, m_ui->SpinEdit2, m_ui->SpinEdit3, m_ui->SpinEdit4};
}

QScrollBar *TForm1::prefixControl() const
{
    return m_ui->ScrollBar1;
}

void TForm1::handle(void (TForm1::*handler)())
{
    try {
        (this->*handler)();
    } catch (const std::exception &error) {
        QMessageBox box(QMessageBox::Critical, TApplication::title(), QString(), QMessageBox::Ok,
                        this);
        readable::setText(box, QString::fromUtf8(error.what()));
        box.exec();
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    // The window manager showing it again (after iconifying) is not a new show.
    if (!event->spontaneous())
        handle(&TForm1::FormShow);
    QWidget::showEvent(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // Reached from anywhere but the inputs, which have menus of their own.
    QMenu menu(this);
    addWindowActions(menu);
    menu.exec(event->globalPos());
}

void TForm1::addWindowActions(QMenu &menu)
{
    menu.addAction(QStringLiteral("复制全部结果"), this,
                   [this] { QGuiApplication::clipboard()->setText(resultsText()); });
    for (const MenuEntries &entries : m_menuEntries)
        entries(menu);
}

QString TForm1::resultsText() const
{
    const C &calc = m_calc;
    const auto groups = [](const DisplayField &a, const DisplayField &b, const DisplayField &c,
                           const DisplayField &d) {
        return QStringList{shown(a), shown(b), shown(c), shown(d)}.join(u' ');
    };
    QStringList octets;
    for (const TSpinEdit *input : octetInputs())
        octets << QString::number(input->value());

    const QStringList lines{
        QStringLiteral("IP地址：") + octets.join(u'.'),
        shown(calc.Label4),
        QStringLiteral("IP地址（二进制）：") + groups(calc.ip1, calc.ip2, calc.ip3, calc.ip4),
        shown(calc.Label11),
        QStringLiteral("子网掩码：") + shown(calc.Label17),
        QStringLiteral("子网掩码（二进制）：") +
            groups(calc.yanma1, calc.yanma2, calc.yanma3, calc.yanma4),
        QStringLiteral("子网地址：") + shown(calc.Label5),
        QStringLiteral("子网地址（二进制）：") +
            groups(calc.ziwang1, calc.ziwang2, calc.ziwang3, calc.ziwang4),
        QStringLiteral("广播地址：") + shown(calc.Label6),
        QStringLiteral("广播地址（二进制）：") +
            groups(calc.guangbo1, calc.guangbo2, calc.guangbo3, calc.guangbo4),
        QStringLiteral("子网位：") + shown(calc.ziwangwei),
        QStringLiteral("最大子网数：") + shown(calc.zuidaziwangshu),
        QStringLiteral("主机位：") + shown(calc.zhujiwei),
        QStringLiteral("最大主机数：") + shown(calc.zuidazhujishu),
        QStringLiteral("地址范围：") + shown(calc.fangwei1) + QStringLiteral(" 到 ") +
            shown(calc.fangwei2),
    };
    return lines.join(u'\n') + u'\n';
}

void TForm1::setAddress(std::uint32_t address)
{
    // Each changed input still raises its change event, but the controls show the results and
    // followers hear of them once, after the last.
    bool changed = false;
    {
        const QScopedValueRollback batch(m_batching, true);
        int shift = 24;
        for (TSpinEdit *input : octetInputs()) {
            const QString text = QString::number((address >> shift) & 0xFFU);
            if (input->text() != text) {
                input->setText(text);
                changed = true;
            }
            shift -= 8;
        }
    }
    if (changed)
        showFields();
}

void TForm1::FormShow()
{
    InitialFill();
}

void TForm1::InitialFill()
{
    m_calc.InitialFill({m_ui->SpinEdit1->value(), m_ui->SpinEdit2->value(),
                        m_ui->SpinEdit3->value(), m_ui->SpinEdit4->value()},
                       m_ui->ScrollBar1->value());
    showFields();
}

void TForm1::SpinEdit1Change()
{
    octetChange(1, m_ui->SpinEdit1->value());
}

void TForm1::SpinEdit2Change()
{
    octetChange(2, m_ui->SpinEdit2->value());
}

void TForm1::SpinEdit3Change()
{
    octetChange(3, m_ui->SpinEdit3->value());
}

void TForm1::SpinEdit4Change()
{
    octetChange(4, m_ui->SpinEdit4->value());
}

void TForm1::ScrollBar1Change()
{
    m_calc.refresh(m_ui->ScrollBar1->value());
    showFields();
}

void TForm1::octetChange(int octet, int value)
{
    m_calc.octetChange(octet, value, m_ui->ScrollBar1->value());
    showFields();
}

// Only a text that differs reaches its control: an unchanged field is not repainted, and a
// selection the user made in it stays.
void TForm1::showFields()
{
    if (m_batching)
        return;
    for (const Binding &binding : m_bindings) {
        const QString text = shown(m_calc.*binding.field);
        std::visit(
            [&text](auto *control) {
                if (control->text() != text)
                    control->setText(text);
            },
            binding.control);
    }
    emit refreshed();
}
