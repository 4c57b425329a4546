// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include "ui/TApplication.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QShowEvent>

namespace {

// Runs a handler from a signal. Exceptions must not unwind through Qt's own frames, so one
// that escapes is shown here, as the application shows one that escapes an event.
template <typename Handler> auto Guarded(TForm1 *form, Handler handler)
{
    // Captures the form and the member-function pointer by value, so the returned callable stays
    // usable for as long as the connection that holds it.
    return [form, handler] {
        try {
            (form->*handler)();
        } catch (const std::exception &error) {
            TApplication::ShowException(error);
        }
    };
}

} // namespace

// The families are tried in order: the Chinese name of the face first, then its English name,
// since font systems may list it under either. The size is in pixels, not points, so it doesn't
// vary with the screen's DPI and keeps fitting a layout made in pixels.
QFont TForm1::WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun")});
    font.setPixelSize(13);
    font.setBold(true);
    // The Song face has no hints of its own, so FreeType would auto-hint every glyph, the
    // largest single cost of the first frame; unhinted it looks the same at this size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Set before the controls exist, so they are created under a parent that already has this font
    // and the captions are measured in it from the start.
    setFont(WindowFont());
    ui.setupUi(this);
    move(357, 106); // the window opens where it was designed, not centred
    setWindowIcon(QIcon(QStringLiteral(":/org.tolvane.SubnetSplitter.png")));

    // Pairs each calculator field with the control whose object name equals the field's name,
    // trying a TLabel first and a QLineEdit otherwise. Every name in Fields therefore needs such a
    // control in Unit1.ui: ShowChangedFields calls setText through the stored pointer without a
    // null check.
    for (const auto &entry : SubnetCalculator::Fields) {
        const QString name =
            QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
        if (auto *label = findChild<TLabel *>(name))
            m_bindings.push_back({entry.field, label});
        else
            m_bindings.push_back({entry.field, findChild<QLineEdit *>(name)});
    }

    // Connected only after setupUi and the bindings, so values set while the controls are built
    // run no handler. The first results come from FormShow. textChanged fires for setText as well
    // as for typing, which setAddress relies on.
    connect(ui.SpinEdit1, &QLineEdit::textChanged, this, Guarded(this, &TForm1::SpinEdit1Change));
    connect(ui.SpinEdit2, &QLineEdit::textChanged, this, Guarded(this, &TForm1::SpinEdit2Change));
    connect(ui.SpinEdit3, &QLineEdit::textChanged, this, Guarded(this, &TForm1::SpinEdit3Change));
    connect(ui.SpinEdit4, &QLineEdit::textChanged, this, Guarded(this, &TForm1::SpinEdit4Change));
    connect(ui.ScrollBar1, &QScrollBar::valueChanged, this,
            Guarded(this, &TForm1::ScrollBar1Change));
}

// The results are filled in before the base class handles the event, so they are there ahead of
// the first paint. A hide and show by the program itself is not spontaneous and fills them again.
void TForm1::showEvent(QShowEvent *event)
{
    // The window manager showing it again (after iconifying) is not a new show.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    // Reached from anywhere but the inputs, which have menus of their own.
    QMenu menu(this);
    addWindowActions(menu);
    // Blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(event->globalPos());
}

void TForm1::addWindowActions(QMenu &menu)
{
    // The text is gathered when the entry is chosen, not when the menu is built.
    menu.addAction(QStringLiteral("复制全部结果"), this,
                   [this] { QGuiApplication::clipboard()->setText(ResultsText()); });
}

// Reads the calculator's fields rather than the controls that show them; only the four octets come
// from the inputs.
QString TForm1::ResultsText() const
{
    const auto field = [this](const char *name) {
        return QString::fromStdString(m_calc.Field(name).text());
    };
    const auto groups = [&field](const char *a, const char *b, const char *c, const char *d) {
        return QStringList{field(a), field(b), field(c), field(d)}.join(u' ');
    };
    QStringList octets;
    for (const TSpinEdit *input : {ui.SpinEdit1, ui.SpinEdit2, ui.SpinEdit3, ui.SpinEdit4})
        octets << QString::number(input->value());

    // Label4 and Label11 get no heading here: their own text makes the whole line.
    const QStringList lines{
        QStringLiteral("IP地址：") + octets.join(u'.'),
        field("Label4"),
        QStringLiteral("IP地址（二进制）：") + groups("ip1", "ip2", "ip3", "ip4"),
        field("Label11"),
        QStringLiteral("子网掩码：") + field("Label17"),
        QStringLiteral("子网掩码（二进制）：") + groups("yanma1", "yanma2", "yanma3", "yanma4"),
        QStringLiteral("子网地址：") + field("Label5"),
        QStringLiteral("子网地址（二进制）：") + groups("ziwang1", "ziwang2", "ziwang3", "ziwang4"),
        QStringLiteral("广播地址：") + field("Label6"),
        QStringLiteral("广播地址（二进制）：") +
            groups("guangbo1", "guangbo2", "guangbo3", "guangbo4"),
        QStringLiteral("子网位：") + field("ziwangwei"),
        QStringLiteral("最大子网数：") + field("zuidaziwangshu"),
        QStringLiteral("主机位：") + field("zhujiwei"),
        QStringLiteral("最大主机数：") + field("zuidazhujishu"),
        QStringLiteral("地址范围：") + field("fangwei1") + QStringLiteral(" 到 ") +
            field("fangwei2"),
    };
    // The join puts breaks only between lines; the added one ends the last line.
    return lines.join(u'\n') + u'\n';
}

void TForm1::setAddress(std::uint32_t address)
{
    int shift = 24;
    for (TSpinEdit *input : {ui.SpinEdit1, ui.SpinEdit2, ui.SpinEdit3, ui.SpinEdit4}) {
        const QString text = QString::number((address >> shift) & 0xFFU);
        if (input->text() != text)
            input->setText(text);
        shift -= 8;
    }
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
    // Only the prefix is handed over; the octets have already reached the calculator through
    // InitialFill and OctetChange.
    m_calc.Refresh(ui.ScrollBar1->value());
    ShowChangedFields();
}

// Octets are numbered 1 to 4 from the left. The prefix goes along with the octet, so one call is
// enough to bring the results up to date.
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
            // Both control types have setText, so one generic lambda serves either alternative of
            // the variant.
            std::visit([&text](auto *control) { control->setText(text); }, binding.control);
        }
    }
    // Emitted even when no field changed. An exception thrown by the calculator leaves the handler
    // before this point, so no signal follows a failed refresh.
    emit refreshed();
}
