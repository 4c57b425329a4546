// SPDX-License-Identifier: MIT
#include "core/address/AddressText.h"

#include "core/address/DottedAddress.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// Characters read as ASCII before anything else, besides the full-width forms: the spaces
// that Chinese text holds, and the full stops an input method types where "." was meant.
struct Folding {
    std::string_view from; // UTF-8
    char to;
};
constexpr Folding Foldings[] = {
    {"\u3000", ' '}, // ideographic space
    {"\u00A0", ' '}, // no-break space
    {"\u3002", '.'}, // ideographic full stop "。"
    {"\uFF61", '.'}, // halfwidth ideographic full stop "｡"
};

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

// The user's text as it is read: ASCII for the folded characters, every white space as ' ',
// and for each byte where it came from, so that a reason quotes what the user wrote
// ("第4段 ３００"), not how it was read.
class Folded
{
public:
    explicit Folded(std::string_view original) : m_original(original)
    {
        m_text.reserve(original.size());
        m_origin.reserve(original.size() + 1);
        std::size_t at = 0;
        while (at < original.size()) {
            const std::string_view rest = original.substr(at);
            const auto folding =
                std::find_if(std::begin(Foldings), std::end(Foldings),
                             [rest](const Folding &f) { return rest.starts_with(f.from); });
            char c = rest.front();
            std::size_t length = 1;
            if (folding != std::end(Foldings)) {
                c = folding->to;
                length = folding->from.size();
            } else if (const auto ascii = FullWidthAscii(rest)) {
                c = *ascii;
                length = 3;
            } else if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
                c = c == '\n' ? '\n' : ' '; // lines stay lines for the results text
            }
            m_text += c;
            m_origin.push_back(at);
            at += length;
        }
        m_origin.push_back(at);
    }

    std::string_view text() const { return m_text; }
    // The user's own text of `part`, a piece of text().
    std::string_view original(std::string_view part) const
    {
        const auto begin = static_cast<std::size_t>(part.data() - m_text.data());
        const std::size_t from = m_origin[begin];
        return m_original.substr(from, m_origin[begin + part.size()] - from);
    }

private:
    std::string_view m_original;
    std::string m_text;
    std::vector<std::size_t> m_origin;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\n';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view SkipSpaces(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

// A piece of the user's text for a message, as they wrote it.
std::string Quoted(const Folded &folded, std::string_view part)
{
    return shortenedText(folded.original(part));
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
std::variant<std::uint32_t, WrongAddress> DottedQuad(const Folded &folded, std::string_view text,
                                                     const std::string &whole,
                                                     const std::string &partOf)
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
            return WrongAddress{which + " " + Quoted(folded, parts[k]) + " 不是数字"};
        if (*octet > 255)
            return WrongAddress{which + " " + Quoted(folded, parts[k]) + " 超出 0..255"};
        value = value << 8 | *octet;
    }
    return value;
}

// What follows the address: a prefix length after "/", or a mask after any separator.
std::variant<int, WrongAddress> PrefixLength(const Folded &folded, std::string_view text,
                                             char separator)
{
    if (text.empty())
        return WrongAddress{separator == '/' ? "“/”后缺少掩码位数或子网掩码" : "“,”后缺少子网掩码"};
    if (const auto space = text.find_first_of(" \n"); space != std::string_view::npos)
        return WrongAddress{"多余的内容：" + Quoted(folded, SkipSpaces(text.substr(space)))};
    if (text.find('.') != std::string_view::npos) {
        const auto mask = DottedQuad(folded, text, "子网掩码", "子网掩码");
        if (const auto *wrong = std::get_if<WrongAddress>(&mask))
            return *wrong;
        const std::uint32_t bits = std::get<std::uint32_t>(mask);
        const int ones = std::countl_one(bits);
        if (std::countr_zero(bits) + ones != 32)
            return WrongAddress{"子网掩码 " + Quoted(folded, text) + " 不连续"};
        if (ones == 0)
            return WrongAddress{"子网掩码 " + Quoted(folded, text) + " 即掩码位数 0，超出 1..32"};
        return ones;
    }
    const auto length = DigitsValue(text, 100);
    if (!length)
        return WrongAddress{Quoted(folded, text) + " 不是掩码位数或子网掩码"};
    if (separator != '/')
        return WrongAddress{"掩码位数要写在“/”之后，如 /" + Quoted(folded, text)};
    if (*length < 1 || *length > 32)
        return WrongAddress{"掩码位数 " + Quoted(folded, text) + " 超出 1..32"};
    return static_cast<int>(*length);
}

// A leading label that ends in a colon, as in the lines the window copies ("IP地址：…"):
// not starting with a digit, and holding none of the address's separators.
std::string_view WithoutLabel(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos || IsDigit(text.front()) ||
        text.substr(0, colon).find_first_of("./,\n") != std::string_view::npos)
        return text;
    return SkipSpaces(text.substr(colon + 1));
}

// Where four dot-separated runs of digits stand in `text`, or npos.
std::size_t DottedQuadAt(std::string_view text)
{
    for (std::size_t start = 0; start < text.size(); ++start) {
        if (!IsDigit(text[start]) || (start > 0 && IsDigit(text[start - 1])))
            continue;
        std::size_t at = start;
        int runs = 0;
        while (runs < 4 && at < text.size() && IsDigit(text[at])) {
            while (at < text.size() && IsDigit(text[at]))
                ++at;
            ++runs;
            if (runs < 4 && at < text.size() && text[at] == '.')
                ++at;
            else
                break;
        }
        if (runs == 4)
            return start;
    }
    return std::string_view::npos;
}

// One address with an optional label, prefix or mask.
AddressReading ReadOne(const Folded &folded, std::string_view text)
{
    text = WithoutLabel(text);
    const auto end = text.find_first_of("/, \n");
    const std::string_view head = text.substr(0, end);
    std::string_view rest = SkipSpaces(text.substr(head.size()));
    char separator = rest.empty() ? '\0' : ' ';
    if (!rest.empty() && (rest.front() == '/' || rest.front() == ',')) {
        separator = rest.front();
        rest = SkipSpaces(rest.substr(1));
    }

    const bool dotted = std::count(head.begin(), head.end(), '.') >= 3;
    const bool slashed = separator == '/' && !rest.empty() && IsDigit(rest.front());
    if (!dotted && !slashed) {
        // Never paste the first digits of an address that other words stand before.
        const auto quad = DottedQuadAt(text);
        if (quad == std::string_view::npos)
            return NotAnAddress{};
        return WrongAddress{"地址前有多余的内容：" + Quoted(folded, Trimmed(text.substr(0, quad)))};
    }

    const auto address = DottedQuad(folded, head, "IP地址", "");
    if (const auto *wrong = std::get_if<WrongAddress>(&address))
        return *wrong;
    AddressText read{std::get<std::uint32_t>(address), std::nullopt};
    if (separator == '\0')
        return read;
    const auto prefix = PrefixLength(folded, rest, separator);
    if (const auto *wrong = std::get_if<WrongAddress>(&prefix))
        return *wrong;
    read.prefix = std::get<int>(prefix);
    return read;
}

// The window's "复制全部结果": lines of "名称：值", of which "IP地址" gives the address and
// "子网掩码位数" the prefix length. Nothing when the text has no such lines.
std::optional<AddressReading> ReadResultsText(const Folded &folded, std::string_view text)
{
    if (text.find('\n') == std::string_view::npos)
        return std::nullopt;
    std::optional<std::string_view> address, prefix;
    for (const std::string_view line : Split(text, '\n')) {
        const std::string_view trimmed = Trimmed(line);
        const auto colon = trimmed.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view label = Trimmed(trimmed.substr(0, colon));
        if (label == "IP地址" && !address)
            address = trimmed;
        else if (label == "子网掩码位数" && !prefix)
            prefix = Trimmed(trimmed.substr(colon + 1));
    }
    if (!address)
        return std::nullopt;
    AddressReading reading = ReadOne(folded, *address);
    auto *read = std::get_if<AddressText>(&reading);
    if (!read || !prefix)
        return reading;
    const auto length = DigitsValue(*prefix, 100);
    if (!length || *length < 1 || *length > 32)
        return WrongAddress{"子网掩码位数 " + Quoted(folded, *prefix) + " 超出 1..32"};
    read->prefix = static_cast<int>(*length);
    return reading;
}

} // namespace

std::string shortenedText(std::string_view utf8)
{
    constexpr int Longest = 20;
    std::size_t cut = 0;
    for (int characters = 0; cut < utf8.size(); ++characters) {
        if (characters == Longest)
            return std::string(utf8.substr(0, cut)) + "…";
        ++cut;
        while (cut < utf8.size() && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            ++cut; // the rest of a UTF-8 sequence
    }
    return std::string(utf8);
}

std::string foldAddressText(std::string_view utf8)
{
    std::string folded(Trimmed(Folded(utf8).text()));
    std::replace(folded.begin(), folded.end(), '\n', ' ');
    return folded;
}

AddressReading readAddressText(std::string_view utf8)
{
    const Folded folded(utf8);
    const std::string_view text = Trimmed(folded.text());
    if (auto results = ReadResultsText(folded, text))
        return *results;
    return ReadOne(folded, text);
}

std::string formatAddressText(const AddressText &address)
{
    std::string text = dottedAddress(address.address);
    if (address.prefix)
        text += '/' + std::to_string(*address.prefix);
    return text;
}
