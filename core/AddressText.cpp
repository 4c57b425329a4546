// SPDX-License-Identifier: MIT
#include "core/AddressText.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// The full-width forms U+FF01..FF5E, which an input method types for "１９２．１６８", are
// the ASCII characters 0xFEE0 below them; in UTF-8 they are EF BC 81..BF and EF BD 80..9E.
std::optional<char> FullWidthAscii(std::string_view text)
{
    if (text.size() < 3 || text[0] != '\xEF' || (text[1] != '\xBC' && text[1] != '\xBD'))
        return std::nullopt;
    const auto second = static_cast<unsigned char>(text[1]);
    const auto third = static_cast<unsigned char>(text[2]);
    const unsigned codePoint = 0xF000U | (second & 0x3FU) << 6 | (third & 0x3FU);
    if ((third & 0xC0U) != 0x80U || codePoint < 0xFF01U || codePoint > 0xFF5EU)
        return std::nullopt;
    return static_cast<char>(codePoint - 0xFEE0U);
}

} // namespace

std::string foldAddressText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        if (text.starts_with("\u3000")) {
            out += ' ';
            text.remove_prefix(3);
        } else if (text.starts_with("\u00A0")) {
            out += ' ';
            text.remove_prefix(2);
        } else if (text.starts_with("\u3002") || text.starts_with("\uFF61")) {
            out += '.'; // the ideographic full stops, full and half width
            text.remove_prefix(3);
        } else if (const auto ascii = FullWidthAscii(text)) {
            out += *ascii;
            text.remove_prefix(3);
        } else {
            const char c = text.front();
            out += c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ? ' ' : c;
            text.remove_prefix(1);
        }
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of(' ') + 1 - first);
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view SkipSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

// A piece of the user's text for a message: whole characters, and short enough for a tooltip.
std::string Quoted(std::string_view text)
{
    constexpr std::size_t Longest = 20;
    if (text.size() <= Longest)
        return std::string(text);
    std::size_t cut = Longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return std::string(text.substr(0, cut)) + "…";
}

// A run of decimal digits, its value held at `cap` once it passes it so that no run of
// digits, however long, overflows.
std::optional<std::uint32_t> DigitsValue(std::string_view text, std::uint32_t cap)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit))
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text)
        value = std::min(value * 10 + static_cast<std::uint32_t>(c - '0'), cap);
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Four dot-separated octets. The reasons name the whole as `whole` and each part with
// `partOf` before its number: "第1段 300 超出 0..255" for the address, which the user
// knows they pasted, but "子网掩码第1段" for the mask.
std::variant<std::uint32_t, WrongAddress>
DottedQuad(std::string_view text, const std::string &whole, const std::string &partOf)
{
    const auto parts = Split(text, '.');
    if (parts.size() == 5 && parts.back().empty())
        return WrongAddress{whole + "末尾多了一个“.”"};
    if (parts.size() != 4)
        return WrongAddress{whole + "应为四段数字，这里有" + std::to_string(parts.size()) + "段"};
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string which = partOf + "第" + std::to_string(k + 1) + "段";
        if (parts[k].empty())
            return WrongAddress{which + "为空"};
        const auto octet = DigitsValue(parts[k], 256);
        if (!octet)
            return WrongAddress{which + " " + Quoted(parts[k]) + " 不是数字"};
        if (*octet > 255)
            return WrongAddress{which + " " + Quoted(parts[k]) + " 超出 0..255"};
        value = value << 8 | *octet;
    }
    return value;
}

// What follows the address: a prefix length after "/", or a mask after any separator.
std::variant<int, WrongAddress> PrefixLength(std::string_view text, char separator)
{
    if (text.empty())
        return WrongAddress{separator == '/' ? "“/”后缺少掩码位数或子网掩码" : "“,”后缺少子网掩码"};
    if (const auto space = text.find(' '); space != std::string_view::npos)
        return WrongAddress{"多余的内容：" + Quoted(SkipSpaces(text.substr(space)))};
    if (text.find('.') != std::string_view::npos) {
        const auto mask = DottedQuad(text, "子网掩码", "子网掩码");
        if (const auto *wrong = std::get_if<WrongAddress>(&mask))
            return *wrong;
        const std::uint32_t bits = std::get<std::uint32_t>(mask);
        const int ones = std::countl_one(bits);
        if (std::countr_zero(bits) + ones != 32)
            return WrongAddress{"子网掩码 " + Quoted(text) + " 不连续"};
        if (ones == 0)
            return WrongAddress{"子网掩码 " + Quoted(text) + " 即掩码位数 0，超出 1..32"};
        return ones;
    }
    const auto length = DigitsValue(text, 100);
    if (!length)
        return WrongAddress{Quoted(text) + " 不是掩码位数或子网掩码"};
    if (separator != '/')
        return WrongAddress{"掩码位数要写在“/”之后，如 /" + Quoted(text)};
    if (*length < 1 || *length > 32)
        return WrongAddress{"掩码位数 " + Quoted(text) + " 超出 1..32"};
    return static_cast<int>(*length);
}

} // namespace

AddressReading readAddressText(std::string_view utf8)
{
    const std::string text = foldAddressText(utf8);
    const auto end = text.find_first_of("/, ");
    const std::string_view head = std::string_view(text).substr(0, end);
    std::string_view rest = SkipSpaces(std::string_view(text).substr(head.size()));
    char separator = rest.empty() ? '\0' : ' ';
    if (!rest.empty() && (rest.front() == '/' || rest.front() == ',')) {
        separator = rest.front();
        rest = SkipSpaces(rest.substr(1));
    }

    const bool dotted = std::count(head.begin(), head.end(), '.') >= 3;
    const bool slashed = separator == '/' && !rest.empty() && IsDigit(rest.front());
    if (!dotted && !slashed)
        return NotAnAddress{};

    const auto address = DottedQuad(head, "IP地址", "");
    if (const auto *wrong = std::get_if<WrongAddress>(&address))
        return *wrong;
    AddressText read{std::get<std::uint32_t>(address), std::nullopt};
    if (separator == '\0')
        return read;
    const auto prefix = PrefixLength(rest, separator);
    if (const auto *wrong = std::get_if<WrongAddress>(&prefix))
        return *wrong;
    read.prefix = std::get<int>(prefix);
    return read;
}

std::string formatAddressText(const AddressText &address)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string(address.address >> shift & 0xFFU);
        if (shift > 0)
            text += '.';
    }
    if (address.prefix)
        text += '/' + std::to_string(*address.prefix);
    return text;
}
