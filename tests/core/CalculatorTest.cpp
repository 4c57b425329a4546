// SPDX-License-Identifier: MIT
// The calculator's refresh, driven through the same calls the window makes, against worked
// results and against the independent integer model.

#include "core/ConversionError.h"
#include "core/SubnetCalculator.h"
#include "reference/SubnetReference.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace {

std::array<std::int32_t, 4> Octets(std::uint32_t address)
{
    return {static_cast<std::int32_t>(address >> 24),
            static_cast<std::int32_t>((address >> 16) & 0xFF),
            static_cast<std::int32_t>((address >> 8) & 0xFF),
            static_cast<std::int32_t>(address & 0xFF)};
}

const std::string &Text(const SubnetCalculator &calc, std::string_view name)
{
    return calc.field(name).text();
}

// Every field against the integer model; returns the number of differences.
int ExpectMatchesReference(const SubnetCalculator &calc, std::uint32_t address, int prefix)
{
    int differences = 0;
    reference::forEachField(
        reference::compute(address, prefix), [&](const char *name, const std::string &expected) {
            if (Text(calc, name) != expected) {
                ++differences;
                ADD_FAILURE() << reference::dotted(address) << "/" << prefix << " " << name << ": "
                              << Text(calc, name) << " != " << expected;
            }
        });
    return differences;
}

TEST(CalculatorTest, StartStateIsZeroAddressWithPrefix24)
{
    SubnetCalculator calc;
    calc.InitialFill({0, 0, 0, 0}, 24);
    ExpectMatchesReference(calc, 0, 24);
    EXPECT_EQ(calc.Label4.text(), "地址类：A类");
    EXPECT_EQ(calc.Label11.text(), "子网掩码位数: 24");
    EXPECT_EQ(calc.yanma4.text(), "00000000");
    EXPECT_EQ(calc.guangbo4.text(), "11111111");
    EXPECT_EQ(calc.refreshCount(), 1U) << "the initial fill refreshes exactly once";
}

TEST(CalculatorTest, OctetChangesRefreshOnlyOnceArmed)
{
    SubnetCalculator calc;
    calc.octetChange(3, 7, 24);
    EXPECT_EQ(calc.ip3.text(), "00000111");
    EXPECT_EQ(calc.refreshCount(), 0U);
    EXPECT_EQ(calc.Label11.text(), "");

    calc.InitialFill({10, 0, 7, 0}, 24);
    calc.octetChange(4, 1, 24);
    calc.octetChange(2, 2, 24);
    EXPECT_EQ(calc.refreshCount(), 3U);
    ExpectMatchesReference(calc, 0x0A020701, 24);
}

TEST(CalculatorTest, NegativeFirstOctetKeepsThePreviousClass)
{
    SubnetCalculator calc;
    calc.InitialFill({192, 168, 1, 130}, 26);
    calc.octetChange(1, -5, 26);
    EXPECT_EQ(calc.Label4.text(), "地址类：C类");
    EXPECT_EQ(calc.ip1.text(), "11111011");
    EXPECT_EQ(calc.ziwangwei.text(), "2") << "class C's 24 network bits still apply";

    calc.octetChange(1, 10, 26);
    EXPECT_EQ(calc.Label4.text(), "地址类：A类");
    EXPECT_EQ(calc.ziwangwei.text(), "18");
}

TEST(CalculatorTest, TypedValuesAbove255AreClassDE)
{
    SubnetCalculator calc;
    calc.InitialFill({999, 0, 0, 0}, 24);
    EXPECT_EQ(calc.Label4.text(), "地址类：DE两类地址我们用不上");
    EXPECT_EQ(calc.ip1.text(), "11100111");
    EXPECT_EQ(calc.ziwangwei.text(), "0");
    EXPECT_EQ(calc.Label5.text(), "231.0.0.0");
}

TEST(CalculatorTest, RefusesWhatTheWindowNeverSends)
{
    SubnetCalculator calc;
    EXPECT_THROW(calc.refresh(12), ConversionError) << "no class yet: nothing to read back";
    calc.InitialFill({0, 0, 0, 0}, 24);
    EXPECT_THROW(calc.refresh(0), std::invalid_argument);
    EXPECT_THROW(calc.refresh(33), std::invalid_argument);
    EXPECT_THROW(calc.octetChange(5, 1, 24), std::invalid_argument);
    ExpectMatchesReference(calc, 0, 24);
}

struct Worked {
    const char *name;
    std::array<std::int32_t, 4> address;
    int prefix;
    const char *classText, *subnetBits, *hostBits, *maxSubnets, *maxHosts;
    const char *mask, *network, *broadcast, *first, *last;
};

class WorkedResultsTest : public testing::TestWithParam<Worked>
{
};

TEST_P(WorkedResultsTest, ShowsTheWorkedResult)
{
    const Worked &w = GetParam();
    SubnetCalculator calc;
    calc.InitialFill({0, 0, 0, 0}, 24);
    calc.refresh(w.prefix);
    for (int octet = 1; octet <= 4; ++octet)
        calc.octetChange(octet, w.address[static_cast<std::size_t>(octet - 1)], w.prefix);

    EXPECT_EQ(calc.Label4.text(), w.classText);
    EXPECT_EQ(calc.ziwangwei.text(), w.subnetBits);
    EXPECT_EQ(calc.zhujiwei.text(), w.hostBits);
    EXPECT_EQ(calc.zuidaziwangshu.text(), w.maxSubnets);
    EXPECT_EQ(calc.zuidazhujishu.text(), w.maxHosts);
    EXPECT_EQ(calc.Label17.text(), w.mask);
    EXPECT_EQ(calc.Label5.text(), w.network);
    EXPECT_EQ(calc.Label6.text(), w.broadcast);
    EXPECT_EQ(calc.fangwei1.text(), w.first);
    EXPECT_EQ(calc.fangwei2.text(), w.last);
}

constexpr const char *A = "地址类：A类", *B = "地址类：B类", *C = "地址类：C类",
                     *Loopback = "地址类：本地回测地址", *DE = "地址类：DE两类地址我们用不上",
                     *X = "无效";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, WorkedResultsTest,
    testing::Values(
        Worked{"start", {0, 0, 0, 0}, 24, A, "16", "8", "65534", "254", "255.255.255.0",
               "0.0.0.0", "0.0.0.255", "0.0.0.1", "0.0.0.254"},
        Worked{"class_C_slash26", {192, 168, 1, 130}, 26, C, "2", "6", "2", "62",
               "255.255.255.192", "192.168.1.128", "192.168.1.191", "192.168.1.129",
               "192.168.1.190"},
        Worked{"prefix_shorter_than_class", {192, 168, 1, 130}, 20, C, X, X, X, X,
               "255.255.240.0", "192.168.0.0", "192.168.15.255", "192.168.0.1",
               "192.168.15.254"},
        Worked{"zero_subnet_bits_one_network", {10, 20, 30, 40}, 8, A, "0", "24", "1",
               "16777214", "255.0.0.0", "10.0.0.0", "10.255.255.255", "10.0.0.1",
               "10.255.255.254"},
        Worked{"slash32_is_the_address", {10, 20, 30, 40}, 32, A, "24", "0", "16777214", "1",
               "255.255.255.255", "10.20.30.40", "10.20.30.40", "10.20.30.40", "10.20.30.40"},
        Worked{"slash32_at_255", {172, 16, 5, 255}, 32, B, "16", "0", "65534", "1",
               "255.255.255.255", "172.16.5.255", "172.16.5.255", "172.16.5.255",
               "172.16.5.255"},
        Worked{"slash31_point_to_point", {172, 16, 5, 4}, 31, B, "15", "1", "32766", "2",
               "255.255.255.254", "172.16.5.4", "172.16.5.5", "172.16.5.4", "172.16.5.5"},
        Worked{"loopback_has_16_network_bits", {127, 0, 0, 1}, 24, Loopback, "8", "8", "254",
               "254", "255.255.255.0", "127.0.0.0", "127.0.0.255", "127.0.0.1", "127.0.0.254"},
        Worked{"class_DE_counts_as_C", {230, 1, 2, 3}, 28, DE, "4", "4", "14", "14",
               "255.255.255.240", "230.1.2.0", "230.1.2.15", "230.1.2.1", "230.1.2.14"},
        Worked{"slash1_class_A", {10, 1, 2, 3}, 1, A, X, X, X, X, "128.0.0.0", "0.0.0.0",
               "127.255.255.255", "0.0.0.1", "127.255.255.254"},
        Worked{"one_subnet_bit_keeps_classic_rule", {172, 16, 0, 0}, 17, B, "1", "15", "0",
               "32766", "255.255.128.0", "172.16.0.0", "172.16.127.255", "172.16.0.1",
               "172.16.127.254"}),
    [](const testing::TestParamInfo<Worked> &row) { return std::string(row.param.name); });
// clang-format on

TEST(CalculatorTest, BinaryGroupsOfAWorkedExample)
{
    SubnetCalculator calc;
    calc.InitialFill({192, 168, 1, 130}, 26);
    EXPECT_EQ(calc.ip4.text(), "10000010");
    EXPECT_EQ(calc.yanma4.text(), "11000000");
    EXPECT_EQ(calc.ziwang4.text(), "10000000");
    EXPECT_EQ(calc.guangbo4.text(), "10111111");
}

// Each octet in turn through all its values, for every prefix, the others held fixed, as a
// user would move one input and then the prefix control.
TEST(CrossCheckTest, EveryOctetValueForEveryPrefix)
{
    const std::uint32_t base = 0xAC1005F4; // 172.16.5.244
    for (int prefix = 1; prefix <= 32; ++prefix) {
        for (int octet = 1; octet <= 4; ++octet) {
            SubnetCalculator calc;
            calc.InitialFill(Octets(base), prefix);
            const int shift = 8 * (4 - octet);
            for (std::uint32_t value = 0; value <= 255; ++value) {
                const std::uint32_t address = (base & ~(0xFFU << shift)) | (value << shift);
                calc.octetChange(octet, static_cast<std::int32_t>(value), prefix);
                ASSERT_EQ(ExpectMatchesReference(calc, address, prefix), 0);
            }
        }
    }
}

// Random addresses and prefixes on one long-lived calculator, so that nothing may carry over
// from one refresh to the next.
TEST(CrossCheckTest, SeededRandomEvents)
{
    const std::uint32_t seed = 20261216;
    std::mt19937 random(seed);
    SubnetCalculator calc;
    std::uint32_t address = 0;
    int prefix = 24;
    calc.InitialFill(Octets(address), prefix);
    for (int round = 0; round < 100000; ++round) {
        if (random() % 4 == 0) {
            prefix = static_cast<int>(random() % 32) + 1;
            calc.refresh(prefix);
        } else {
            const std::uint32_t next = static_cast<std::uint32_t>(random());
            for (int octet = 1; octet <= 4; ++octet) {
                const int shift = 8 * (4 - octet);
                if (((next ^ address) >> shift) & 0xFF)
                    calc.octetChange(octet, static_cast<std::int32_t>((next >> shift) & 0xFF),
                                     prefix);
            }
            address = next;
        }
        ASSERT_EQ(ExpectMatchesReference(calc, address, prefix), 0)
            << "seed " << seed << " round " << round;
    }
}

} // namespace
