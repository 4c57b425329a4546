// SPDX-License-Identifier: MIT
// The window as it is laid out: read from the live widgets against the designed table.

#include "TestMain.h"
#include "WindowFixture.h"

#include "ui/list/SubnetListWindow.h"

#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>

// Compares one live main window with fixed expectations for its size, fonts, controls, tab order,
// picture and scale. initTestCase opens that window and cleanupTestCase closes it, so the tests in
// between share its state. Qt Test runs them in the order of their declaration: the table's
// initial texts hold because no earlier test types anything, and labelsFitTheirCaptions puts the
// first octet back before tabOrder reads it. lookIsTheDocumentedOne leaves its own address behind,
// so a test that needs the initial values belongs before it. Geometry is in logical pixels,
// grabbed pictures are in device pixels.
class LayoutTest : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { openWindow(); }
    void cleanupTestCase() { closeWindow(); }

    void window();
    void font();
    void controls_data();
    void controls();
    void labelsFitTheirCaptions();
    void tabOrder();
    void lookIsTheDocumentedOne();
    void otherWindowsShareTheScale();
};

void LayoutTest::window()
{
    QCOMPARE(form().objectName(), QStringLiteral("Form1"));
    QCOMPARE(form().windowTitle(), QStringLiteral("Tolvane子网分割器"));
    QCOMPARE(form().size(), QSize(502, 462));
    // Minimum and maximum equal to the size are what keep the window from being resized.
    QCOMPARE(form().minimumSize(), QSize(502, 462));
    QCOMPARE(form().maximumSize(), QSize(502, 462));
    QCOMPARE(form().pos(), QPoint(357, 106));

    // Laid out in logical pixels, drawn at the desktop's scale: the scaled runs of this test
    // say which they gave.
    const qreal scale = qEnvironmentVariableIsSet("TOLVANE_TEST_SCALE")
                            ? qEnvironmentVariable("TOLVANE_TEST_SCALE").toDouble()
                            : 1.0;
    QCOMPARE(form().devicePixelRatioF(), scale);
    // A grabbed picture is measured in device pixels: at a scale of 1.5 it is 753 by 693.
    QCOMPARE(form().grab().size(), (QSizeF(502, 462) * scale).toSize());

    const Qt::WindowFlags flags = form().windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    // The first search goes through all levels, the second only through direct children. With the
    // four Form1 rows of the table this means that the form holds its group boxes and nothing else
    // directly.
    QCOMPARE(form().findChildren<QGroupBox *>().size(), 4);
    QCOMPARE(form().findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
}

void LayoutTest::font()
{
    for (QWidget *widget : {static_cast<QWidget *>(&form()), control("Label4"), control("ip1"),
                            static_cast<QWidget *>(octet(1)), control("GroupBox3")}) {
        // QFontInfo tells which font was really used, not which was asked for, so a font missing
        // on the machine shows up here as another family.
        const QFontInfo info(widget->font());
        QCOMPARE(info.family(), QStringLiteral("AR PL UMing CN")); // a Song (Ming) face
        QCOMPARE(info.pixelSize(), 13);
        QVERIFY(info.bold());
    }
}

void LayoutTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");   // fixed caption or initial text
    QTest::addColumn<QColor>("background"); // read-only edits only
    QTest::addColumn<int>("maxLength");     // octet inputs only

    // The default colour is invalid and stands in the octet rows only because the length comes
    // after it in the argument list.
    const QColor none, yellow(255, 255, 0), aqua(0, 255, 255), lime(0, 255, 0);
    // Rows that leave out the colour or the length get an invalid colour and 0. controls()
    // compares the colour only for the read-only edits and the length only for the octet inputs,
    // so a value given for another kind of control would go unchecked.
    const auto row = [](const char *name, const char *parent, QRect geometry,
                        const QString &caption, QColor background = {}, int maxLength = 0) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry
                            << caption << background << maxLength;
    };
    row("GroupBox1", "Form1", {4, 3, 493, 103}, "IP段");
    row("GroupBox2", "Form1", {7, 109, 492, 149}, "子网情况");
    row("GroupBox3", "Form1", {8, 264, 492, 77}, "广播地址");
    row("GroupBox4", "Form1", {8, 347, 493, 110}, "结论");

    // Positions are relative to the parent: ip1 at (14, 72) in GroupBox1, itself at (4, 3), is at
    // (18, 75) on the form.
    row("SpinEdit1", "GroupBox1", {19, 20, 69, 22}, "0", none, 3);
    row("Label1", "GroupBox1", {92, 28, 14, 13}, "－");
    row("SpinEdit2", "GroupBox1", {113, 21, 69, 22}, "0", none, 3);
    row("Label2", "GroupBox1", {184, 27, 14, 13}, "－");
    row("SpinEdit3", "GroupBox1", {197, 21, 69, 22}, "0", none, 3);
    row("Label3", "GroupBox1", {267, 26, 14, 13}, "－");
    row("SpinEdit4", "GroupBox1", {282, 21, 69, 22}, "0", none, 3);
    row("Label4", "GroupBox1", {14, 53, 56, 13}, "地址类：A类");
    row("ip1", "GroupBox1", {14, 72, 108, 21}, "00000000", yellow);
    row("ip2", "GroupBox1", {128, 72, 106, 21}, "00000000", yellow);
    row("ip3", "GroupBox1", {241, 72, 107, 21}, "00000000", yellow);
    row("ip4", "GroupBox1", {355, 72, 100, 21}, "00000000", yellow);

    row("ScrollBar1", "GroupBox2", {15, 21, 166, 24}, "");
    // The width and height given for labels are not compared, only the position: this caption is
    // far wider than 32 pixels.
    row("Label11", "GroupBox2", {219, 26, 32, 13}, "子网掩码位数: 24");
    row("yanma1", "GroupBox2", {12, 56, 107, 21}, "11111111", yellow);
    row("yanma2", "GroupBox2", {129, 57, 107, 21}, "11111111", yellow);
    row("yanma3", "GroupBox2", {245, 57, 107, 21}, "11111111", yellow);
    row("yanma4", "GroupBox2", {362, 57, 107, 21}, "00000000", yellow);
    row("Label12", "GroupBox2", {20, 84, 64, 13}, "子网掩码:");
    row("Label17", "GroupBox2", {132, 83, 32, 13}, "255.255.255.0");
    row("ziwang1", "GroupBox2", {11, 104, 107, 21}, "00000000", yellow);
    row("ziwang2", "GroupBox2", {129, 105, 107, 21}, "00000000", yellow);
    row("ziwang3", "GroupBox2", {246, 106, 107, 21}, "00000000", yellow);
    row("ziwang4", "GroupBox2", {364, 107, 107, 21}, "00000000", yellow);
    row("Label13", "GroupBox2", {21, 130, 64, 13}, "子网地址:");
    row("Label5", "GroupBox2", {128, 131, 32, 13}, "0.0.0.0");

    row("guangbo1", "GroupBox3", {11, 19, 109, 21}, "00000000", yellow);
    row("guangbo2", "GroupBox3", {133, 20, 109, 21}, "00000000", yellow);
    row("guangbo3", "GroupBox3", {251, 21, 109, 21}, "00000000", yellow);
    row("guangbo4", "GroupBox3", {369, 21, 109, 21}, "11111111", yellow);
    row("Label16", "GroupBox3", {20, 53, 64, 13}, "广播地址:");
    row("Label6", "GroupBox3", {128, 53, 32, 13}, "0.0.0.255");

    row("Label7", "GroupBox4", {17, 20, 56, 13}, "子网位：");
    // Class A has 8 network bits, so 24 mask bits leave 24 - 8 = 16 subnet bits and 2^16 - 2 =
    // 65534 subnets. The other 32 - 24 = 8 bits are for hosts: 2^8 - 2 = 254.
    row("ziwangwei", "GroupBox4", {71, 18, 109, 21}, "16", aqua);
    row("Label8", "GroupBox4", {214, 18, 84, 13}, "最大子网数：");
    row("zuidaziwangshu", "GroupBox4", {319, 16, 109, 21}, "65534", aqua);
    row("Label9", "GroupBox4", {19, 47, 56, 13}, "主机位：");
    row("zhujiwei", "GroupBox4", {73, 45, 109, 21}, "8", aqua);
    row("Label10", "GroupBox4", {216, 47, 84, 13}, "最大主机数：");
    row("zuidazhujishu", "GroupBox4", {320, 44, 109, 21}, "254", aqua);
    row("Label14", "GroupBox4", {17, 79, 70, 13}, "地址范围：");
    row("fangwei1", "GroupBox4", {93, 77, 145, 21}, "0.0.0.1", lime);
    row("Label15", "GroupBox4", {252, 79, 14, 13}, "到");
    row("fangwei2", "GroupBox4", {277, 77, 143, 21}, "0.0.0.254", lime);
}

void LayoutTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QColor, background);
    QFETCH(int, maxLength);

    QWidget *widget = control(name);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->pos(), geometry.topLeft()); // labels fit their caption from here
        return;
    }
    QCOMPARE(widget->geometry(), geometry);
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        QCOMPARE(box->title(), caption);
    } else if (auto *input = qobject_cast<TSpinEdit *>(widget)) {
        QCOMPARE(input->maxLength(), maxLength);
        QCOMPARE(input->minimum(), 0);
        QCOMPARE(input->maximum(), 255);
        QCOMPARE(input->singleStep(), 1);
        QVERIFY(!input->isReadOnly());
        QCOMPARE(input->text(), caption);
    } else if (auto *bar = qobject_cast<TScrollBar *>(widget)) {
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 32);
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->pageStep(), 1);
        QCOMPARE(bar->value(), 24);
    } else {
        // What is neither label, box, octet input nor scroll bar must be a line edit; a control of
        // a new kind fails here until it gets a branch of its own.
        auto *edit = qobject_cast<QLineEdit *>(widget);
        QVERIFY(edit);
        QVERIFY(edit->isReadOnly());
        QVERIFY(!edit->hasFrame());
        QCOMPARE(edit->palette().color(QPalette::Base), background);
        // Drawn at its stored place at the window's scale: the inner corners of its colour.
        const qreal scale = form().devicePixelRatioF();
        const QImage picture = form().grab().toImage();
        // The edit's own position counts from its group box, so it is mapped to the form, which is
        // what the picture shows. For ip1 the upper inner corner is (19, 76), at a scale of 1.5
        // the pixel (29, 114). QRect's bottomRight() is the last pixel inside, so one less is
        // still within the edit.
        const QRect onForm(edit->mapTo(&form(), QPoint(0, 0)), edit->size());
        for (const QPoint inner :
             {onForm.topLeft() + QPoint(1, 1), onForm.bottomRight() - QPoint(1, 1)})
            QCOMPARE(picture.pixelColor((QPointF(inner) * scale).toPoint()), background);
        QCOMPARE(edit->text(), caption);
        QVERIFY(edit->focusPolicy() & Qt::TabFocus);
        QVERIFY(edit->maxLength() >= 32767); // program texts are never cut
    }
}

void LayoutTest::labelsFitTheirCaptions()
{
    auto *classText = control<TLabel>("Label4");
    const int left = classText->x();
    // A first octet of 224 or more is beyond class C, and its caption is much longer than the
    // initial one. The label must grow to the right, with its left edge where it was.
    retype(1, QStringLiteral("230"));
    QCOMPARE(classText->text(), QStringLiteral("地址类：DE两类地址我们用不上"));
    QCOMPARE(classText->x(), left);
    QVERIFY(classText->width() >= classText->sizeHint().width());
    // 56 is the width the table gives for this label, too narrow for the new caption.
    QVERIFY(classText->width() > 56);
    // However the text is set: QLabel::setText is not virtual.
    QLabel *asQLabel = classText;
    // Called through the base class, this runs QLabel's own setText, so a setText in TLabel would
    // be passed by. The label has to follow its text in some other way.
    asQLabel->setText(classText->text() + QStringLiteral("，再长一些"));
    QCOMPARE(classText->size(), classText->sizeHint());
    // Typing the initial octet again also replaces the text appended above, and tabOrder() expects
    // this "0".
    retype(1, QStringLiteral("0"));
    for (TLabel *label : form().findChildren<TLabel *>())
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
}

void LayoutTest::tabOrder()
{
    // clang-format off
    const QStringList expected{"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4", "ip1", "ip2",
                               "ip3", "ip4", "ScrollBar1", "yanma4", "yanma3", "yanma2", "yanma1",
                               "ziwang4", "ziwang3", "ziwang2", "ziwang1", "guangbo4", "guangbo3",
                               "guangbo2", "guangbo1", "ziwangwei", "zuidaziwangshu", "zhujiwei",
                               "zuidazhujishu", "fangwei1", "fangwei2"};
    // clang-format on
    octet(1)->setFocus();
    QStringList visited;
    // Each name is noted before Tab is pressed, so the list begins with the starting control, and
    // the 27th press must lead from fangwei2 back to it. The focus widget is asked for anew each
    // time, as the key has to go to whichever control holds the focus now.
    for (int i = 0; i < expected.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("SpinEdit1")); // wraps
    QCOMPARE(octet(1)->text(), QStringLiteral("0")); // tabbing through changes nothing
}

// The README shows docs/window.png; it must be the window as the program draws it now. After
// an intended change of the look, this writes the new picture and says how to take it over.
void LayoutTest::lookIsTheDocumentedOne()
{
    // At another scale the grabbed picture has another size and could never equal the documented
    // one. A skip is reported as such and does not count as a pass.
    if (form().devicePixelRatioF() != 1.0)
        QSKIP("the documented picture is the window at 96 dpi");
    for (const auto &[k, keys] : {std::pair{1, "192"}, {2, "168"}, {3, "1"}, {4, "130"}})
        retype(k, QString::fromLatin1(keys));
    prefix()->setValue(26);
    const QPixmap shown = form().grab();

    const QString documented = QFINDTESTDATA("../../docs/window.png");
    // An empty path means that the picture was not found. Without this check the image would be
    // null, differ from the window and be reported as a changed look.
    QVERIFY(!documented.isEmpty());
    // Images of different formats never compare equal, and a loaded PNG may have another format
    // than a grabbed window. Converting both to RGB32 leaves only size and colours to compare.
    const auto pixels = [](const QImage &image) {
        return image.convertToFormat(QImage::Format_RGB32);
    };
    if (pixels(QImage(documented)) == pixels(shown.toImage()))
        return;
    // The new picture goes beside the test program, not over the documented one, so the
    // expectation changes only when someone copies it.
    const QString drawn = QDir(QCoreApplication::applicationDirPath()).filePath("window.png");
    QVERIFY(shown.save(drawn));
    QFAIL(qPrintable(QStringLiteral("the window no longer looks like %1; if the change is "
                                    "intended, take the new picture over: cp %2 %1")
                         .arg(QDir::cleanPath(documented), drawn)));
}

// Menus, message boxes and the subnet list scale by the window's factor and by no second one of
// their own: fonts given in points and the style's sizes are as large in logical pixels as at
// 96 dpi.
void LayoutTest::otherWindowsShareTheScale()
{
    QMenu menu(&form());
    menu.addAction(QStringLiteral("复制全部结果"));
    // popup() returns at once where exec() would wait for a choice, so the menu is still open when
    // it is measured. It takes screen coordinates, hence the mapping.
    menu.popup(form().mapToGlobal(QPoint(10, 10)));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("子网列表"), QStringLiteral("无法导出"),
                    QMessageBox::Ok, &form());
    // Shown without exec(), which would block the test until someone answered.
    box.show();
    SubnetListWindow *list = SubnetListWindow::showFor(form());
    QVERIFY(QTest::qWaitForWindowExposed(list));
    const auto header = list->findChild<QHeaderView *>();
    QVERIFY(header);

    for (QWidget *widget : {static_cast<QWidget *>(&menu), static_cast<QWidget *>(&box),
                            static_cast<QWidget *>(header)}) {
        QCOMPARE(widget->window()->devicePixelRatioF(), form().devicePixelRatioF());
        const QFont font = widget->font();
        // pointSizeF() is -1 for a font set in pixels, so the sign tells how the size was given. A
        // 9 point font must come to 9 * 96 / 72 = 12 logical pixels at any scale of the window;
        // scaled a second time by 1.5 it would be 18.
        if (font.pointSizeF() > 0)
            QCOMPARE(QFontInfo(font).pixelSize(), qRound(font.pointSizeF() * 96 / 72));
        else
            QCOMPARE(QFontInfo(font).pixelSize(), 13); // the window's own font
        // The classic style's scroll bars are 16 pixels wide at 96 dpi.
        QCOMPARE(widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget), 16);
    }
    // The menu and the box are local objects and leave the form's children when they are destroyed
    // at the end of the test; the list was made by showFor() and has to be closed here.
    list->close();
}

TOLVANE_TEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
