// SPDX-License-Identifier: MIT
#include "core/plan/Plan.h"

#include "core/address/Ipv6Text.h"

#include <algorithm>

namespace {

// Reads the texts of a plan into typed values and words the refusals. parentFamily and readParent
// share one colon count, so they agree on the family even for a parent that is wrong. readRowValue
// takes that family, settles plain numbers itself through readCount and hands the rest to the IPv4
// or the IPv6 reader. A mistake comes back as a BlockError or ValueError with its reason inside,
// ready to show.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string_view trimmedText(std::string_view text)
{
    // ASCII white space only; the ideographic space that pasted rows lose is not trimmed here.
    constexpr std::string_view Spaces = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(Spaces);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Spaces) + 1 - first);
}

std::string rowLabel(std::size_t index)
{
    return "第 " + std::to_string(index + 1) + " 行";
}

std::string quotedText(std::string_view text)
{
    // Counted in bytes, not characters: 24 bytes are eight Chinese characters of three bytes each.
    constexpr std::size_t Longest = 24;
    if (text.size() <= Longest)
        return "“" + std::string(text) + "”";
    std::size_t cut = Longest;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a byte that
    // starts one. With one ASCII letter before three-byte characters, byte 24 is the end of the
    // character that starts at 22, and the cut lands on 22.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "“" + std::string(text.substr(0, cut)) + "…”";
}

std::string formatBlock(const IpPrefix &block)
{
    return prefixText(block);
}

AddressReading readNetworkText(std::string_view text)
{
    std::uint32_t address = 0;
    // The cursor that `number` shares between calls: each call goes on where the one before
    // stopped.
    std::size_t at = 0;
    // Digits up to `limit`, at most three, then `end`.
    const auto number = [&](std::uint32_t limit, char end) -> std::optional<std::uint32_t> {
        std::uint32_t value = 0;
        const std::size_t start = at;
        // Three digits at most keep the value under 1000, so it can't overflow; a fourth digit
        // then fails the test for `end`.
        while (at < text.size() && at - start < 3 && isDigit(text[at]))
            value = value * 10 + static_cast<std::uint32_t>(text[at++] - '0');
        // '\0' asks for the end of the text instead of a character to match.
        const bool ends = end == '\0' ? at == text.size() : at < text.size() && text[at] == end;
        if (at == start || value > limit || !ends)
            return std::nullopt;
        // Steps over the separator. After the prefix this is one past the end, but no call
        // follows.
        ++at;
        return value;
    };
    for (int octet = 0; octet < 4; ++octet) {
        const auto value = number(255, octet < 3 ? '.' : '/');
        // Whatever the quick path can't take goes to the full reader with the whole text, so only
        // that reader words an error.
        if (!value)
            return readAddressText(text);
        address = address << 8 | *value;
    }
    const auto prefix = number(32, '\0');
    // /0 is left to the full reader too, not only a prefix that fails to read.
    if (!prefix || *prefix == 0)
        return readAddressText(text);
    return AddressText{address, static_cast<int>(*prefix)};
}

namespace {

bool looksLikeIpv6(std::string_view text)
{
    const std::string folded = foldAddressText(text);
    // A single colon is not enough, so such a text still gets the IPv4 messages.
    return std::count(folded.begin(), folded.end(), ':') >= 2;
}

std::variant<IpPrefix, BlockError> readIpv6Parent(std::string_view text)
{
    const std::string quoted = quotedText(trimmedText(text));
    const Ipv6Reading reading = readIpv6Text(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return BlockError{"父网络 " + quoted + "：" + wrong->reason};
    const auto &read = std::get<Ipv6Text>(reading);
    if (!read.zone.empty())
        return BlockError{"父网络 " + quoted + " 带有区域 %" + read.zone + "，网络不属于某个接口"};
    if (!read.prefix)
        return BlockError{"父网络 " + quoted + " 缺少前缀长度，应写成 地址/长度，如 2001:db8::/48"};
    const IpPrefix block(read.address, *read.prefix);
    // Clearing the host bits must change nothing. 2001:db8::1/48 has the network 2001:db8::, so it
    // is refused and the right form offered.
    if (block.network() != read.address)
        return BlockError{"父网络 " + canonicalText(read.address) + "/" +
                          std::to_string(*read.prefix) + " 不是网络地址，应为 " +
                          formatBlock(block)};
    return block;
}

} // namespace

Family parentFamily(std::string_view text)
{
    return looksLikeIpv6(text) ? Family::V6 : Family::V4;
}

std::variant<IpPrefix, BlockError> readParent(std::string_view text)
{
    if (looksLikeIpv6(text))
        return readIpv6Parent(text);
    const AddressReading reading = readNetworkText(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return BlockError{"父网络 " + quotedText(trimmedText(text)) + "：" + wrong->reason};
    const auto *address = std::get_if<AddressText>(&reading);
    if (!address)
        return BlockError{"父网络 " + quotedText(trimmedText(text)) +
                          " 不是网络地址，应写成 a.b.c.d/p"};
    // Has to come before the prefix is dereferenced below.
    if (!address->prefix)
        return BlockError{"父网络 " + quotedText(trimmedText(text)) +
                          " 缺少掩码位数，应写成 a.b.c.d/p"};
    const IpPrefix block(IpAddress::v4(address->address), *address->prefix);
    if (block.network().v4Value() != address->address)
        return BlockError{"父网络 " + formatAddressText(*address) + " 不是网络地址，应为 " +
                          formatBlock(block)};
    return block;
}

namespace {

// A whole number of 1..`most`, or why not; `what` names it in the reason ("主机数").
RowValue readCount(std::string_view text, std::uint64_t most, std::string_view what)
{
    // 2^64 - 1 is ten times `tenth` and 5: another digit passes it when the count is past
    // `tenth`, or at it with a digit past 5. One comparison a digit, rarely a second.
    constexpr std::uint64_t all = ~std::uint64_t{0};
    constexpr std::uint64_t tenth = all / 10;
    std::uint64_t count = 0;
    bool wrapped = false; // past 2^64 - 1
    // The caller has checked that the text is not empty and holds digits only; any other character
    // would give a nonsense digit here.
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before the multiplication, so `count` itself never wraps. 18446744073709551615
        // still passes with its last digit 5; with a 6 there it is out of range.
        if (count >= tenth && (count > tenth || digit > all % 10)) {
            wrapped = true;
            break;
        }
        count = count * 10 + digit;
    }
    // When `most` is 2^64 - 1 no count can exceed it, and `wrapped` alone catches the excess.
    if (wrapped || count > most)
        return ValueError{std::string(what) + quotedText(text) + "超出 1.." + std::to_string(most)};
    // Zeros of any length end here, while leading zeros do no harm: "007" is 7.
    if (count == 0)
        return ValueError{std::string(what) + "为 0，至少为 1"};
    return HostsValue{count};
}

RowValue readIpv4Value(std::string_view text)
{
    const AddressReading reading = readNetworkText(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return ValueError{"网络" + quotedText(text) + "：" + wrong->reason};
    if (const auto *address = std::get_if<AddressText>(&reading)) {
        if (!address->prefix)
            return ValueError{"网络" + quotedText(text) + "缺少掩码位数，应写成 a.b.c.d/p"};
        return FixedValue{IpAddress::v4(address->address), *address->prefix};
    }
    // Reached when the text read neither as an address nor as a faulty one. Text with the colons
    // of IPv6 is told about the family; the rest, such as "abc", is taken for a mistyped count.
    if (looksLikeIpv6(text))
        return ValueError{"网络" + quotedText(text) + "是 IPv6 地址，父网络是 IPv4"};
    return ValueError{"主机数" + quotedText(text) + "不是整数"};
}

RowValue readIpv6Value(std::string_view text)
{
    // front() needs a text that isn't empty; readRowValue has already returned for an empty one.
    if (text.front() == '/') {
        const std::string_view digits = text.substr(1);
        // At most three digits keep std::stoi in range. "/200" passes here and gets the range
        // message below, while "/1000" gets this one.
        if (digits.empty() || digits.size() > 3 ||
            !std::all_of(digits.begin(), digits.end(), isDigit))
            return ValueError{"前缀长度" + quotedText(text) + "应写成 /0../128"};
        const int length = std::stoi(std::string(digits));
        if (length > 128)
            return ValueError{"前缀长度 " + std::to_string(length) + " 超出 0..128"};
        return LengthValue{length};
    }
    if (!looksLikeIpv6(text)) {
        if (std::holds_alternative<AddressText>(readAddressText(text)))
            return ValueError{"网络" + quotedText(text) + "是 IPv4 地址，父网络是 IPv6"};
        return ValueError{"子网数" + quotedText(text) + "不是整数，也不是 /长度"};
    }
    const Ipv6Reading reading = readIpv6Text(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return ValueError{"网络" + quotedText(text) + "：" + wrong->reason};
    const auto &read = std::get<Ipv6Text>(reading);
    if (!read.zone.empty())
        return ValueError{"网络" + quotedText(text) + "带有区域 %" + read.zone};
    if (!read.prefix)
        return ValueError{"网络" + quotedText(text) + "缺少前缀长度，应写成 地址/长度"};
    return FixedValue{read.address, *read.prefix};
}

} // namespace

RowValue readRowValue(std::string_view text, Family family)
{
    text = trimmedText(text);
    if (text.empty())
        return EmptyValue{};
    const bool v6 = family == Family::V6;
    // Digits alone are a count under either family, so they never reach the address readers.
    if (std::all_of(text.begin(), text.end(), isDigit))
        return readCount(text, v6 ? MaxSubnets : MaxHosts, v6 ? "子网数" : "主机数");
    // A minus with digits gets its own message; a lone "-" goes on to the family's reader.
    if (text.size() > 1 && text.front() == '-' &&
        std::all_of(text.begin() + 1, text.end(), isDigit))
        return ValueError{(v6 ? "子网数" : "主机数") + quotedText(text) + "不能为负"};
    return v6 ? readIpv6Value(text) : readIpv4Value(text);
}
