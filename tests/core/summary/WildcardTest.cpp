// SPDX-License-Identifier: MIT
// Wildcard masks: a prefix's wildcard, ACL lines in both forms, and what an address with any
// wildcard matches, against a count over every address of a small window.

#include "core/summary/Wildcard.h"
#include "core/RowName.h"
#include "core/address/Ipv6Text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// 32 random bits at a time.
struct Random {
    // The caller supplies the seeded engine. The standard fixes the output sequence of mt19937, so
    // one seed gives the same draws on every platform.
    std::mt19937 engine;
    std::uint32_t operator()() { return static_cast<std::uint32_t>(engine()); }
};

using namespace summary;

// Packs four octets with the first one highest, so Ip(192, 168, 1, 0) is 0xC0A80100. Nothing is
// masked: each argument must stay within 0..255 or it spills into the octet above.
constexpr std::uint32_t Ip(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

IpPrefix P4(std::uint32_t network, int length)
{
    return {IpAddress::v4(network), length};
}

IpPrefix P6(const char *network, int length)
{
    // The parse result is dereferenced unchecked, so the text must be a valid IPv6 address.
    return {*parsePlainIpv6(network), length};
}

// An IPv4 range as the walk below finds it.
struct Range {
    // Both ends are inclusive; a single address has first equal to last.
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    operator AddressRange() const { return {IpAddress::v4(first), IpAddress::v4(last)}; } // NOLINT
};

TEST(Wildcard, OfAPrefix)
{
    // The wildcard is the host bits all set: /26 leaves 6 of them, 2^6 - 1 = 63. The two ends
    // matter most, since /0 has to give all 32 bits and /32 none.
    const std::pair<int, std::uint32_t> rows[] = {
        {0, 0xFFFFFFFF}, {1, 0x7FFFFFFF}, {8, 0x00FFFFFF}, {24, 0xFF}, {26, 63}, {31, 1}, {32, 0}};
    for (const auto &[prefix, wildcard] : rows)
        EXPECT_EQ(wildcardOf(prefix), wildcard) << prefix;
}

struct AclCase {
    std::string name;
    IpPrefix prefix;
    std::string huawei;
    std::string cisco;
};

// A failing row names itself instead of dumping its bytes.
void PrintTo(const AclCase &row, std::ostream *out)
{
    *out << row.name;
}

class AclLines : public testing::TestWithParam<AclCase>
{
};

TEST_P(AclLines, InEachForm)
{
    const AclCase &row = GetParam();
    EXPECT_EQ(aclLine(row.prefix, AclForm::HuaweiH3c), row.huawei);
    EXPECT_EQ(aclLine(row.prefix, AclForm::Cisco), row.cisco);
}

INSTANTIATE_TEST_SUITE_P(
    Wildcard, AclLines,
    testing::Values(
        AclCase{"network", P4(Ip(192, 168, 1, 0), 24), "rule permit source 192.168.1.0 0.0.0.255",
                "permit 192.168.1.0 0.0.0.255"},
        AclCase{"host", P4(Ip(10, 0, 0, 5), 32), "rule permit source 10.0.0.5 0.0.0.0",
                "permit host 10.0.0.5"},
        AclCase{"pair", P4(Ip(10, 0, 0, 6), 31), "rule permit source 10.0.0.6 0.0.0.1",
                "permit 10.0.0.6 0.0.0.1"},
        AclCase{"everything", P4(0, 0), "rule permit source 0.0.0.0 255.255.255.255",
                "permit 0.0.0.0 255.255.255.255"},
        AclCase{"top_host", P4(~0U, 32), "rule permit source 255.255.255.255 0.0.0.0",
                "permit host 255.255.255.255"},
        AclCase{"ipv6_prefix", P6("2001:db8::", 32), "rule permit ipv6 source 2001:db8::/32",
                "permit ipv6 2001:db8::/32 any"},
        AclCase{"ipv6_host_keeps_its_length", P6("2001:db8::1", 128),
                "rule permit ipv6 source 2001:db8::1/128", "permit ipv6 2001:db8::1/128 any"},
        AclCase{"ipv6_everything", P6("::", 0), "rule permit ipv6 source ::/0",
                "permit ipv6 ::/0 any"},
        AclCase{"ipv4_mapped_is_ipv6", P6("::ffff:a00:0", 104),
                "rule permit ipv6 source ::ffff:10.0.0.0/104",
                "permit ipv6 ::ffff:10.0.0.0/104 any"}),
    RowName{});

TEST(Wildcard, TheNonContiguousExample)
{
    // 191 is binary 10111111, so bit 6 is fixed at zero and the other 7 low bits are free, giving
    // 2^7 = 128 addresses. Free bits 0 to 5 make runs of 64, and free bit 7 places one run at 0
    // and another at 128. Address 64 sets the fixed bit and is refused; 130 is 128 + 2 and
    // matches.
    const auto read = readWildcard("10.0.0.0 0.0.0.191");
    ASSERT_TRUE(std::holds_alternative<WildcardMatch>(read));
    const WildcardMatch &match = std::get<WildcardMatch>(read);
    EXPECT_EQ(match.count(), 128U);
    EXPECT_EQ(match.lowest(), Ip(10, 0, 0, 0));
    EXPECT_EQ(match.highest(), Ip(10, 0, 0, 191));
    ASSERT_EQ(match.rangeCount(), 2U);
    EXPECT_EQ(match.range(0), AddressRange(Range{Ip(10, 0, 0, 0), Ip(10, 0, 0, 63)}));
    EXPECT_EQ(match.range(1), AddressRange(Range{Ip(10, 0, 0, 128), Ip(10, 0, 0, 191)}));
    EXPECT_TRUE(match.matches(Ip(10, 0, 0, 130)));
    EXPECT_FALSE(match.matches(Ip(10, 0, 0, 64)));
}

TEST(Wildcard, EdgesOfTheAddressSpace)
{
    const WildcardMatch all(Ip(1, 2, 3, 4), ~0U);
    EXPECT_EQ(all.count(), std::uint64_t{1} << 32);
    EXPECT_EQ(all.rangeCount(), 1U);
    EXPECT_EQ(all.range(0), AddressRange(Range{0, ~0U}));
    const WildcardMatch top(~0U, 0);
    EXPECT_EQ(top.count(), 1U);
    EXPECT_EQ(top.range(0), AddressRange(Range{~0U, ~0U}));
    // Every other address of the whole space: 2^31 ranges of one.
    const WildcardMatch even(0, 0xFFFFFFFE);
    EXPECT_EQ(even.rangeCount(), std::uint64_t{1} << 31);
    // The last index sets all 31 free bits and leaves the fixed low bit at zero, which gives
    // 0xFFFFFFFE.
    EXPECT_EQ(even.range(even.rangeCount() - 1), AddressRange(Range{0xFFFFFFFE, 0xFFFFFFFE}));
}

// Random wildcards over the low 12 bits: count, ends, membership and ranges against a walk
// over all 4096 addresses of the window.
TEST(Wildcard, RandomWildcardsMatchWhatAWalkFinds)
{
    Random random{std::mt19937(5)};
    for (int round = 0; round < 500; ++round) {
        const std::uint32_t address = random();
        // Keeping the free bits within the low 12 confines every match to the 4096 addresses that
        // share the upper 20 bits, so the walk misses none.
        const std::uint32_t wildcard = random() & 0xFFF;
        const WildcardMatch match(address, wildcard);
        const std::uint32_t base = address & ~0xFFFU;
        std::vector<Range> ranges;
        std::uint64_t count = 0;
        for (std::uint32_t a = base; a <= base + 0xFFF; ++a) {
            // XOR marks the bits that differ from the address, and the mask drops those the
            // wildcard frees. With wildcard 191, a difference of 128 vanishes while 64 remains and
            // rules the address out.
            const bool matches = ((a ^ address) & ~wildcard) == 0;
            ASSERT_EQ(match.matches(a), matches);
            if (!matches)
                continue;
            ++count;
            // The walk ascends, so a match either extends the newest range or opens another. The
            // empty check must come first because back() needs an element.
            if (!ranges.empty() && ranges.back().last + 1 == a)
                ranges.back().last = a;
            else
                ranges.push_back({a, a});
        }
        EXPECT_EQ(match.count(), count);
        // The drawn address lies in the window and matches itself, so there is at least one range
        // and front() and back() are valid.
        EXPECT_EQ(match.lowest(), ranges.front().first);
        EXPECT_EQ(match.highest(), ranges.back().last);
        // The sizes must agree before the loop below uses the walk's indexes on the match.
        ASSERT_EQ(match.rangeCount(), ranges.size());
        for (std::size_t i = 0; i < ranges.size(); ++i)
            ASSERT_EQ(match.range(i), AddressRange(ranges[i])) << i;
    }
}

TEST(Wildcard, ReadsTextAndSaysWhatIsWrong)
{
    // The same pair separated by a space, slash or comma, then in full-width characters, then with
    // ideographic full stops in place of dots.
    for (const char *good : {"10.0.0.0 0.0.0.191", "10.0.0.0/0.0.0.191", "10.0.0.0, 0.0.0.191",
                             "１０．０．０．０　０．０．０．１９１", "10。0。0。0 0.0.0.191"})
        EXPECT_EQ(std::get<WildcardMatch>(readWildcard(good)), WildcardMatch(Ip(10, 0, 0, 0), 191))
            << good;
    // Each reason is a fragment that has to occur somewhere in the message, not the full text.
    const std::pair<const char *, const char *> wrong[] = {
        {"", "请输入"},
        {"10.0.0.0", "缺少反掩码"},
        {"10.0.0.300 0.0.0.191", "地址：第4段 300 超出 0..255"},
        {"10.0.0.0 0.0.0.256", "反掩码：第4段 256 超出 0..255"},
        {"10.0.0.0 191", "反掩码应为四段点分数字"},
        {"10.0.0.0 0.0.0.191 7", "反掩码"},
    };
    for (const auto &[text, reason] : wrong) {
        const auto read = readWildcard(text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << text;
        EXPECT_NE(std::get<std::string>(read).find(reason), std::string::npos)
            << text << ": " << std::get<std::string>(read);
    }
}

} // namespace
