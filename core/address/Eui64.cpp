// SPDX-License-Identifier: MIT
#include "core/address/Eui64.h"

#include "core/address/HexDigits.h"

namespace {

const std::string MacForms =
    "MAC 地址应写成 00-1A-2B-3C-4D-5E、00:1a:2b:3c:4d:5e 或 001a.2b3c.4d5e";

} // namespace

std::variant<std::uint64_t, WrongAddress> readMacAddress(std::string_view utf8)
{
    // Folding comes first because the length and position checks below count bytes, and a
    // full-width character takes three.
    const std::string text = foldAddressText(utf8);
    if (text.empty())
        return WrongAddress{"缺少 MAC 地址"};
    // Which separator, and how many digits each part between them has.
    char separator = '\0';
    std::size_t partDigits = 0;
    // Six pairs and five separators make 17 characters; three groups of four and two dots make 14.
    if (text.size() == 17 && (text[2] == '-' || text[2] == ':')) {
        separator = text[2];
        partDigits = 2;
    } else if (text.size() == 14 && text[4] == '.') {
        separator = '.';
        partDigits = 4;
    } else {
        return WrongAddress{MacForms};
    }
    std::uint64_t mac = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // Separators fall at indexes 2, 5, 8, 11 and 14 for pairs, and at 4 and 9 for groups of
        // four.
        const bool separatorPlace = (k + 1) % (partDigits + 1) == 0;
        if (separatorPlace) {
            if (text[k] != separator)
                return WrongAddress{MacForms};
            continue;
        }
        const auto digit = hexDigitValue(text[k]);
        if (!digit)
            return WrongAddress{"MAC 地址 " + text + " 中有不是十六进制数字的字符"};
        mac = mac << 4 | *digit;
    }
    return mac;
}

std::uint64_t modifiedEui64(std::uint64_t mac)
{
    const std::uint64_t oui = mac >> 24;
    const std::uint64_t nic = mac & 0xFF'FFFF;
    // The XOR flips the bit rather than setting it, so a MAC that already has it loses it.
    // 00-1a-2b-3c-4d-5e splits into 001a2b and 3c4d5e and becomes 021a:2bff:fe3c:4d5e.
    return (oui << 40 | std::uint64_t{0xFFFE} << 24 | nic) ^ std::uint64_t{0x02} << 56;
}

std::string interfaceIdText(std::uint64_t interfaceId)
{
    std::string text;
    // Takes the highest 16 bits first, each group padded to four digits.
    for (int k = 3; k >= 0; --k) {
        appendHex(text, interfaceId >> (16 * k), 4);
        if (k != 0)
            text += ':';
    }
    return text;
}

IpAddress slaacAddress(const IpPrefix &prefix, std::uint64_t mac)
{
    // Uses just the high 64 bits of the network, so the prefix has to be a /64.
    return IpAddress::v6(prefix.network().high, modifiedEui64(mac));
}
