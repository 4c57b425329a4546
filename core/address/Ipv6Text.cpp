// SPDX-License-Identifier: MIT
#include "core/address/Ipv6Text.h"

#include "core/address/DottedAddress.h"
#include "core/address/HexDigits.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// Converts between IPv6 text and the two-half binary form. The detailed reader folds the input,
// cuts off the prefix length, then the zone, and splits the rest at "::" into two group lists that
// are padded with zeros to eight; the first failure is returned as a reason. A second, stricter
// reader does the address part in one pass and returns only success or nothing. The writers go the
// other way, group by group, and hand IPv4 values to the dotted form.
std::string groupName(std::size_t number)
{
    return "第 " + std::to_string(number) + " 组 ";
}

// The 16-bit groups one side of "::" stands for, numbered from `firstNumber` in the reasons.
// An IPv4 tail stands only at the very end of the address (`atEnd`).
std::variant<std::vector<std::uint16_t>, WrongAddress>
readGroups(std::string_view text, std::size_t firstNumber, bool atEnd)
{
    std::vector<std::uint16_t> groups;
    // An empty side is valid and yields no groups: this is how "::1" gets its empty head and "1::"
    // its empty tail.
    if (text.empty())
        return groups;
    for (bool last = false; !last;) {
        const auto colon = text.find(':');
        last = colon == std::string_view::npos;
        const std::string_view part = text.substr(0, colon);
        text.remove_prefix(last ? text.size() : colon + 1);
        // Numbers count groups as written, not their final positions: in "1::xyz" the bad group is
        // number 2. The name is built before the group is stored, so it already points at the
        // current one.
        const std::string which = groupName(firstNumber + groups.size());
        if (part.find('.') != std::string_view::npos) {
            if (!atEnd || !last)
                return WrongAddress{which + shortenedText(part) + " 是 IPv4 地址，只能写在最后"};
            const bool dotsAndDigits = std::all_of(part.begin(), part.end(), [](char c) {
                return c == '.' || (c >= '0' && c <= '9');
            });
            const AddressReading v4 = dotsAndDigits ? readAddressText(part) : AddressReading{};
            if (const auto *read = std::get_if<AddressText>(&v4)) {
                groups.push_back(static_cast<std::uint16_t>(read->address >> 16));
                groups.push_back(static_cast<std::uint16_t>(read->address));
                continue;
            }
            const auto *wrong = std::get_if<WrongAddress>(&v4);
            return WrongAddress{"内嵌的 IPv4 地址 " + shortenedText(part) + " " +
                                (wrong ? wrong->reason : std::string("不是四段数字"))};
        }
        if (part.empty())
            return WrongAddress{which + "为空"};
        unsigned value = 0;
        for (const char c : part) {
            const auto digit = hexDigitValue(c);
            if (!digit)
                return WrongAddress{which + shortenedText(part) + " 不是十六进制数"};
            // The mask keeps the value bounded however long the part is. Length is checked only
            // after the loop, so "12345g" is reported as not hexadecimal rather than as too long.
            value = (value << 4 | *digit) & 0xFFFFFU;
        }
        if (part.size() > 4)
            return WrongAddress{which + shortenedText(part) + " 超过 4 位十六进制"};
        groups.push_back(static_cast<std::uint16_t>(value));
    }
    return groups;
}

std::variant<IpAddress, WrongAddress> readAddress(std::string_view text)
{
    if (text.empty())
        return WrongAddress{"缺少 IPv6 地址"};
    if (const auto space = text.find(' '); space != std::string_view::npos)
        return WrongAddress{"地址中有空格：" + shortenedText(text)};
    if (text.find(':') == std::string_view::npos)
        return WrongAddress{shortenedText(text) + " 不是 IPv6 地址：没有“:”"};
    // This has to come before the search for a second "::". That search starts one character after
    // the first match, so the overlapping pair inside ":::" would be reported as a repeated "::".
    if (text.find(":::") != std::string_view::npos)
        return WrongAddress{"“:::” 多了一个“:”"};
    const auto gap = text.find("::");
    if (gap != std::string_view::npos && text.find("::", gap + 1) != std::string_view::npos)
        return WrongAddress{"“::” 只能出现一次"};
    if (text.front() == ':' && gap != 0)
        return WrongAddress{"开头只有一个“:”，应为“::”"};
    // A final colon is accepted only as the second half of the "::" itself: "1::" passes, "1:" and
    // "1::2:" do not.
    if (text.back() == ':' && (gap == std::string_view::npos || gap + 2 != text.size()))
        return WrongAddress{"末尾只有一个“:”，应为“::”"};

    // Without "::" gap is npos, so substr takes the whole text and the head must supply all eight
    // groups. Only then may the head end in a dotted IPv4 address.
    const std::string_view before = text.substr(0, gap);
    const auto head = readGroups(before, 1, gap == std::string_view::npos);
    if (const auto *wrong = std::get_if<WrongAddress>(&head))
        return *wrong;
    std::vector<std::uint16_t> groups = std::get<0>(head);
    std::size_t zeros = 0;
    if (gap != std::string_view::npos) {
        const auto tail = readGroups(text.substr(gap + 2), groups.size() + 1, true);
        if (const auto *wrong = std::get_if<WrongAddress>(&tail))
            return *wrong;
        const auto &after = std::get<0>(tail);
        // "::" must stand for at least one group, which leaves room for seven written ones.
        if (groups.size() + after.size() > 7)
            return WrongAddress{"有“::”时最多 7 组，这里有 " +
                                std::to_string(groups.size() + after.size()) + " 组"};
        // For "2001:db8::1" the head has two groups and the tail one, so five zeros go between
        // them.
        zeros = 8 - groups.size() - after.size();
        groups.insert(groups.end(), zeros, 0);
        groups.insert(groups.end(), after.begin(), after.end());
    } else if (groups.size() != 8) {
        return WrongAddress{"应为 8 组，这里有 " + std::to_string(groups.size()) + " 组"};
    }
    IpAddress address;
    for (int k = 0; k < 8; ++k) {
        std::uint64_t &half = k < 4 ? address.high : address.low;
        // Each group pushes the earlier ones up by 16 bits, so after four rounds the first group
        // of a half sits in its top bits.
        half = half << 16 | groups[static_cast<std::size_t>(k)];
    }
    return address;
}

std::variant<int, WrongAddress> readPrefix(std::string_view text)
{
    if (text.empty())
        return WrongAddress{"“/”后缺少前缀长度"};
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return WrongAddress{"前缀长度 " + shortenedText(text) + " 不是数字"};
    int value = 0;
    for (const char c : text)
        value = std::min(value * 10 + (c - '0'), 1000);
    if (value > 128)
        return WrongAddress{"前缀长度 " + shortenedText(text) + " 超出 0..128"};
    return value;
}

// A group without its leading zeros.
void appendGroup(std::string &out, std::uint16_t group)
{
    // Starting at one digit makes a zero group print as "0"; 0x0DB8 stops at three digits because
    // its top four bits are clear.
    int digits = 1;
    while (digits < 4 && group >> (4 * digits) != 0)
        ++digits;
    appendHex(out, group, digits);
}

} // namespace

Ipv6Reading readIpv6Text(std::string_view utf8)
{
    const std::string folded = foldAddressText(utf8);
    // The views below point into folded, which must therefore stay alive and unchanged until
    // reading ends.
    std::string_view text = folded;
    Ipv6Text read;

    // The prefix is cut off before the zone is looked for; otherwise "fe80::1%eth0/64" would give
    // the zone "eth0/64". It also means that a wrong prefix is reported before a wrong zone or
    // address.
    const auto slash = text.find('/');
    if (slash != std::string_view::npos) {
        std::string_view length = text.substr(slash + 1);
        while (!length.empty() && length.front() == ' ')
            length.remove_prefix(1);
        const auto prefix = readPrefix(length);
        if (const auto *wrong = std::get_if<WrongAddress>(&prefix))
            return *wrong;
        read.prefix = std::get<int>(prefix);
        text = text.substr(0, slash);
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
    }
    if (const auto percent = text.find('%'); percent != std::string_view::npos) {
        read.zone = text.substr(percent + 1);
        if (read.zone.empty() || read.zone.find(' ') != std::string::npos)
            return WrongAddress{"“%”后应为区域名，如 %eth0"};
        text = text.substr(0, percent);
    }
    const auto address = readAddress(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&address))
        return *wrong;
    read.address = std::get<IpAddress>(address);
    return read;
}

std::optional<IpAddress> parsePlainIpv6(std::string_view text)
{
    std::array<std::uint16_t, 8> groups{};
    std::size_t count = 0;
    // Where "::" stands, in groups. After eight groups it stands for none and is refused, so
    // "none yet" must be told from every place it can take, 0..8.
    constexpr std::size_t NoGap = std::numeric_limits<std::size_t>::max();
    std::size_t gap = NoGap;
    const char *at = text.data();
    const char *const end = at + text.size();
    // The loop expects a digit at the start of each round, so a leading "::" has to be consumed
    // first. "::" alone then skips the loop with no groups and a gap at 0.
    if (text.starts_with("::")) {
        gap = 0;
        at += 2;
    }
    while (at != end) {
        // Up to five digits, so that a fifth is seen and refused.
        const char *const groupStart = at;
        const char *const groupEnd = end - at > 5 ? at + 5 : end;
        unsigned value = 0;
        for (unsigned digit = 0;
             at != groupEnd && (digit = HexValues[static_cast<unsigned char>(*at)]) < 16; ++at)
            value = value << 4 | digit;
        const auto digits = at - groupStart;
        // No digits means a stray colon or a foreign character. The count test must come before
        // the store below, since a ninth group would be written past the array.
        if (digits == 0 || digits > 4 || count == groups.size())
            return std::nullopt;
        groups[count++] = static_cast<std::uint16_t>(value);
        if (at == end)
            break;
        // Exactly one colon is consumed here, and text that ends right after it is refused. A
        // closing "::" still passes, as its second colon is taken further down.
        if (*at++ != ':' || at == end)
            return std::nullopt;
        if (*at == ':') {
            if (gap != NoGap)
                return std::nullopt;
            gap = count;
            ++at;
        }
    }
    // Without a gap exactly eight groups are needed; with one, at most seven.
    if (gap == NoGap ? count != groups.size() : count == groups.size())
        return std::nullopt;
    // Placing the gap after the last group lets the loop below copy all eight without a separate
    // case.
    if (gap == NoGap)
        gap = groups.size();
    const std::size_t zeros = groups.size() - count;
    IpAddress address;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        // For "2001:db8::1" count is 3, gap 2 and zeros 5: positions 0 and 1 come straight from
        // the array, 2 to 6 are zero, and position 7 takes groups[2].
        const std::uint16_t group = k < gap ? groups[k] : k < gap + zeros ? 0 : groups[k - zeros];
        std::uint64_t &half = k < 4 ? address.high : address.low;
        half = half << 16 | group;
    }
    return address;
}

std::string canonicalText(IpAddress address)
{
    if (address.family == Family::V4)
        return dottedAddress(address.v4Value());
    if (address.high == 0 && address.low >> 32 == 0xFFFF)
        return "::ffff:" + dottedAddress(address.v4Value());

    // The first longest run of at least two zero groups.
    int runStart = -1, runLength = 1;
    for (int k = 0; k < 8;) {
        int end = k;
        while (end < 8 && address.group(end) == 0)
            ++end;
        // The length starts at 1, so a single zero group never qualifies, and the strict
        // comparison keeps the earlier of equal runs: 2001:db8:0:0:1:0:0:1 becomes
        // "2001:db8::1:0:0:1".
        if (end - k > runLength) {
            runStart = k;
            runLength = end - k;
        }
        // A nonzero group leaves end at k, so without the k + 1 the scan would not advance.
        k = std::max(end, k + 1);
    }
    std::string text;
    text.reserve(39);
    for (int k = 0; k < 8; ++k) {
        if (k == runStart) {
            text += "::";
            // Skips the rest of the run; the loop's own increment covers its last group.
            k += runLength - 1;
            continue;
        }
        // After "::" no further colon may be added, or the text would contain ":::".
        if (!text.empty() && text.back() != ':')
            text += ':';
        appendGroup(text, address.group(k));
    }
    return text;
}

std::string fullText(IpAddress address)
{
    if (address.family == Family::V4)
        return dottedAddress(address.v4Value());
    std::string text;
    text.reserve(39);
    for (int k = 0; k < 8; ++k) {
        if (k != 0)
            text += ':';
        appendHex(text, address.group(k), 4);
    }
    return text;
}

std::string prefixText(const IpPrefix &prefix)
{
    return canonicalText(prefix.network()) + '/' + std::to_string(prefix.length());
}
