// SPDX-License-Identifier: MIT
#include "cli/TextTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// The East Asian Wide and Fullwidth ranges of Unicode that Chinese text uses.
constexpr std::array<std::pair<char32_t, char32_t>, 11> WideRanges{{
    {0x1100, 0x115F}, // Hangul Jamo
    {0x2E80, 0x303E}, // CJK radicals, punctuation (the ideographic space and "，。")
    {0x3041, 0x33FF}, // kana, bopomofo, CJK compatibility
    {0x3400, 0x4DBF}, // CJK extension A
    {0x4E00, 0x9FFF}, // CJK unified ideographs
    {0xA000, 0xA4CF}, // Yi
    {0xAC00, 0xD7A3}, // Hangul syllables
    {0xF900, 0xFAFF}, // CJK compatibility ideographs
    {0xFE30, 0xFE4F}, // CJK compatibility forms
    {0xFF00, 0xFF60}, // fullwidth forms ("：（）")
    {0xFFE0, 0xFFE6}, // fullwidth signs
}};

bool isWide(char32_t c)
{
    if (c >= 0x20000 && c <= 0x3FFFD)
        return true; // CJK extensions B and on
    return std::any_of(WideRanges.begin(), WideRanges.end(),
                       [c](const auto &range) { return c >= range.first && c <= range.second; });
}

} // namespace

std::size_t displayWidth(std::string_view utf8)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t c = length == 1 ? lead : lead & (0x3FU >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
        width += isWide(c) ? 2U : 1U;
        i += length;
    }
    return width;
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
