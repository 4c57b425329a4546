// SPDX-License-Identifier: MIT
#include "cli/TextTable.h"

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <locale.h>
#include <wchar.h>

namespace {

// The columns of one character, as glibc's wcwidth gives them under C.UTF-8 (from Unicode's
// EastAsianWidth and the general categories): 2 for East Asian Wide and Fullwidth characters and
// emoji presentation, 0 for combining marks, 1 for the rest (also for what it cannot tell).
class CharacterWidths
{
public:
    CharacterWidths() : m_utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr))) {}

    std::size_t of(std::string_view text) const
    {
        const locale_t previous = uselocale(m_utf8 ? m_utf8 : LC_GLOBAL_LOCALE);
        std::size_t width = 0;
        std::mbstate_t state{};
        for (std::size_t at = 0; at < text.size();) {
            wchar_t character = 0;
            const std::size_t length =
                m_utf8 ? std::mbrtowc(&character, text.data() + at, text.size() - at, &state)
                       : std::size_t(-1);
            if (length == std::size_t(-1) || length == std::size_t(-2) || length == 0) {
                // Not UTF-8 (or no C.UTF-8 here): a byte, or a character, a column.
                state = {};
                ++width;
                ++at;
                while (!m_utf8 && at < text.size() &&
                       (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
                    ++at;
                continue;
            }
            const int columns = wcwidth(character);
            width += columns < 0 ? 1U : static_cast<std::size_t>(columns);
            at += length;
        }
        uselocale(previous);
        return width;
    }

private:
    locale_t m_utf8;
};

} // namespace

std::size_t displayWidth(std::string_view utf8)
{
    // Cells of addresses and numbers: one column a byte, with no look-up.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return utf8.size();
    static const CharacterWidths widths;
    return widths.of(utf8);
}

void appendPadded(std::string &out, std::string_view text, std::size_t width)
{
    out += text;
    const std::size_t used = displayWidth(text);
    if (used < width)
        out.append(width - used, ' ');
}

void appendTableLine(std::string &out, const std::vector<std::string> &cells,
                     const std::vector<std::size_t> &widths)
{
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += "  ";
        appendPadded(out, cells[i], i + 1 < cells.size() ? widths[i] : 0);
    }
    const auto end = out.find_last_not_of(' ');
    out.resize(end == std::string::npos || end < start ? start : end + 1);
    out += '\n';
}

void TextTable::addRow(std::vector<std::string> cells)
{
    if (m_widths.size() < cells.size())
        m_widths.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        m_widths[i] = std::max(m_widths[i], displayWidth(cells[i]));
    m_rows.push_back(std::move(cells));
}

std::string TextTable::text() const
{
    std::string out;
    for (const auto &row : m_rows)
        appendTableLine(out, row, m_widths);
    return out;
}
