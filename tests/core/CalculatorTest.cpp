// SPDX-License-Identifier: MIT
// The calculator's refresh, driven through the same calls the window makes, against worked
// results and against the independent integer model.

#include "RowName.h"

#include "core/calc/ConversionError.h"
#include "core/calc/SubnetCalculator.h"
#include "reference/SubnetReference.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace {

// Splits the address most significant octet first, so element 0 is what octetChange calls octet 1:
// 0xAC1005F4 gives {172, 16, 5, 244}.
std::array<std::int32_t, 4> octetsOf(std::uint32_t address)
{
    // The top octet needs no mask because shifting an unsigned value right fills with zeros; the
    // other three would otherwise carry the bits of the octets above them.
    return {static_cast<std::int32_t>(address >> 24),
            static_cast<std::int32_t>((address >> 16) & 0xFF),
            static_cast<std::int32_t>((address >> 8) & 0xFF),
            static_cast<std::int32_t>(address & 0xFF)};
}

// The result is a reference, not a copy, so read it before the calculator is changed or destroyed.
const std::string &text(const SubnetCalculator &calc, std::string_view name)
{
    return calc.field(name).text();
}

// Every field against the integer model; returns the number of differences.
int expectMatchesReference(const SubnetCalculator &calc, std::uint32_t address, int prefix)
{
    // Counts the differences as well as reporting them, so that a caller in a long loop can stop
    // at the first bad state.
    int differences = 0;
    // The reference supplies both the field names and the expected texts, so a field it does not
    // pass to the lambda is not compared here.
    reference::forEachField(
        reference::compute(address, prefix), [&](const char *name, const std::string &expected) {
            if (text(calc, name) != expected) {
                ++differences;
                // ADD_FAILURE is not fatal: the walk goes on, and one call lists every differing
                // field of the same address and prefix.
                ADD_FAILURE() << reference::dotted(address) << "/" << prefix << " " << name << ": "
                              << text(calc, name) << " != " << expected;
            }
        });
    return differences;
}

// Before the initial fill an octet change still writes that octet's binary group but refreshes
// nothing. From the fill on, each change brings one refresh.
TEST(CalculatorTest, OctetChangesRefreshOnlyOnceArmed)
{
    SubnetCalculator calc;
    // The group is written straight away, 7 as 00000111, while the refresh count stays at 0 and
    // the prefix label stays empty.
    calc.octetChange(3, 7, 24);
    EXPECT_EQ(calc.ip3.text(), "00000111");
    EXPECT_EQ(calc.refreshCount(), 0U);
    EXPECT_EQ(calc.Label11.text(), "");

    calc.InitialFill({10, 0, 7, 0}, 24);
    EXPECT_EQ(calc.refreshCount(), 1U) << "the initial fill refreshes exactly once";
    calc.octetChange(4, 1, 24);
    calc.octetChange(2, 2, 24);
    // One refresh from the fill and one from each of the two octet changes.
    EXPECT_EQ(calc.refreshCount(), 3U);
    expectMatchesReference(calc, 0x0A020701, 24);
}

// A negative first octet changes the binary group but not the class, so the counts go on using the
// network bits of the class chosen before it.
TEST(CalculatorTest, NegativeFirstOctetKeepsThePreviousClass)
{
    SubnetCalculator calc;
    calc.InitialFill({192, 168, 1, 130}, 26);
    calc.octetChange(1, -5, 26);
    EXPECT_EQ(calc.Label4.text(), "地址类：C类");
    // The group is the low byte in two's complement: 256 - 5 = 251, which is 11111011.
    EXPECT_EQ(calc.ip1.text(), "11111011");
    // The subnet bits are the prefix less the class's network bits: 26 - 24 = 2 here, and 26 - 8 =
    // 18 once the 10 below selects class A.
    EXPECT_EQ(calc.ziwangwei.text(), "2") << "class C's 24 network bits still apply";

    calc.octetChange(1, 10, 26);
    EXPECT_EQ(calc.Label4.text(), "地址类：A类");
    EXPECT_EQ(calc.ziwangwei.text(), "18");
}

// Two kinds of refusal: a ConversionError when no class has been set yet, and invalid_argument for
// a prefix outside 1 to 32 or an octet number outside 1 to 4.
TEST(CalculatorTest, RefusesWhatTheWindowNeverSends)
{
    SubnetCalculator calc;
    // This has to run before the fill, since the fill sets a class and the same call would then
    // succeed.
    EXPECT_THROW(calc.refresh(12), ConversionError) << "no class yet: nothing to read back";
    calc.InitialFill({0, 0, 0, 0}, 24);
    EXPECT_THROW(calc.refresh(0), std::invalid_argument);
    EXPECT_THROW(calc.refresh(33), std::invalid_argument);
    EXPECT_THROW(calc.octetChange(5, 1, 24), std::invalid_argument);
    expectMatchesReference(calc, 0, 24);
}

// One row of inputs with the texts they must produce. Rows are initialised by position, so the
// member order here has to stay in step with the table. The octets are signed 32-bit values rather
// than bytes, which lets a row hold 999.
struct Worked {
    const char *name;
    std::array<std::int32_t, 4> address;
    std::int32_t prefix;
    const char *classText, *addressGroups;
    const char *subnetBits, *hostBits, *maxSubnets, *maxHosts;
    const char *mask, *maskGroups, *network, *networkGroups, *broadcast, *broadcastGroups;
    const char *first, *last;
};

// The four binary groups of one quantity as a row writes them: "11000000 10101000 ...".
std::string groupsOf(const DisplayField &g1, const DisplayField &g2, const DisplayField &g3,
                     const DisplayField &g4)
{
    // The fields hold eight digits each and no separator; the blanks are added here to match the
    // way the rows are written.
    return g1.text() + ' ' + g2.text() + ' ' + g3.text() + ' ' + g4.text();
}

// Shared by both ways of reaching a state, so the first fill and the later events are held to the
// same texts. The checks are not fatal, and one run shows all wrong fields of a row.
void expectWorkedResult(const SubnetCalculator &calc, const Worked &w)
{
    EXPECT_EQ(calc.Label4.text(), w.classText);
    EXPECT_EQ(groupsOf(calc.ip1, calc.ip2, calc.ip3, calc.ip4), w.addressGroups);
    // The label is built from the prefix, which is why the rows have no member for it.
    EXPECT_EQ(calc.Label11.text(), "子网掩码位数: " + std::to_string(w.prefix));
    EXPECT_EQ(calc.ziwangwei.text(), w.subnetBits);
    EXPECT_EQ(calc.zhujiwei.text(), w.hostBits);
    EXPECT_EQ(calc.zuidaziwangshu.text(), w.maxSubnets);
    EXPECT_EQ(calc.zuidazhujishu.text(), w.maxHosts);
    EXPECT_EQ(calc.Label17.text(), w.mask);
    EXPECT_EQ(groupsOf(calc.yanma1, calc.yanma2, calc.yanma3, calc.yanma4), w.maskGroups);
    EXPECT_EQ(calc.Label5.text(), w.network);
    EXPECT_EQ(groupsOf(calc.ziwang1, calc.ziwang2, calc.ziwang3, calc.ziwang4), w.networkGroups);
    EXPECT_EQ(calc.Label6.text(), w.broadcast);
    EXPECT_EQ(groupsOf(calc.guangbo1, calc.guangbo2, calc.guangbo3, calc.guangbo4),
              w.broadcastGroups);
    EXPECT_EQ(calc.fangwei1.text(), w.first);
    EXPECT_EQ(calc.fangwei2.text(), w.last);
}

// Each row of the table runs once through every TEST_P of this fixture, so a new row is tested
// both by the fill and by the events.
class WorkedResultsTest : public testing::TestWithParam<Worked>
{
};

// The window's first show with this address and prefix.
TEST_P(WorkedResultsTest, AtFirstShow)
{
    SubnetCalculator calc;
    // The fill alone must produce the whole result, with no event after it.
    calc.InitialFill(GetParam().address, GetParam().prefix);
    expectWorkedResult(calc, GetParam());
}

// The same state reached as a user reaches it: the prefix control, then each octet input.
TEST_P(WorkedResultsTest, AfterTheEvents)
{
    const Worked &w = GetParam();
    SubnetCalculator calc;
    // The fill comes first because octet changes do not refresh before it. Its values are the
    // start state, so what the row expects has to come from the events that follow.
    calc.InitialFill({0, 0, 0, 0}, 24);
    calc.refresh(w.prefix);
    for (int octet = 1; octet <= 4; ++octet)
        calc.octetChange(octet, w.address[static_cast<std::size_t>(octet - 1)], w.prefix);
    expectWorkedResult(calc, w);
}

// The class decides the network bits behind the counts: 8 for A, 16 for B and loopback, 24 for C
// and D/E. For class C at /26 that gives 26 - 24 = 2 subnet bits, 32 - 26 = 6 host bits, 2^2 - 2 =
// 2 subnets and 2^6 - 2 = 62 hosts. A prefix shorter than the network bits, such as /20 in class
// C, puts X in all four counts, while mask, network, broadcast and range are still worked out.
constexpr const char *A = "地址类：A类", *B = "地址类：B类", *C = "地址类：C类",
                     *Loopback = "地址类：本地回测地址", *DE = "地址类：DE两类地址我们用不上",
                     *X = "无效";

// Each row: address, prefix, class, address groups; subnet bits, host bits, maximum subnets
// and hosts; mask, network and broadcast, each dotted and in groups; the range.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, WorkedResultsTest,
    testing::Values(
        Worked{"start_state", {0, 0, 0, 0}, 24, A, "00000000 00000000 00000000 00000000",
               "16", "8", "65534", "254",
               "255.255.255.0", "11111111 11111111 11111111 00000000",
               "0.0.0.0",       "00000000 00000000 00000000 00000000",
               "0.0.0.255",     "00000000 00000000 00000000 11111111",
               "0.0.0.1", "0.0.0.254"},
        Worked{"class_C_slash26", {192, 168, 1, 130}, 26, C, "11000000 10101000 00000001 10000010",
               "2", "6", "2", "62",
               "255.255.255.192", "11111111 11111111 11111111 11000000",
               "192.168.1.128",   "11000000 10101000 00000001 10000000",
               "192.168.1.191",   "11000000 10101000 00000001 10111111",
               "192.168.1.129", "192.168.1.190"},
        Worked{"prefix_shorter_than_class", {192, 168, 1, 130}, 20, C,
               "11000000 10101000 00000001 10000010",
               X, X, X, X,
               "255.255.240.0",  "11111111 11111111 11110000 00000000",
               "192.168.0.0",    "11000000 10101000 00000000 00000000",
               "192.168.15.255", "11000000 10101000 00001111 11111111",
               "192.168.0.1", "192.168.15.254"},
        Worked{"zero_subnet_bits_one_network", {10, 20, 30, 40}, 8, A,
               "00001010 00010100 00011110 00101000",
               "0", "24", "1", "16777214",
               "255.0.0.0",      "11111111 00000000 00000000 00000000",
               "10.0.0.0",       "00001010 00000000 00000000 00000000",
               "10.255.255.255", "00001010 11111111 11111111 11111111",
               "10.0.0.1", "10.255.255.254"},
        Worked{"slash32_is_the_address", {10, 20, 30, 40}, 32, A,
               "00001010 00010100 00011110 00101000",
               "24", "0", "16777214", "1",
               "255.255.255.255", "11111111 11111111 11111111 11111111",
               "10.20.30.40",     "00001010 00010100 00011110 00101000",
               "10.20.30.40",     "00001010 00010100 00011110 00101000",
               "10.20.30.40", "10.20.30.40"},
        Worked{"slash32_at_255", {172, 16, 5, 255}, 32, B, "10101100 00010000 00000101 11111111",
               "16", "0", "65534", "1",
               "255.255.255.255", "11111111 11111111 11111111 11111111",
               "172.16.5.255",    "10101100 00010000 00000101 11111111",
               "172.16.5.255",    "10101100 00010000 00000101 11111111",
               "172.16.5.255", "172.16.5.255"},
        Worked{"slash31_point_to_point", {172, 16, 5, 4}, 31, B,
               "10101100 00010000 00000101 00000100",
               "15", "1", "32766", "2",
               "255.255.255.254", "11111111 11111111 11111111 11111110",
               "172.16.5.4",      "10101100 00010000 00000101 00000100",
               "172.16.5.5",      "10101100 00010000 00000101 00000101",
               "172.16.5.4", "172.16.5.5"},
        Worked{"loopback_has_16_network_bits", {127, 0, 0, 1}, 24, Loopback,
               "01111111 00000000 00000000 00000001",
               "8", "8", "254", "254",
               "255.255.255.0", "11111111 11111111 11111111 00000000",
               "127.0.0.0",     "01111111 00000000 00000000 00000000",
               "127.0.0.255",   "01111111 00000000 00000000 11111111",
               "127.0.0.1", "127.0.0.254"},
        Worked{"class_DE_counts_as_C", {230, 1, 2, 3}, 28, DE, "11100110 00000001 00000010 00000011",
               "4", "4", "14", "14",
               "255.255.255.240", "11111111 11111111 11111111 11110000",
               "230.1.2.0",       "11100110 00000001 00000010 00000000",
               "230.1.2.15",      "11100110 00000001 00000010 00001111",
               "230.1.2.1", "230.1.2.14"},
        // 999 can be typed: it is class D/E, and its group is its low byte, 231.
        Worked{"typed_999_is_DE_with_its_low_byte", {999, 0, 0, 0}, 24, DE,
               "11100111 00000000 00000000 00000000",
               "0", "8", "1", "254",
               "255.255.255.0", "11111111 11111111 11111111 00000000",
               "231.0.0.0",     "11100111 00000000 00000000 00000000",
               "231.0.0.255",   "11100111 00000000 00000000 11111111",
               "231.0.0.1", "231.0.0.254"},
        Worked{"slash1_class_A", {10, 1, 2, 3}, 1, A, "00001010 00000001 00000010 00000011",
               X, X, X, X,
               "128.0.0.0",       "10000000 00000000 00000000 00000000",
               "0.0.0.0",         "00000000 00000000 00000000 00000000",
               "127.255.255.255", "01111111 11111111 11111111 11111111",
               "0.0.0.1", "127.255.255.254"},
        Worked{"one_subnet_bit_keeps_classic_rule", {172, 16, 0, 0}, 17, B,
               "10101100 00010000 00000000 00000000",
               "1", "15", "0", "32766",
               "255.255.128.0",  "11111111 11111111 10000000 00000000",
               "172.16.0.0",     "10101100 00010000 00000000 00000000",
               "172.16.127.255", "10101100 00010000 01111111 11111111",
               "172.16.0.1", "172.16.127.254"}),
    RowName());
// clang-format on

// Each octet in turn through all its values, for every prefix, the others held fixed, as a
// user would move one input and then the prefix control.
TEST(CrossCheckTest, EveryOctetValueForEveryPrefix)
{
    // Four octets of 256 values under 32 prefixes make 32768 states, each compared in full.
    const std::uint32_t base = 0xAC1005F4; // 172.16.5.244
    for (int prefix = 1; prefix <= 32; ++prefix) {
        for (int octet = 1; octet <= 4; ++octet) {
            // A new calculator for each octet puts the other three back to their base values; a
            // shared one would keep the 255 left by the previous sweep.
            SubnetCalculator calc;
            calc.InitialFill(octetsOf(base), prefix);
            // Octet 1 is the most significant and moves by 24 bits, octet 4 by none.
            const int shift = 8 * (4 - octet);
            for (std::uint32_t value = 0; value <= 255; ++value) {
                // Clears the octet's old value, then puts the new one in its place: octet 3 with
                // value 9 has shift 8 and turns 0xAC1005F4 into 0xAC1009F4, 172.16.9.244.
                const std::uint32_t address = (base & ~(0xFFU << shift)) | (value << shift);
                calc.octetChange(octet, static_cast<std::int32_t>(value), prefix);
                // Fatal, so a broken rule stops the sweep at its first address instead of flooding
                // the log.
                ASSERT_EQ(expectMatchesReference(calc, address, prefix), 0);
            }
        }
    }
}

// Random addresses and prefixes on one long-lived calculator, so that nothing may carry over
// from one refresh to the next.
TEST(CrossCheckTest, SeededRandomEvents)
{
    // The seed is fixed and the numbers are reduced with the remainder operator, not a standard
    // distribution, whose results differ between libraries. A failing round can therefore be
    // repeated anywhere.
    const std::uint32_t seed = 20261216;
    std::mt19937 random(seed);
    SubnetCalculator calc;
    std::uint32_t address = 0;
    int prefix = 24;
    calc.InitialFill(octetsOf(address), prefix);
    for (int round = 0; round < 100000; ++round) {
        // About one round in four moves the prefix, and the others move the address, so each kind
        // of event meets state left by the other.
        if (random() % 4 == 0) {
            // The remainder is 0 to 31; adding 1 gives the accepted prefixes 1 to 32.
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
            // Updated only after the loop, which still compares against the old address.
            address = next;
        }
        // Compared once a round, after all octets have moved, because the states in between belong
        // to neither address.
        ASSERT_EQ(expectMatchesReference(calc, address, prefix), 0)
            << "seed " << seed << " round " << round;
    }
}

} // namespace
