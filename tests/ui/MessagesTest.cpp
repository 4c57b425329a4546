// SPDX-License-Identifier: MIT
// Messages a reader takes in: Chinese broken into lines only where no word is split (message
// boxes, the grey rows' tooltip), and the result fields' copy entry and what screen readers
// are told about them.

#include "ListFixture.h"
#include "TestMain.h"

#include "ui/shared/ReadableText.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolTip>

namespace {

// Where a line may end: after punctuation or a space, before an opening quote or bracket,
// after a path separator or a particle.
bool breakAllowed(const QString &before, const QString &after)
{
    static const QString enders =
        QStringLiteral("，。、；：！？）」』”》,;:!?)/\\的了和或与在到是把被从");
    static const QString openers = QStringLiteral("“（「『《(");
    return before.isEmpty() || after.isEmpty() || enders.contains(before.back()) ||
           before.back().isSpace() || openers.contains(after.front());
}

// Lines of at most `width` pixels (a clause without a break in it may run to 1.5 times
// that), holding the whole text, broken only where allowed.
QString badLines(const QString &text, const QString &lines, const QFontMetrics &metrics, int width)
{
    const QStringList split = lines.split(u'\n');
    for (qsizetype i = 0; i < split.size(); ++i) {
        if (metrics.horizontalAdvance(split[i]) > width * 3 / 2)
            return QStringLiteral("too wide: ") + split[i];
        // A break the text has, or one at a space that the line break took the place of.
        if (i > 0 && !text.contains(split[i - 1] + u'\n' + split[i]) &&
            !text.contains(split[i - 1] + u' ' + split[i]) && !breakAllowed(split[i - 1], split[i]))
            return QStringLiteral("split: %1 / %2").arg(split[i - 1], split[i]);
    }
    QString whole = text;
    QString shown = lines;
    if (whole.remove(u' ').remove(u'\n') != shown.remove(u' ').remove(u'\n'))
        return QStringLiteral("text lost: ") + lines;
    return {};
}

} // namespace

class MessagesTest : public QObject, public ListFixture
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void linesSplitNoWord_data();
    void linesSplitNoWord();
    void messageBoxKeepsItsLines();
    void greyRowTooltipIsInReadableLines();
    void resultFieldMenuCopiesTheWholeField_data();
    void resultFieldMenuCopiesTheWholeField();
    void resultFieldsAreReadOnlyToScreenReaders();
};

void MessagesTest::linesSplitNoWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("characters"); // the line width, in Chinese characters

    // clang-format off
    QTest::newRow("copy limit, narrow")
        << QStringLiteral("选中了 16,777,216 行，超过了复制的上限 65,536 行（剪贴板放不下这么多文字）。\n请用“导出 CSV…”保存全部子网。") << 9;
    QTest::newRow("missing folder, with a path")
        << QStringLiteral("无法导出到“/home/用户/文档/不存在的文件夹/192.168.1.0_26.csv”：文件夹“/home/用户/文档/不存在的文件夹”不存在。\n没有留下任何文件。\n\n系统信息：No such file or directory") << 14;
    QTest::newRow("grey row tooltip")
        << QStringLiteral("第一个子网（全 0 子网，“子网零”）：经典规则（最大子网数 = 2^子网位 − 2）不计入这个子网；现代网络（RFC 1878、RFC 3021）照常使用它。") << 26;
    QTest::newRow("a long clause without punctuation")
        << QStringLiteral("这一段很长的文字里面没有任何标点符号所以只能在助词的后面断开而不能把词语拆开") << 12;
    QTest::newRow("already short") << QStringLiteral("磁盘已满。") << 26;
    // clang-format on
}

void MessagesTest::linesSplitNoWord()
{
    QFETCH(QString, text);
    QFETCH(int, characters);

    const QFontMetrics metrics(TForm1::windowFont());
    const int width = characters * metrics.horizontalAdvance(QChar(0x5B57));
    const QString lines = readable::lines(text, metrics, width);
    const QString bad = badLines(text, lines, metrics, width);
    QVERIFY2(bad.isEmpty(), qPrintable(bad + QStringLiteral("\n") + lines));
}

// The export's failure message: Qt must not break the lines again, between any two
// characters, as it does when a line is wider than the box likes.
void MessagesTest::messageBoxKeepsItsLines()
{
    QTemporaryDir folder;
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    listWindow()->exportTo(
        folder.filePath(QStringLiteral("不存在的文件夹/一个很长的文件名字.csv")));
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = listWindow()->findChild<QMessageBox *>()) && box->isVisible());
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QVERIFY2(!label->wordWrap(), qPrintable(label->text()));
    const QString bad =
        badLines(box->text(), label->text(), label->fontMetrics(), label->contentsRect().width());
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
    QVERIFY(label->text().count(u'\n') >= 3);
    box->accept();
}

void MessagesTest::greyRowTooltipIsInReadableLines()
{
    setWindow(0xC0A80182, 26);
    QVERIFY(openList());
    const QAbstractItemModel *model = table()->model();
    const QFontMetrics metrics(QToolTip::font());
    for (const int row : {0, 3}) {
        const QString tip = model->data(model->index(row, 1), Qt::ToolTipRole).toString();
        QVERIFY(tip.contains(QStringLiteral("经典规则")));
        QVERIFY2(tip.count(u'\n') >= 1, qPrintable(tip));
        const QString bad = badLines(tip, tip, metrics, readable::lineWidth(metrics));
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }
}

void MessagesTest::resultFieldMenuCopiesTheWholeField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("selectFirst"); // part of the text selected: the menu copies that

    QTest::newRow("first of range, nothing selected") << "fangwei1" << false;
    QTest::newRow("hosts, nothing selected") << "zuidazhujishu" << false;
    QTest::newRow("binary octet, nothing selected") << "ip1" << false;
    QTest::newRow("last of range, part selected") << "fangwei2" << true;
}

void MessagesTest::resultFieldMenuCopiesTheWholeField()
{
    QFETCH(QString, field);
    QFETCH(bool, selectFirst);

    setWindow(0xC0A80182, 26);
    auto *edit = control<QLineEdit>(field);
    QVERIFY(edit->isReadOnly());
    edit->deselect();
    if (selectFirst)
        edit->setSelection(0, 3);
    const QString expected = selectFirst ? edit->text().left(3) : edit->text();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3),
                            edit->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(edit, &event);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    const QString copyText = QCoreApplication::translate("QLineEdit", "&Copy");
    QAction *copy = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().startsWith(copyText))
            copy = action;
    QVERIFY2(copy, qPrintable(copyText));
    QVERIFY(copy->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void MessagesTest::resultFieldsAreReadOnlyToScreenReaders()
{
    setWindow(0xC0A80182, 26);
    int fields = 0;
    for (QLineEdit *edit : form().findChildren<QLineEdit *>()) {
        if (!edit->isReadOnly())
            continue;
        ++fields;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(iface);
        const QAccessible::State state = iface->state();
        QVERIFY2(state.readOnly && !state.editable, qPrintable(edit->objectName()));
        QVERIFY(!iface->editableTextInterface());
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), edit->text());
        QCOMPARE(iface->text(QAccessible::Value), edit->text());
    }
    QVERIFY(fields > 0);
    // The octet inputs stay editable.
    const QAccessible::State input = QAccessible::queryAccessibleInterface(octet(1))->state();
    QVERIFY(input.editable && !input.readOnly);
}

TOLVANE_TEST_MAIN(MessagesTest)
#include "MessagesTest.moc"
