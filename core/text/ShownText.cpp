// SPDX-License-Identifier: MIT
#include "core/text/ShownText.h"

#include <algorithm>

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when the bytes there are none.
std::size_t SequenceLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // 0x80..0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
    // upwards would lie beyond U+10FFFF: none can lead.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // A sequence cut off by the end of the text counts as none, which also keeps the loop below
    // within bounds.
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

void AppendEscaped(std::string &out, unsigned char byte)
{
    constexpr char Hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += Hex[byte >> 4];
    out += Hex[byte & 15];
}

} // namespace

std::string shownText(std::string_view utf8, std::size_t longest)
{
    std::string out;
    // Only a first guess: an escape turns one byte into four, and the string grows if it must.
    out.reserve(std::min(utf8.size(), longest * 4) + 4);
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size(); ++characters) {
        // Tested while bytes remain, so a text of exactly `longest` characters gets no "…".
        if (characters == longest)
            return out + "…";
        const auto byte = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = SequenceLength(utf8, at);
        // C1 controls are U+0080..U+009F, in UTF-8 0xC2 0x80..0x9F.
        const bool c1 =
            length == 2 && byte == 0xC2 && static_cast<unsigned char>(utf8[at + 1]) < 0xA0;
        // Only one byte is consumed, so reading resumes at the very next: 0xE2 followed by "A"
        // gives "\xE2A".
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            AppendEscaped(out, byte);
            ++at;
        } else if (c1) {
            // Both bytes are escaped but count as one character towards `longest`: U+009B becomes
            // "\xC2\x9B".
            AppendEscaped(out, byte);
            AppendEscaped(out, static_cast<unsigned char>(utf8[at + 1]));
            at += 2;
        } else {
            out.append(utf8.substr(at, length));
            at += length;
        }
    }
    return out;
}
