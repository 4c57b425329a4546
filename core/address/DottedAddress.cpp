// SPDX-License-Identifier: MIT
#include "core/address/DottedAddress.h"

#include <array>
#include <cstring>

namespace {

// The decimal text of every octet value: its digits, then their count in the last byte, so
// that an octet is one fixed-size copy.
struct OctetTexts {
    // An octet has at most three digits, which leaves the fourth byte for the count: 7 is stored
    // as '7', 0, 0, 1.
    std::array<std::array<char, OctetRoom>, 256> text{};
    constexpr OctetTexts()
    {
        for (int v = 0; v < 256; ++v) {
            auto &t = text[static_cast<std::size_t>(v)];
            int n = 0;
            if (v >= 100)
                t[static_cast<std::size_t>(n++)] = static_cast<char>('0' + v / 100);
            if (v >= 10)
                t[static_cast<std::size_t>(n++)] = static_cast<char>('0' + v / 10 % 10);
            t[static_cast<std::size_t>(n++)] = static_cast<char>('0' + v % 10);
            t[OctetRoom - 1] = static_cast<char>(n);
        }
    }
};
constexpr OctetTexts octetTexts;

} // namespace

char *writeOctet(char *out, std::uint8_t octet)
{
    const auto &t = octetTexts.text[octet];
    // Copies all four bytes whatever the digit count; the returned end steps over the digits
    // alone, so the next write covers the spare bytes.
    std::memcpy(out, t.data(), OctetRoom);
    return out + t[OctetRoom - 1];
}

char *writeDotted(char *out, std::uint32_t address)
{
    // Shifts 24, 16 and 8 each end in a dot; the last octet is written after the loop without one.
    for (int shift = 24; shift > 0; shift -= 8) {
        out = writeOctet(out, static_cast<std::uint8_t>(address >> shift));
        *out++ = '.';
    }
    return writeOctet(out, static_cast<std::uint8_t>(address));
}

void appendDotted(std::string &out, std::uint32_t address)
{
    char buffer[DottedRoom];
    out.append(buffer, static_cast<std::size_t>(writeDotted(buffer, address) - buffer));
}

std::string dottedAddress(std::uint32_t address)
{
    std::string text;
    appendDotted(text, address);
    return text;
}
