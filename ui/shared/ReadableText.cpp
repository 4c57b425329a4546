// SPDX-License-Identifier: MIT
#include "ui/shared/ReadableText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>

#include <algorithm>

namespace {

// A line may end after these ...
bool endsClause(QChar c)
{
    static const QString after = QStringLiteral("，。、；：！？）」』”》,;:!?)/\\");
    return c.isSpace() || after.contains(c);
}

// ... and begin before these.
bool opensClause(QChar c)
{
    static const QString before = QStringLiteral("“（「『《(");
    return before.contains(c);
}

// Inside a clause too long for a line, a break after these splits no word.
bool endsWord(QChar c)
{
    static const QString particles = QStringLiteral("的了和或与在到是把被从");
    return particles.contains(c);
}

bool isLatin(QChar c)
{
    return c.unicode() < 0x2E80; // not a CJK character or CJK punctuation
}

// A name and its number stay on one line: "RFC 1878".
bool joinsNumber(const QString &text, qsizetype space)
{
    return space > 0 && space + 1 < text.size() && text[space] == u' ' &&
           text[space - 1].isLetter() && isLatin(text[space - 1]) && text[space + 1].isDigit();
}

// The pieces of a paragraph that no line break may split.
QStringList units(const QString &paragraph)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const bool last = i + 1 == paragraph.size();
        if (last || (endsClause(paragraph[i]) && !joinsNumber(paragraph, i)) ||
            opensClause(paragraph[i + 1])) {
            pieces << paragraph.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    return pieces;
}

// The longest start of `text` no wider than `width`, at least one character.
qsizetype fitting(const QString &text, const QFontMetrics &metrics, int width)
{
    qsizetype fits = 1;
    while (fits < text.size() && metrics.horizontalAdvance(text.left(fits + 1)) <= width)
        ++fits;
    return fits;
}

// The last break after a particle in text[from, to), or 0.
qsizetype particleBreak(const QString &text, qsizetype from, qsizetype to)
{
    for (qsizetype cut = to; cut > from; --cut)
        if (endsWord(text[cut - 1]))
            return cut;
    return 0;
}

// Splits a clause wider than `width`: after a particle within the width; else whole up to
// `widest`, or after a particle up to there; else (a long Latin word, a clause with no
// particle) at the width, between Chinese characters rather than inside a Latin word.
QStringList split(const QString &piece, const QFontMetrics &metrics, int width, int widest)
{
    QStringList parts;
    QString rest = piece;
    while (metrics.horizontalAdvance(rest) > width) {
        const qsizetype fits = fitting(rest, metrics, width);
        qsizetype cut = particleBreak(rest, 0, fits);
        if (cut == 0 && metrics.horizontalAdvance(rest) <= widest)
            break;
        if (cut == 0)
            cut = particleBreak(rest, fits, fitting(rest, metrics, widest));
        if (cut == 0) {
            cut = fits;
            while (cut > 0 && cut < rest.size() && isLatin(rest[cut - 1]) && isLatin(rest[cut]))
                --cut;
            if (cut == 0)
                cut = fits;
        }
        parts << rest.left(cut);
        rest = rest.mid(cut);
    }
    parts << rest;
    return parts;
}

QString withoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QString paragraphLines(const QString &paragraph, const QFontMetrics &metrics, int width, int widest)
{
    QStringList lines;
    QString line;
    for (const QString &unit : units(paragraph)) {
        for (QString piece : split(unit, metrics, width, widest)) {
            // A space at the end of a line hangs outside it.
            if (!line.isEmpty() &&
                metrics.horizontalAdvance(line + withoutTrailingSpace(piece)) > width) {
                lines << withoutTrailingSpace(line);
                line.clear();
            }
            qsizetype leading = 0; // nor does a line begin with one
            while (line.isEmpty() && leading < piece.size() && piece[leading].isSpace())
                ++leading;
            line += QStringView(piece).mid(leading);
        }
    }
    lines << withoutTrailingSpace(line);
    return lines.join(u'\n');
}

} // namespace

namespace readable {

int lineWidth(const QFontMetrics &metrics)
{
    return 26 * metrics.horizontalAdvance(QChar(0x5B57)); // "字"
}

QString lines(const QString &text, const QFontMetrics &metrics, int width, int widest)
{
    QStringList paragraphs = text.split(u'\n');
    for (QString &paragraph : paragraphs)
        paragraph = paragraphLines(paragraph, metrics, width, std::max(width, widest));
    return paragraphs.join(u'\n');
}

QString lines(const QString &text, const QFontMetrics &metrics, int width)
{
    return lines(text, metrics, width, width * 3 / 2);
}

QString lines(const QString &text, const QFontMetrics &metrics)
{
    return lines(text, metrics, lineWidth(metrics));
}

void setText(QMessageBox &box, const QString &text)
{
    box.setTextFormat(Qt::PlainText);
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics = label ? label->fontMetrics() : box.fontMetrics();
    // QMessageBox wraps the text again, anywhere, when its box would be wider than half the
    // screen (at most 500 pixels) with the icon and margins.
    const QScreen *screen = box.screen();
    const int boxWidest = std::min(screen ? screen->availableGeometry().width() / 2 : 500, 500);
    const int widest = std::min(lineWidth(metrics) * 3 / 2, boxWidest - 140);
    box.setText(lines(text, metrics, std::min(lineWidth(metrics), widest), widest));
}

} // namespace readable
