// SPDX-License-Identifier: MIT
// A prefix split at a longer length: the subnet of a number and the number of an address's
// subnet, at the ends of the 64-bit numbers and of the address width.

#include "core/address/SubnetIndex.h"
#include "core/address/Ipv6Text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();

// Fits only text with a written length. std::get throws std::bad_variant_access when the reader
// returns anything but an Ipv6Text, and the length is dereferenced without a check.
IpPrefix prefix(const char *text)
{
    const auto read = std::get<Ipv6Text>(readIpv6Text(text));
    return {read.address, *read.prefix};
}

IpAddress address(const char *text)
{
    return std::get<Ipv6Text>(readIpv6Text(text)).address;
}

// In every case the length is at least the parent's. The index runs from 0 to lastIndex, so an
// index equal to lastIndex names the final subnet of the split.
struct SplitCase {
    const char *parent;
    int length;
    std::uint64_t index;
    const char *subnet; // the subnet numbered `index`, and `index` again from its last address
    const char *last;
    // Equals 2^(length - parent length) - 1: a /48 split at /64 gives 0xffff, a /127 split at /128
    // gives 1, and equal lengths give 0. A difference of 64 bits gives Max, the largest value the
    // type holds.
    std::uint64_t lastIndex;
};

class Split : public testing::TestWithParam<SplitCase>
{
};

TEST_P(Split, NumberAndAddressAgree)
{
    const SplitCase &c = GetParam();
    const IpPrefix parent = prefix(c.parent);
    const IpPrefix subnet = nthSubnet(parent, c.length, c.index);
    EXPECT_EQ(prefixText(subnet), c.subnet);
    EXPECT_EQ(canonicalText(subnet.last()), c.last);
    EXPECT_EQ(lastSubnetIndex(parent, c.length), c.lastIndex);
    // Going back from both ends of the subnet shows that the bits below the split length do not
    // affect the number.
    EXPECT_EQ(subnetIndexOf(parent, c.length, subnet.first()), c.index);
    EXPECT_EQ(subnetIndexOf(parent, c.length, subnet.last()), c.index);
}

// From ::/0 at /64 the number is simply the upper half of the address, so 0x20010db800000001
// becomes 2001:db8:0:1::/64. From a /32 at /96 the upper 32 bits of the number, 12345678, end the
// first half of the address, and the lower 32, 9abcdef0, begin the second.
INSTANTIATE_TEST_SUITE_P(
    Ends, Split,
    testing::Values(SplitCase{"::/0", 64, 0, "::/64", "::ffff:ffff:ffff:ffff", Max},
                    SplitCase{"::/0", 64, Max, "ffff:ffff:ffff:ffff::/64",
                              "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", Max},
                    SplitCase{"::/0", 64, 0x20010db800000001, "2001:db8:0:1::/64",
                              "2001:db8:0:1:ffff:ffff:ffff:ffff", Max},
                    SplitCase{"::/0", 0, 0, "::/0", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 0},
                    SplitCase{"2001:db8::/64", 128, Max, "2001:db8::ffff:ffff:ffff:ffff/128",
                              "2001:db8::ffff:ffff:ffff:ffff", Max},
                    SplitCase{"2001:db8::/127", 128, 1, "2001:db8::1/128", "2001:db8::1", 1},
                    SplitCase{"2001:db8::/127", 128, 0, "2001:db8::/128", "2001:db8::", 1},
                    SplitCase{"2001:db8::/128", 128, 0, "2001:db8::/128", "2001:db8::", 0},
                    SplitCase{"2001:db8::/48", 64, 0xffff, "2001:db8:0:ffff::/64",
                              "2001:db8:0:ffff:ffff:ffff:ffff:ffff", 0xffff},
                    // Across the halves: the numbers' bits fall in both.
                    SplitCase{"2001:db8::/32", 96, 0x123456789abcdef0,
                              "2001:db8:1234:5678:9abc:def0::/96",
                              "2001:db8:1234:5678:9abc:def0:ffff:ffff", Max}));

// The two addresses refused lie right beside the parent: 2001:db8:1:: is the first address after
// the /48, and 2001:db7:ffff:ffff:: starts the last /64 before it.
TEST(SubnetIndexOf, AddressOutsideTheParentHasNoNumber)
{
    const IpPrefix parent = prefix("2001:db8::/48");
    EXPECT_EQ(subnetIndexOf(parent, 64, address("2001:db8:1::")), std::nullopt);
    EXPECT_EQ(subnetIndexOf(parent, 64, address("2001:db7:ffff:ffff::")), std::nullopt);
    // The fourth group, 2a, is the number in hexadecimal, which is 42; the ::9 below the /64 is
    // ignored.
    EXPECT_EQ(subnetIndexOf(parent, 64, address("2001:db8:0:2a::9")), 42U);
}

TEST(ReadSubnetIndex, DecimalUpTo64Bits)
{
    EXPECT_EQ(readSubnetIndex("0"), 0U);
    EXPECT_EQ(readSubnetIndex("18446744073709551615"), Max);
    EXPECT_EQ(readSubnetIndex("00000000000000000042"), 42U);
    // 2^64 would wrap to 0 and twenty nines to 7766279631452241919, so overflow has to be
    // detected, not just cut off. The last text has the value 1 but 21 digits, one more than the
    // longest number needs, and is refused, while 20 digits with leading zeros pass above.
    for (const char *wrong : {"", "18446744073709551616", "99999999999999999999", "-1", "1e3",
                              "12a", "000000000000000000001"})
        EXPECT_EQ(readSubnetIndex(wrong), std::nullopt) << wrong;
}

} // namespace
