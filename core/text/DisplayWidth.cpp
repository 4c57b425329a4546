// SPDX-License-Identifier: MIT
#include "core/text/DisplayWidth.h"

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
