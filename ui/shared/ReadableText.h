// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QFontMetrics;
class QMessageBox;

// Chinese text broken into lines a reader takes in at a glance, for message boxes and
// tooltips. Qt breaks Chinese between any two characters, in the middle of a word ("文/字",
// "不/存在"); these lines break only after punctuation, at spaces, before an opening quote or
// bracket and after a path separator, and inside a longer clause only after a particle such
// as "的" or "了". A clause without such a break may run to `widest` rather than be split.
// Lines given in the text stay lines.
namespace readable {

// About 26 Chinese characters: a line the eye takes in at once.
int lineWidth(const QFontMetrics &metrics);

QString lines(const QString &text, const QFontMetrics &metrics, int width, int widest);
QString lines(const QString &text, const QFontMetrics &metrics, int width); // widest 1.5 width
QString lines(const QString &text, const QFontMetrics &metrics);            // lineWidth()

// Sets the box's text in readable lines, in the font its label shows them in. The lines are
// narrower than the box's own wrapping width, so that Qt leaves them as they are.
void setText(QMessageBox &box, const QString &text);

} // namespace readable
