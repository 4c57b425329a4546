// SPDX-License-Identifier: MIT
#include "core/summary/ConfigLine.h"

#include "core/address/AddressText.h"
#include "core/address/Ipv6Text.h"
#include "core/text/ShownText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <vector>

namespace summary {
namespace {

// Turns one line of router configuration, an ACL or prefix-list entry, into a ConfigLine.
// isConfigLine judges a line by its first word alone; readConfigLine splits it into words and
// picks a reader by the leading keywords. The readers take spans of that one word list, each
// starting where the previous reader stopped, and use a count of consumed words to find what
// follows the address. Errors travel as values: a failing reader returns a line of kind Wrong with
// its reason, and callers that have more to read test the kind first.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Keywords compare without regard to case, as routers read them.
bool Is(std::string_view word, std::string_view keyword)
{
    // Only `word` is folded to lower case, so `keyword` must be given in lower case or it cannot
    // match. The size test comes first because std::equal reads as many characters of `keyword` as
    // `word` has.
    return word.size() == keyword.size() &&
           std::equal(word.begin(), word.end(), keyword.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// The words are views into `line` and last only as long as its text does.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsSpace(line[at]))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && !IsSpace(line[at]))
            ++at;
        // Trailing blanks leave `at` equal to `start` at the end of the line; without this test
        // they would add an empty word.
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

// Digits only, without a sign, but of any length: bound the length before calling std::stoi, which
// throws when the value does not fit an int.
bool IsNumber(std::string_view word)
{
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

ConfigLine Wrong(std::string reason)
{
    return {ConfigLine::Kind::Wrong, IpAddress::v4(0), 32, std::move(reason)};
}

std::string Quoted(std::string_view word)
{
    return "“" + shownText(word, 20) + "”";
}

// A plain address (no mask): its value, or why not.
std::variant<std::uint32_t, std::string> Address(std::string_view word)
{
    const AddressReading reading = readAddressText(word);
    if (const auto *read = std::get_if<AddressText>(&reading)) {
        if (!read->prefix)
            return read->address;
        return Quoted(word) + " 应为单个地址";
    }
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return wrong->reason;
    return Quoted(word) + " 不是IP地址";
}

// What may end an ACL line after its address part: "log" or "logging".
ConfigLine Ending(ConfigLine line, std::span<const std::string_view> rest)
{
    for (const std::string_view word : rest) {
        if (!Is(word, "log") && !Is(word, "logging"))
            return Wrong("地址之后多余的 " + Quoted(word));
    }
    return line;
}

// The address part of an ACL line: any, host A, A W or A, then "log" at most.
ConfigLine AclAddress(std::span<const std::string_view> words)
{
    if (words.empty())
        return Wrong("permit 之后缺少地址");
    ConfigLine line{ConfigLine::Kind::Permit, IpAddress::v4(0), 32, {}};
    // Counts the words the address part takes, so that Ending sees just what is left: 1 for any or
    // a lone address, 2 for host A or A W.
    std::size_t used = 1;
    if (Is(words[0], "any")) {
        line.prefix = 0;
    } else {
        const bool host = Is(words[0], "host");
        if (host && words.size() < 2)
            return Wrong("host 之后缺少地址");
        const std::string_view addressWord = words[host ? 1 : 0];
        const auto address = Address(addressWord);
        if (const auto *wrong = std::get_if<std::string>(&address)) {
            // "permit ip 10.0.0.0 0.0.0.255 any" and the like.
            if (!host && addressWord.find('.') == std::string_view::npos)
                return Wrong("只读标准 ACL 的地址（any、host 地址、地址 反掩码），不读 " +
                             Quoted(addressWord));
            return Wrong(*wrong);
        }
        line.address = IpAddress::v4(std::get<std::uint32_t>(address));
        used = host ? 2 : 1;
        if (!host && words.size() > 1 &&
            (words[1] == "0" || words[1].find('.') != std::string_view::npos)) {
            std::uint32_t wildcard = 0;
            if (words[1] != "0") {
                const auto read = Address(words[1]);
                if (const auto *wrong = std::get_if<std::string>(&read))
                    return Wrong("反掩码：" + *wrong);
                wildcard = std::get<std::uint32_t>(read);
            }
            const std::uint32_t mask = ~wildcard;
            if (std::countl_one(mask) + std::countr_zero(mask) < 32)
                return Wrong("反掩码 " + shownText(words[1]) + " 不连续");
            line.prefix = std::countl_one(mask);
            used = 2;
        }
    }
    return Ending(line, words.subspan(used));
}

// An IPv6 source as IPv6 ACLs write it: any, a prefix, an address (a /128), or host and an
// address.
ConfigLine Ipv6Source(std::span<const std::string_view> words, std::size_t &used)
{
    if (words.empty())
        return Wrong("ipv6 之后缺少源地址");
    ConfigLine line{ConfigLine::Kind::Permit, IpAddress::v6(0, 0), 0, {}};
    used = 1;
    if (Is(words[0], "any"))
        return line;
    const bool host = Is(words[0], "host");
    if (host && words.size() < 2)
        return Wrong("host 之后缺少地址");
    // Set before the address is read, since it also locates it: the address is the last word
    // consumed, at used - 1.
    used = host ? 2 : 1;
    const std::string_view word = words[used - 1];
    const Ipv6Reading reading = readIpv6Text(word);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return Wrong(wrong->reason);
    const auto &read = std::get<Ipv6Text>(reading);
    // host names a single address, so a length after it is refused, even /128; a zone is refused
    // with or without host.
    if (!read.zone.empty() || (host && read.prefix))
        return Wrong(Quoted(word) + " 应为 IPv6 前缀或单个地址");
    line.address = read.address;
    line.prefix = read.prefix.value_or(128);
    return line;
}

// "permit ipv6 SOURCE any": only the source names the network, so only lines that let any
// destination through are read.
ConfigLine Ipv6Acl(std::span<const std::string_view> words)
{
    std::size_t used = 0;
    ConfigLine line = Ipv6Source(words, used);
    if (line.kind != ConfigLine::Kind::Permit)
        return line;
    // The size test guards the index. For "host 2001:db8::1 any" `used` is 2, so words[2] has to
    // be any and Ending starts at the word after it.
    if (words.size() <= used || !Is(words[used], "any"))
        return Wrong("只读目的地址为 any 的 IPv6 行：permit ipv6 前缀 any");
    return Ending(line, words.subspan(used + 1));
}

ConfigLine Action(std::string_view action, std::span<const std::string_view> rest)
{
    // A deny line returns before `rest` is looked at, so its address is neither read nor checked.
    if (Is(action, "deny"))
        return {ConfigLine::Kind::Deny, IpAddress::v4(0), 32, {}};
    if (!Is(action, "permit"))
        return Wrong("应为 permit 或 deny，而不是 " + Quoted(action));
    if (!rest.empty() && Is(rest[0], "ipv6"))
        return Ipv6Acl(rest.subspan(1));
    return AclAddress(rest);
}

// "10.0.0.0/8" of a prefix list, /0 included.
ConfigLine PrefixAddress(std::string_view word)
{
    const auto slash = word.find('/');
    if (slash == std::string_view::npos)
        return Wrong(Quoted(word) + " 缺少掩码位数，应写成 a.b.c.d/p");
    const std::string_view length = word.substr(slash + 1);
    const auto address = Address(word.substr(0, slash));
    if (const auto *wrong = std::get_if<std::string>(&address))
        return Wrong(*wrong);
    if (!IsNumber(length) || length.size() > 2 || std::stoi(std::string(length)) > 32)
        return Wrong("掩码位数 " + Quoted(length) + " 超出 0..32");
    return {ConfigLine::Kind::Permit,
            IpAddress::v4(std::get<std::uint32_t>(address)),
            std::stoi(std::string(length)),
            {}};
}

// ip prefix-list NAME [seq N] permit|deny A/len [ge X] [le Y]; description lines hold no network.
ConfigLine PrefixList(std::span<const std::string_view> words)
{
    std::size_t at = 1; // after the name
    if (words.size() > at && Is(words[at], "description"))
        return {};
    if (words.size() > at + 1 && Is(words[at], "seq"))
        at += 2;
    if (words.size() <= at)
        return Wrong("缺少 permit 或 deny");
    if (Is(words[at], "deny"))
        return {ConfigLine::Kind::Deny, IpAddress::v4(0), 32, {}};
    if (!Is(words[at], "permit"))
        return Wrong("应为 permit 或 deny，而不是 " + Quoted(words[at]));
    if (words.size() <= at + 1)
        return Wrong("permit 之后缺少网络");
    ConfigLine line = PrefixAddress(words[at + 1]);
    if (line.kind != ConfigLine::Kind::Permit)
        return line;
    const auto rest = std::span(words).subspan(at + 2);
    // The rest is read in pairs of keyword and number. The bounds test stands before rest[i + 1],
    // so a lone "le" at the end is reported rather than read past. Pairs are kept in the note as
    // written, "ge 16 le 24", and do not change the prefix.
    for (std::size_t i = 0; i < rest.size(); i += 2) {
        if (!(Is(rest[i], "ge") || Is(rest[i], "le")) || i + 1 >= rest.size() ||
            !IsNumber(rest[i + 1]))
            return Wrong("网络之后多余的 " + Quoted(rest[i]));
        if (!line.note.empty())
            line.note += ' ';
        line.note.append(rest[i]).append(" ").append(rest[i + 1]);
    }
    return line;
}

// The first words readConfigLine can dispatch on, in lower case as Is needs them. A new leading
// keyword has to be added in both places.
constexpr std::array Keywords{"permit", "deny", "rule", "access-list", "ip", "acl"};

} // namespace

bool isConfigLine(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && IsSpace(line[start]))
        ++start;
    // Setting bit 0x20 maps A..Z onto a..z and moves no other character into that range. An IPv6
    // entry such as fe80::1 passes this test and is turned down by the keyword search below.
    if (start == line.size() || !((line[start] | 0x20) >= 'a' && (line[start] | 0x20) <= 'z'))
        return false; // an entry starts with a digit: the common case, decided at once
    std::size_t end = start;
    while (end < line.size() && !IsSpace(line[end]))
        ++end;
    const std::string_view first = line.substr(start, end - start);
    return std::any_of(Keywords.begin(), Keywords.end(),
                       [first](std::string_view keyword) { return Is(first, keyword); });
}

// Needs at least one word in `text`, as the last line skips the first one; a line that
// isConfigLine accepts has it.
ConfigLine readConfigLine(std::string_view text)
{
    const std::vector<std::string_view> words = Words(text);
    const std::span<const std::string_view> all(words);
    // Past the end this gives an empty view, which equals no keyword, so the tests below need no
    // size checks of their own.
    const auto word = [&words](std::size_t at) {
        return at < words.size() ? words[at] : std::string_view();
    };
    if (Is(word(0), "acl"))
        return {}; // acl number 2000, acl name X: the header of a Huawei ACL
    if (Is(word(0), "ip")) {
        if (Is(word(1), "access-list"))
            return {};
        if (Is(word(1), "prefix-list") && words.size() > 2)
            return PrefixList(all.subspan(2));
        return Wrong("只读 ip prefix-list 行和 ACL 的 permit 行");
    }
    if (Is(word(0), "access-list")) {
        // Three words make the subspan below valid. The second, the list's number or name, is
        // skipped unchecked.
        if (words.size() < 3)
            return Wrong("access-list 行缺少 permit 或 deny");
        if (Is(word(2), "remark"))
            return {};
        return Action(word(2), all.subspan(3));
    }
    if (Is(word(0), "rule")) {
        // The rule number is optional: the action is word 2 in "rule 5 permit source any" and word
        // 1 in "rule permit source any".
        const std::size_t action = IsNumber(word(1)) ? 2 : 1;
        if (Is(word(action), "deny"))
            return {ConfigLine::Kind::Deny, IpAddress::v4(0), 32, {}};
        if (Is(word(action), "remark") || Is(word(action), "description"))
            return {};
        if (!Is(word(action), "permit"))
            return Wrong("rule 之后应为 permit 或 deny");
        if (Is(word(action + 1), "ipv6")) {
            if (!Is(word(action + 2), "source"))
                return Wrong("只读 rule … permit ipv6 source 前缀");
            std::size_t used = 0;
            // The match on "source" proves that action + 3 words exist, so the span may be empty
            // but never starts past the end; Ipv6Source reports the empty case.
            const auto rest = all.subspan(action + 3);
            ConfigLine line = Ipv6Source(rest, used);
            return line.kind == ConfigLine::Kind::Permit ? Ending(line, rest.subspan(used)) : line;
        }
        if (!Is(word(action + 1), "source"))
            return Wrong("只读 rule … permit source 地址 反掩码");
        return AclAddress(all.subspan(action + 2));
    }
    return Action(word(0), all.subspan(1));
}

} // namespace summary
