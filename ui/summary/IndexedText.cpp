// SPDX-License-Identifier: MIT
#include "ui/summary/IndexedText.h"

#include <algorithm>
#include <cstring>

namespace {

// How many lines are indexed between two looks at whether to stop.
constexpr std::size_t LinesPerLook = 1 << 16;

bool plainAscii(const QByteArray &utf8)
{
    return std::all_of(utf8.begin(), utf8.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; });
}

} // namespace

std::optional<IndexedText> IndexedText::of(QByteArray utf8, const std::function<bool()> &stopped)
{
    IndexedText text;
    text.m_utf8 = std::move(utf8);
    const char *bytes = text.m_utf8.constData();
    const qsizetype size = text.m_utf8.size();
    // Counted first: growing the index a million lines long would copy it over and over.
    text.m_starts.reserve(static_cast<std::size_t>(text.m_utf8.count('\n')) + 1);
    text.m_starts.push_back(0);
    for (qsizetype at = 0; at < size;) {
        const void *newline = std::memchr(bytes + at, '\n', static_cast<std::size_t>(size - at));
        if (!newline)
            break;
        at = static_cast<const char *>(newline) - bytes + 1;
        text.m_starts.push_back(at);
        if (stopped && text.m_starts.size() % LinesPerLook == 0 && stopped())
            return std::nullopt;
    }
    // A text ended by a line end has no further line to show.
    if (text.m_starts.size() > 1 && text.m_starts.back() == size)
        text.m_starts.pop_back();

    if (plainAscii(text.m_utf8)) {
        const qsizetype last = text.m_starts.back();
        text.m_characters = last + text.lineText(text.lineCount() - 1).size();
        return text;
    }
    text.m_characterStarts.reserve(text.m_starts.size());
    qsizetype characters = 0;
    for (int line = 0; line < text.lineCount(); ++line) {
        if (line > 0)
            ++characters; // the "\n" before it
        text.m_characterStarts.push_back(characters);
        characters += text.lineText(line).size();
        if (stopped && static_cast<std::size_t>(line) % LinesPerLook == 0 && stopped())
            return std::nullopt;
    }
    text.m_characters = characters;
    return text;
}

QString IndexedText::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    const auto at = static_cast<std::size_t>(line);
    const qsizetype from = m_starts[at];
    // The last line may end the text with its line end, or not.
    qsizetype to = line + 1 < lineCount() ? m_starts[at + 1] : m_utf8.size();
    if (to > from && m_utf8.at(to - 1) == '\n')
        --to;
    if (to > from && m_utf8.at(to - 1) == '\r')
        --to;
    return QString::fromUtf8(m_utf8.constData() + from, to - from);
}

qsizetype IndexedText::characterStart(int line) const
{
    const auto &starts = m_characterStarts.empty() ? m_starts : m_characterStarts;
    if (line < 0 || starts.empty())
        return 0;
    return line < lineCount() ? starts[static_cast<std::size_t>(line)] : m_characters;
}

int IndexedText::lineAt(qsizetype offset) const
{
    const auto &starts = m_characterStarts.empty() ? m_starts : m_characterStarts;
    if (starts.empty())
        return 0;
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return static_cast<int>(std::max<std::ptrdiff_t>(0, after - starts.begin() - 1));
}
