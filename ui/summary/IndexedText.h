// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A large input as LargeTextView keeps it: one UTF-8 buffer, lines ended by "\n" (a "\r" before
// it is no part of the line), and where each line starts, in bytes and in characters of the
// text as shown (the lines joined by "\n", UTF-16 as Qt counts): screen readers address the
// text by characters. Made once per input, on a worker thread for a large one.
class IndexedText
{
public:
    IndexedText() = default;
    // Indexes `utf8`; nothing when `stopped` says so before the index is made.
    static std::optional<IndexedText> of(QByteArray utf8,
                                         const std::function<bool()> &stopped = {});

    const QByteArray &utf8() const { return m_utf8; }
    int lineCount() const { return static_cast<int>(m_starts.size()); }
    QString lineText(int line) const; // 0-based; empty outside the text
    // The shown text's length, and where a line starts in it.
    qsizetype characterCount() const { return m_characters; }
    qsizetype characterStart(int line) const;
    // The line holding the character at `offset` (a line's "\n" belongs to it).
    int lineAt(qsizetype offset) const;

private:
    QByteArray m_utf8;
    std::vector<qsizetype> m_starts;
    // Empty where the characters are the bytes: ASCII without "\r".
    std::vector<qsizetype> m_characterStarts;
    qsizetype m_characters = 0;
};
