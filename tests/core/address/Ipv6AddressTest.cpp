// SPDX-License-Identifier: MIT
// IPv6 addresses: reading every valid text and refusing the rest with a reason, the
// canonical and full forms, prefixes and their counts, the kinds of address, reverse DNS
// names and EUI-64. Expected values come from Python's ipaddress module, hard-coded, and from
// models written here: a canonical form chosen as the shortest of all compressions, and
// network and last address from a bitset.

#include "core/address/Eui64.h"
#include "core/address/IpAddress.h"
#include "core/address/Ipv6Text.h"
#include "core/address/Ipv6Type.h"
#include "core/address/ReverseDns.h"
#include "tests/core/RowName.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <random>
#include <string>

namespace {

// Literal texts go through readIpv6Text(), whose result holds either an Ipv6Text or a
// WrongAddress, and come out as strings set against tables of expected ones. This function
// flattens either outcome into one string, so accepted and refused texts share one table type and
// one test body. Other tests build addresses from two 64-bit halves and compare the library's
// text, prefix arithmetic and reverse names with hard-coded values or with the slow models here.
// The tests share no mutable state and may run in any order.
std::string described(const Ipv6Reading &reading)
{
    // get_if gives null when the other alternative is held, so a refusal returns here and the
    // std::get below cannot throw.
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return "refused: " + wrong->reason;
    const auto &read = std::get<Ipv6Text>(reading);
    // The full form shows all eight groups, so a group put in the wrong place is visible, and the
    // reading tests do not depend on canonicalText().
    std::string text = fullText(read.address);
    if (!read.zone.empty())
        text += " zone " + read.zone;
    // Tests presence, not value: "::/0" must end in " prefix 0", while "::" gets no suffix at all.
    if (read.prefix)
        text += " prefix " + std::to_string(*read.prefix);
    return text;
}

// One row for both the accepted and the refused table. A refused text has an expected string
// starting with "refused: ", the marker described() puts before the reason.
struct ReadCase {
    const char *name;
    const char *text;
    const char *expected; // described() of the reading
};

class Ipv6ReadTest : public testing::TestWithParam<ReadCase>
{
};

// The left side is a std::string, so the comparison with the const char * of the row is by
// content, not by pointer.
TEST_P(Ipv6ReadTest, ReadsOrRefusesWithTheReason)
{
    EXPECT_EQ(described(readIpv6Text(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, Ipv6ReadTest,
    testing::Values(
        ReadCase{"UpperCase", "2001:DB8::1", "2001:0db8:0000:0000:0000:0000:0000:0001"},
        ReadCase{"FullForm", "2001:0db8:0000:0000:0000:0000:0000:0001",
                 "2001:0db8:0000:0000:0000:0000:0000:0001"},
        ReadCase{"AllZero", "::", "0000:0000:0000:0000:0000:0000:0000:0000"},
        ReadCase{"GapAtEnd", "1:2:3:4:5:6:7::", "0001:0002:0003:0004:0005:0006:0007:0000"},
        ReadCase{"GapAtStart", "::2:3:4:5:6:7:8", "0000:0002:0003:0004:0005:0006:0007:0008"},
        ReadCase{"GapInside", "fe80::1:2:3:4", "fe80:0000:0000:0000:0001:0002:0003:0004"},
        ReadCase{"Ipv4Tail", "::ffff:192.0.2.128", "0000:0000:0000:0000:0000:ffff:c000:0280"},
        ReadCase{"Ipv4TailOfEightGroups", "0:0:0:0:0:0:1.2.3.4",
                 "0000:0000:0000:0000:0000:0000:0102:0304"},
        ReadCase{"Prefix", "2001:db8::/32", "2001:0db8:0000:0000:0000:0000:0000:0000 prefix 32"},
        ReadCase{"PrefixZero", "::/0", "0000:0000:0000:0000:0000:0000:0000:0000 prefix 0"},
        ReadCase{"Prefix128", "::1/128", "0000:0000:0000:0000:0000:0000:0000:0001 prefix 128"},
        ReadCase{"ZoneKeptAside", "fe80::1%eth0/64",
                 "fe80:0000:0000:0000:0000:0000:0000:0001 zone eth0 prefix 64"},
        ReadCase{"FullWidthAndSpaces", "\u3000２００１：ｄｂ８：：１／４８ ",
                 "2001:0db8:0000:0000:0000:0000:0000:0001 prefix 48"},
        ReadCase{"IdeographicFullStopInIpv4Tail", "::ffff:10。0。0。1",
                 "0000:0000:0000:0000:0000:ffff:0a00:0001"},
        ReadCase{"SpaceBeforeSlash", "2001:db8:: / 48",
                 "2001:0db8:0000:0000:0000:0000:0000:0000 prefix 48"}),
    RowName());

INSTANTIATE_TEST_SUITE_P(
    Refused, Ipv6ReadTest,
    testing::Values(
        ReadCase{"GroupTooLong", "2001:db8:12345::1", "refused: 第 3 组 12345 超过 4 位十六进制"},
        ReadCase{"NotHex", "2001:dg8::1", "refused: 第 2 组 dg8 不是十六进制数"},
        ReadCase{"TwoGaps", "1::2::3", "refused: “::” 只能出现一次"},
        ReadCase{"ThreeColons", "1:::2", "refused: “:::” 多了一个“:”"},
        ReadCase{"PrefixTooLong", "2001:db8::/129", "refused: 前缀长度 129 超出 0..128"},
        ReadCase{"PrefixHuge", "::/99999999999999999999",
                 "refused: 前缀长度 99999999999999999999 超出 0..128"},
        ReadCase{"PrefixNotNumber", "::/abc", "refused: 前缀长度 abc 不是数字"},
        ReadCase{"PrefixMissing", "::1/", "refused: “/”后缺少前缀长度"},
        ReadCase{"SevenGroups", "1:2:3:4:5:6:7", "refused: 应为 8 组，这里有 7 组"},
        ReadCase{"NineGroups", "1:2:3:4:5:6:7:8:9", "refused: 应为 8 组，这里有 9 组"},
        ReadCase{"EightGroupsAndGap", "1:2:3:4::5:6:7:8",
                 "refused: 有“::”时最多 7 组，这里有 8 组"},
        ReadCase{"SingleLeadingColon", ":1:2:3:4:5:6:7", "refused: 开头只有一个“:”，应为“::”"},
        ReadCase{"SingleTrailingColon", "1:2:3:4:5:6:7:", "refused: 末尾只有一个“:”，应为“::”"},
        ReadCase{"Ipv4NotLast", "::1.2.3.4:1",
                 "refused: 第 1 组 1.2.3.4 是 IPv4 地址，只能写在最后"},
        ReadCase{"Ipv4BeforeGap",
                 "1.2.3.4::", "refused: 第 1 组 1.2.3.4 是 IPv4 地址，只能写在最后"},
        ReadCase{"Ipv4OctetTooBig", "::ffff:1.2.3.300",
                 "refused: 内嵌的 IPv4 地址 1.2.3.300 第4段 300 超出 0..255"},
        ReadCase{"Ipv4ThreeParts", "::1.2.3", "refused: 内嵌的 IPv4 地址 1.2.3 不是四段数字"},
        ReadCase{"Ipv4TooManyGroups", "1:2:3:4:5:6:7:1.2.3.4", "refused: 应为 8 组，这里有 9 组"},
        ReadCase{"Ipv4Only", "192.168.1.1", "refused: 192.168.1.1 不是 IPv6 地址：没有“:”"},
        ReadCase{"Empty", "  ", "refused: 缺少 IPv6 地址"},
        ReadCase{"EmptyZone", "fe80::1%", "refused: “%”后应为区域名，如 %eth0"},
        ReadCase{"InnerSpace", "2001:db8 ::1", "refused: 地址中有空格：2001:db8 ::1"},
        ReadCase{"LongTextQuotedShort", "1:2:3:4:5:6:7:123456789012345678901234567",
                 "refused: 第 8 组 12345678901234567890… 超过 4 位十六进制"}),
    RowName());

// RFC 5952 from its rules, checking every candidate: of all runs of two or more zero groups
// the longest, the first of equally long ones, becomes "::".
std::string modelCanonical(IpAddress address)
{
    // Four hex digits and the terminating null: a group has 16 bits, so "%x" writes at most
    // "ffff", without leading zeros.
    char group[8][5];
    for (int k = 0; k < 8; ++k)
        std::snprintf(group[k], sizeof group[k], "%x", static_cast<unsigned>(address.group(k)));
    // Joins the half-open range [from, to). An empty range gives an empty string, which is what
    // lets a gap at either end, or across all eight groups, come out right.
    auto joined = [&](int from, int to) {
        std::string text;
        for (int k = from; k < to; ++k)
            text += (k == from ? "" : ":") + std::string(group[k]);
        return text;
    };
    // bestEnd == 0 means that no run was found; an accepted run has at least two groups, so its
    // end is never below 2.
    int bestStart = 0, bestEnd = 0;
    for (int start = 0; start < 8; ++start) {
        // Stops at the first group that is not zero, so each [start, end) tried is zero
        // throughout.
        for (int end = start + 1; end <= 8 && address.group(end - 1) == 0; ++end) {
            // The strict comparison keeps the earlier of two equal runs. Groups 1 0 0 2 0 0 3 4
            // have two runs of two and the first stays: 1::2:0:0:3:4. In 1 0 0 1 0 0 0 1 the later
            // run of three replaces the run of two: 1:0:0:1::1.
            if (end - start >= 2 && end - start > bestEnd - bestStart) {
                bestStart = start;
                bestEnd = end;
            }
        }
    }
    if (bestEnd == 0)
        return joined(0, 8);
    // bestEnd is the first group after the gap. For the run [1, 3) of 1 0 0 2 0 0 3 4 this joins
    // "1", "::" and "2:0:0:3:4".
    return joined(0, bestStart) + "::" + joined(bestEnd, 8);
}

// high holds groups 0 to 3 and low groups 4 to 7, 16 bits each. The literals drop leading zeros:
// 0x1000000000000 is 0001 0000 0000 0000, so group 0 is 1.
struct WriteCase {
    const char *name;
    std::uint64_t high, low;
    const char *canonical; // from Python's ipaddress (compressed)
};

class Ipv6WriteTest : public testing::TestWithParam<WriteCase>
{
};

// The one-pass reader of long lists reads a plain text as the full reader does, and refuses
// what the full reader refuses: "::" beside eight groups stands for no group at all; a fifth
// digit, even a leading zero, and any byte that is no digit (bytes above 0x7F included, which
// a look-up by a signed char would read outside its table).
TEST(Ipv6PlainRead, AgreesWithTheFullReaderAroundTheGapAndTheDigits)
{
    // The texts carry no zone, prefix, space or dotted tail, so agreement on those is not checked
    // here. A \x escape takes in all hex digits after it, so a byte written this way needs the end
    // of the text or a character such as ":" behind it.
    for (const char *text : {"1:2:3:4:5:6:7:8",
                             "1:2:3:4:5:6:7::",
                             "::2:3:4:5:6:7:8",
                             "::",
                             "1::8",
                             "1:2:3:4:5:6:7:8::",
                             "::1:2:3:4:5:6:7:8",
                             "1:2:3:4::5:6:7:8",
                             "20:315:38:b4:d5:38:b4:d5::",
                             "1:2:3:4:5:6:7",
                             "1::2::3",
                             "1:::2",
                             ":1:2:3:4:5:6:7",
                             "1:2:3:4:5:6:7:",
                             "ABCD:ef01:2345:6789:aBcD:EF01:2345:6789",
                             "ffff::FFFF",
                             "12345::",
                             "01234::",
                             "::12345",
                             "abcd:ef0g::",
                             "g::",
                             "::\xff",
                             "\xff::1",
                             "::1\x80",
                             ":",
                             "1",
                             ""}) {
        const Ipv6Reading full = readIpv6Text(text);
        const std::optional<IpAddress> plain = parsePlainIpv6(text);
        if (const auto *read = std::get_if<Ipv6Text>(&full)) {
            // Must be an ASSERT, as the next line dereferences the optional. A failure ends the
            // whole loop, not just this text.
            ASSERT_TRUE(plain) << text;
            EXPECT_EQ(*plain, read->address) << text;
        } else {
            // The plain reader gives an empty optional without a reason, so only the fact of
            // refusal can be compared.
            EXPECT_FALSE(plain) << text;
        }
    }
}

// Checks the text first and then that reading it gives the same address, so a form that matches
// the table but loses bits on the way back still fails.
TEST_P(Ipv6WriteTest, CanonicalFormReadsBack)
{
    const IpAddress address = IpAddress::v6(GetParam().high, GetParam().low);
    EXPECT_EQ(canonicalText(address), GetParam().canonical);
    const auto read = readIpv6Text(canonicalText(address));
    // Guards the std::get below, which would throw on a refusal; described() then puts the reason
    // into the failure message.
    ASSERT_TRUE(std::holds_alternative<Ipv6Text>(read)) << described(read);
    EXPECT_EQ(std::get<Ipv6Text>(read).address, address);
}

// The mapped row has groups ffff c000 0280 at its end and is written with a dotted tail, while the
// 64:ff9b:: row also carries an IPv4 address but stays in hex. A lone zero group is written as 0,
// at the start as well as at the end.
INSTANTIATE_TEST_SUITE_P(
    Python, Ipv6WriteTest,
    testing::Values(
        WriteCase{"Unspecified", 0, 0, "::"}, WriteCase{"Loopback", 0, 1, "::1"},
        WriteCase{"TrailingRun", 0x1000000000000, 0, "1::"},
        WriteCase{"EqualRunsFirstWins", 0x1000000000001, 0x1, "1:0:0:1::1"},
        WriteCase{"LongerRunWins", 0x1000000000002, 0x30004, "1::2:0:0:3:4"},
        WriteCase{"SingleZeroNotCompressed", 0x1000200030004, 0x5000600070000, "1:2:3:4:5:6:7:0"},
        WriteCase{"LeadingSingleZero", 0x200030004, 0x5000600070008, "0:2:3:4:5:6:7:8"},
        WriteCase{"NoZero", 0x20010db800000001, 0x1000100010001, "2001:db8:0:1:1:1:1:1"},
        // RFC 5952 section 5: the IPv4-mapped address keeps its dotted tail.
        WriteCase{"Ipv4Mapped", 0, 0xffffc0000280, "::ffff:192.0.2.128"},
        WriteCase{"Nat64", 0x64ff9b00000000, 0xc0000221, "64:ff9b::c000:221"}),
    RowName());

TEST(Ipv6Write, CanonicalMatchesTheModelOnAddressesWithManyZeroGroups)
{
    // The seed is fixed and the raw output of mt19937_64 is set by the C++ standard, so each run
    // tries the same addresses and a failure can be repeated.
    std::mt19937_64 random(25);
    for (int n = 0; n < 20000; ++n) {
        // Each group zero with one chance in two, so that runs of every length and place occur.
        IpAddress address;
        for (int k = 0; k < 8; ++k) {
            std::uint64_t &half = k < 4 ? address.high : address.low;
            const std::uint64_t group = (random() & 1) != 0 ? 0 : (random() & 0xFFFF);
            // Groups enter at the low end and move up 16 bits a step, so after four steps the
            // first one sits in the top bits, where group 0 or group 4 belongs.
            half = half << 16 | group;
        }
        // The shift leaves groups 4 and 5, so 0xFFFF means group 4 is zero and group 5 is ffff.
        // The model writes hex groups alone and would differ from the dotted form.
        if (address.high == 0 && address.low >> 32 == 0xFFFF)
            continue; // written with its IPv4 tail, above
        ASSERT_EQ(canonicalText(address), modelCanonical(address));
        const auto full = readIpv6Text(fullText(address));
        ASSERT_EQ(std::get<Ipv6Text>(full).address, address) << fullText(address);
    }
}

// Bit 0 is the last bit of the address. high is widened to 128 bits before the shift; shifting the
// 64-bit integer itself by 64 would be undefined.
std::bitset<128> bitsOf(IpAddress address)
{
    return std::bitset<128>(address.high) << 64 | std::bitset<128>(address.low);
}

TEST(IpPrefix, NetworkAndLastMatchABitModelAtEveryLength)
{
    const IpAddress address = IpAddress::v6(0x20010db8abcd1234, 0x5678fedcba987654);
    for (int length = 0; length <= 128; ++length) {
        const IpPrefix prefix(address, length);
        // Both start from the full address, not from a network, so IpPrefix has to clear or set
        // the host bits itself.
        std::bitset<128> network = bitsOf(address), last = bitsOf(address);
        // The host bits are the lowest 128 - length: all of them at /0, none at /128, where
        // network and last are the address itself.
        for (int k = 0; k < 128 - length; ++k) {
            network.reset(static_cast<std::size_t>(k));
            last.set(static_cast<std::size_t>(k));
        }
        ASSERT_EQ(bitsOf(prefix.network()), network) << length;
        ASSERT_EQ(bitsOf(prefix.last()), last) << length;
        ASSERT_TRUE(prefix.contains(address));
    }
    for (int length = 0; length <= 32; ++length) {
        const IpPrefix v4(IpAddress::v4(0xC0A80182), length);
        const std::uint32_t mask = length == 0 ? 0 : ~std::uint32_t{0} << (32 - length);
        ASSERT_EQ(v4.network(), IpAddress::v4(0xC0A80182 & mask)) << length;
        ASSERT_EQ(v4.last(), IpAddress::v4(0xC0A80182 | ~mask)) << length;
    }
}

TEST(IpPrefix, NextNetworkCarriesAcrossTheHalvesAndWrapsAtTheEnd)
{
    // A /65 step is 2^63, the top bit of the low half. Adding it to 0x8000000000000000 leaves zero
    // there and carries one into the high half.
    const IpAddress half = IpAddress::v6(0x20010db800000000, 0x8000000000000000);
    EXPECT_EQ(nextNetwork(half, 65), IpAddress::v6(0x20010db800000001, 0));
    EXPECT_EQ(nextNetwork(IpAddress::v6(0x20010db800000000, 0), 64),
              IpAddress::v6(0x20010db800000001, 0));
    // Past the last network the result is zero, with no error, so a loop over networks has to stop
    // by comparing with its last one. Here the carry runs through both halves; in the /16 line
    // below it leaves the high half directly.
    EXPECT_EQ(nextNetwork(IpAddress::v6(~0ULL, ~0ULL), 128), IpAddress::v6(0, 0));
    EXPECT_EQ(nextNetwork(IpAddress::v6(0xFFFF000000000000, 0), 16), IpAddress::v6(0, 0));
    EXPECT_EQ(nextNetwork(IpAddress::v4(0xC0A80100), 24), IpAddress::v4(0xC0A80200));
    EXPECT_EQ(nextNetwork(IpAddress::v4(0xFFFFFF00), 24), IpAddress::v4(0));
}

TEST(IpPrefix, FamiliesNeverHoldEachOther)
{
    // A /0 has no network bits to compare, so nothing but the family can refuse the address.
    EXPECT_FALSE(IpPrefix(IpAddress::v6(0, 0), 0).contains(IpAddress::v4(0)));
    EXPECT_FALSE(IpPrefix(IpAddress::v4(0), 0).contains(IpAddress::v6(0, 0)));
    // Family ranks before value in the order: the highest IPv4 address sorts before the lowest
    // IPv6 one.
    EXPECT_LT(IpAddress::v4(0xFFFFFFFF), IpAddress::v6(0, 0));
}

struct CountCase {
    const char *name;
    const char *text;
    const char *network, *last, *count; // from Python's ipaddress
    const char *slash64s;               // "" when the prefix is longer than /64
};

class Ipv6CountTest : public testing::TestWithParam<CountCase>
{
};

TEST_P(Ipv6CountTest, NetworkLastAndExactCounts)
{
    // Each row must be a valid text with a prefix: std::get throws on a refusal, and dereferencing
    // an absent prefix on the next line is undefined.
    const auto read = std::get<Ipv6Text>(readIpv6Text(GetParam().text));
    const IpPrefix prefix(read.address, *read.prefix);
    EXPECT_EQ(canonicalText(prefix.network()), GetParam().network);
    EXPECT_EQ(canonicalText(prefix.last()), GetParam().last);
    EXPECT_EQ(addressCountText(prefix), GetParam().count);
    // No /64 fits in a longer prefix and the optional is then empty, which value_or turns into the
    // "" of the table. A /63 holds 2^(64-63) = 2.
    EXPECT_EQ(subnetCountText(prefix, 64).value_or(""), GetParam().slash64s);
}

// Counts are texts because that of ::/0 is 2^128, one more than 128 bits can hold. In the /30 row
// the prefix ends two bits before the end of the second group, so that group runs from db8 to dbb;
// the row has 2^98 addresses and 2^(64-30) = 17,179,869,184 networks of /64.
INSTANTIATE_TEST_SUITE_P(
    Python, Ipv6CountTest,
    testing::Values(CountCase{"Everything", "::/0", "::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
                              "340,282,366,920,938,463,463,374,607,431,768,211,456",
                              "18,446,744,073,709,551,616"},
                    CountCase{"Slash30", "2001:db8:1::/30",
                              "2001:db8::", "2001:dbb:ffff:ffff:ffff:ffff:ffff:ffff",
                              "316,912,650,057,057,350,374,175,801,344", "17,179,869,184"},
                    CountCase{"Slash48", "fd12:3456:789a:1::5/48",
                              "fd12:3456:789a::", "fd12:3456:789a:ffff:ffff:ffff:ffff:ffff",
                              "1,208,925,819,614,629,174,706,176", "65,536"},
                    CountCase{"Slash63", "2001:db8:abcd:1::/63",
                              "2001:db8:abcd::", "2001:db8:abcd:1:ffff:ffff:ffff:ffff",
                              "36,893,488,147,419,103,232", "2"},
                    CountCase{"Slash64", "2001:db8::/64", "2001:db8::",
                              "2001:db8::ffff:ffff:ffff:ffff", "18,446,744,073,709,551,616", "1"},
                    CountCase{"Slash65", "2001:db8::/65", "2001:db8::",
                              "2001:db8::7fff:ffff:ffff:ffff", "9,223,372,036,854,775,808", ""},
                    CountCase{"Host", "2001:db8::1/128", "2001:db8::1", "2001:db8::1", "1", ""}),
    RowName());

struct TypeCase {
    const char *name;
    const char *address;
    const char *type;
    const char *scope;
};

class Ipv6TypeTest : public testing::TestWithParam<TypeCase>
{
};

TEST_P(Ipv6TypeTest, KindBlockAndScope)
{
    // The address goes through the reader, so a row may use a dotted tail, but a text the reader
    // refuses makes std::get throw.
    const auto read = std::get<Ipv6Text>(readIpv6Text(GetParam().address));
    const Ipv6Type type = classifyIpv6(read.address);
    EXPECT_EQ(ipv6TypeText(type), GetParam().type);
    EXPECT_EQ(ipv6ScopeText(type), GetParam().scope);
}

// Several rows sit at the edge of a block. 3fff::/20 fixes the top four bits of the second group
// at zero, so 0fff is inside and 1000 is outside; fe80::/10 ends with febf, so fec0 is outside. In
// a multicast address the third hex digit is the flags and the fourth the scope: ff75 has flags 7
// and scope 5. The IPv4 address in 2002:c000:0221 is c0 00 02 21, or 192.0.2.33.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Ipv6TypeTest,
    testing::Values(
        TypeCase{"Unspecified", "::", "未指定地址 (::/128)", "无"},
        TypeCase{"Loopback", "::1", "环回地址 (::1/128)", "本机"},
        TypeCase{"Ipv4Mapped", "::ffff:192.0.2.128",
                 "IPv4 映射地址 (::ffff:0:0/96)，IPv4 地址 192.0.2.128", "全局范围"},
        TypeCase{"Nat64", "64:ff9b::c000:221",
                 "NAT64 地址 (64:ff9b::/96)，内含 IPv4 地址 192.0.2.33", "全局范围"},
        TypeCase{"SixToFour", "2002:c000:0221::1", "6to4 地址 (2002::/16)，IPv4 地址 192.0.2.33",
                 "全局范围"},
        TypeCase{"Teredo", "2001:0:4136:e378::1", "Teredo 地址 (2001::/32)", "全局范围"},
        TypeCase{"Documentation", "2001:db8:ffff::1", "文档地址 (2001:db8::/32)", "全局范围"},
        TypeCase{"NewDocumentation", "3fff:fff::", "文档地址 (3fff::/20)", "全局范围"},
        TypeCase{"JustPastNewDocumentation", "3fff:1000::", "全局单播地址 (2000::/3)", "全局范围"},
        TypeCase{"UlaWithGlobalId", "fd12:3456:789a:1::1",
                 "唯一本地地址 ULA (fd00::/8)，全局 ID 123456789a", "全局范围"},
        TypeCase{"UlaUndefinedHalf", "fc00::1", "唯一本地地址 ULA (fc00::/7)，fc00::/8 尚未定义",
                 "全局范围"},
        TypeCase{"LinkLocal", "febf:ffff::1", "链路本地地址 (fe80::/10)", "链路本地范围"},
        TypeCase{"SiteLocalIsReserved", "fec0::1", "保留地址", "全局范围"},
        TypeCase{"AllNodes", "ff02::1", "组播地址 (ff00::/8)，标志 0 永久分配，链路本地范围",
                 "链路本地范围"},
        TypeCase{"TransientPrefixBased", "ff3e::8000:1",
                 "组播地址 (ff00::/8)，标志 3 临时分配，基于单播前缀，全局范围", "全局范围"},
        TypeCase{"EmbeddedRp", "ff75::1",
                 "组播地址 (ff00::/8)，标志 7 临时分配，基于单播前缀，内嵌 RP 地址，站点本地范围",
                 "站点本地范围"},
        TypeCase{"ReservedScope", "ff0f::1", "组播地址 (ff00::/8)，标志 0 永久分配，保留范围 15",
                 "保留范围 15"},
        TypeCase{"GlobalUnicast", "2400:cb00::1", "全局单播地址 (2000::/3)", "全局范围"},
        TypeCase{"Reserved", "4000::", "保留地址", "全局范围"}),
    RowName());

TEST(ReverseDns, AddressNameFromPython)
{
    // An IPv6 name has one label for each of the 32 hex digits, last digit first, so zeros that
    // "::" hides must all appear. The IPv4 name below reverses whole octets in decimal: 0xC0A80182
    // is 192.168.1.130.
    const auto read = std::get<Ipv6Text>(readIpv6Text("2001:db8::1"));
    EXPECT_EQ(reverseName(read.address),
              "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa");
    EXPECT_EQ(reverseName(IpAddress::v4(0xC0A80182)), "130.1.168.192.in-addr.arpa");
}

// zones is a list because a prefix that ends inside a hex digit has no single zone of its own.
// Vectors compare in order, so the zones must come in ascending order.
struct ZoneCase {
    const char *name;
    const char *prefix;
    std::vector<std::string> zones;
};

class ReverseZoneTest : public testing::TestWithParam<ZoneCase>
{
};

TEST_P(ReverseZoneTest, ZonesCoverThePrefixExactly)
{
    const auto read = std::get<Ipv6Text>(readIpv6Text(GetParam().prefix));
    EXPECT_EQ(reverseZones(IpPrefix(read.address, *read.prefix)), GetParam().zones);
}

// A label stands for four bits, so a prefix is split up to the next multiple of four: /47 gives
// 2^(48-47) = 2 zones, /30 gives 4, /1 and /65 give 8 each. "2000::/1" has a host bit set and
// still starts at digit 0. The /65 row takes its changing digit from the low half of the address.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ReverseZoneTest,
    testing::Values(ZoneCase{"Nibble", "2001:db8::/32", {"8.b.d.0.1.0.0.2.ip6.arpa"}},
                    ZoneCase{"Root", "::/0", {"ip6.arpa"}},
                    ZoneCase{
                        "OneBitShort",
                        "2001:db8:abc0::/47",
                        {"0.c.b.a.8.b.d.0.1.0.0.2.ip6.arpa", "1.c.b.a.8.b.d.0.1.0.0.2.ip6.arpa"}},
                    ZoneCase{"TwoBitsShort",
                             "2001:db8::/30",
                             {"8.b.d.0.1.0.0.2.ip6.arpa", "9.b.d.0.1.0.0.2.ip6.arpa",
                              "a.b.d.0.1.0.0.2.ip6.arpa", "b.b.d.0.1.0.0.2.ip6.arpa"}},
                    ZoneCase{"ThreeBitsShortAtTheTop",
                             "2000::/1",
                             {"0.ip6.arpa", "1.ip6.arpa", "2.ip6.arpa", "3.ip6.arpa", "4.ip6.arpa",
                              "5.ip6.arpa", "6.ip6.arpa", "7.ip6.arpa"}},
                    ZoneCase{"LowHalf",
                             "2001:db8:0:0:8000::/65",
                             {"8.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa",
                              "9.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa",
                              "a.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa",
                              "b.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa",
                              "c.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa",
                              "d.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa",
                              "e.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa",
                              "f.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa"}}),
    RowName());

struct MacCase {
    const char *name;
    const char *text;
    const char *expected; // the interface identifier, or "refused: " and the reason
};

class Eui64Test : public testing::TestWithParam<MacCase>
{
};

TEST_P(Eui64Test, ModifiedEui64)
{
    // A MAC address that was read is a plain 64-bit integer with its 48 bits at the low end, as
    // the literal in the SLAAC test shows.
    const auto mac = readMacAddress(GetParam().text);
    if (const auto *wrong = std::get_if<WrongAddress>(&mac))
        EXPECT_EQ("refused: " + wrong->reason, GetParam().expected);
    else
        EXPECT_EQ(interfaceIdText(modifiedEui64(std::get<std::uint64_t>(mac))),
                  GetParam().expected);
}

// The bytes ff fe go between the third and fourth byte, and bit 0x02 of the first byte is flipped,
// not set: 00 becomes 02, but 02 becomes 00. So 00-1A-2B-3C-4D-5E gives 02 1a 2b ff fe 3c 4d 5e.
// Mixed separators and a missing byte get the message about the layout; a bad digit in a good
// layout gets its own.
INSTANTIATE_TEST_SUITE_P(
    Forms, Eui64Test,
    testing::Values(
        MacCase{"Dashes", "00-1A-2B-3C-4D-5E", "021a:2bff:fe3c:4d5e"},
        MacCase{"Colons", "00:1a:2b:3c:4d:5e", "021a:2bff:fe3c:4d5e"},
        MacCase{"CiscoDots", "001a.2b3c.4d5e", "021a:2bff:fe3c:4d5e"},
        MacCase{"LocalBitClears", "02:00:00:00:00:01", "0000:00ff:fe00:0001"},
        MacCase{"FullWidth", "００：１ａ：２ｂ：３ｃ：４ｄ：５ｅ", "021a:2bff:fe3c:4d5e"},
        MacCase{"MixedSeparators", "00-1a:2b-3c-4d-5e",
                "refused: MAC 地址应写成 00-1A-2B-3C-4D-5E、00:1a:2b:3c:4d:5e 或 001a.2b3c.4d5e"},
        MacCase{"TooShort", "00:1a:2b:3c:4d",
                "refused: MAC 地址应写成 00-1A-2B-3C-4D-5E、00:1a:2b:3c:4d:5e 或 001a.2b3c.4d5e"},
        MacCase{"NotHex", "00:1a:2b:3c:4d:5g",
                "refused: MAC 地址 00:1a:2b:3c:4d:5g 中有不是十六进制数字的字符"}),
    RowName());

TEST(Eui64, SlaacAddressKeepsTheSlash64)
{
    // The group aaaa lies behind the /64 and must give way to the interface identifier
    // 021a:2bff:fe3c:4d5e, while 2001:db8:1:2 stays. The canonical form then writes 021a as 21a.
    const auto read = std::get<Ipv6Text>(readIpv6Text("2001:db8:1:2:aaaa::/64"));
    const IpAddress slaac = slaacAddress(IpPrefix(read.address, 64), 0x001A2B3C4D5E);
    EXPECT_EQ(canonicalText(slaac), "2001:db8:1:2:21a:2bff:fe3c:4d5e");
}

} // namespace
