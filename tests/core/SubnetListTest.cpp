// SPDX-License-Identifier: MIT
// The subnet list against a computation of its own (masks and shifts on one integer, and the
// integer reference model for each subnet), for every prefix and one address of each class.

#include "core/list/SubnetCells.h"
#include "core/list/SubnetTable.h"
#include "core/table/TableWriter.h"
#include "reference/SubnetReference.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using namespace subnet_columns;

// The name appears only in failure messages; the network bits are worked out from the address in
// the test.
struct ClassCase {
    const char *name;
    std::uint32_t address;
};

// One address of each class the window knows.
const ClassCase Classes[] = {
    {"A", 0x0A141E28},        // 10.20.30.40
    {"loopback", 0x7F000001}, // 127.0.0.1
    {"B", 0xAC100504},        // 172.16.5.4
    {"C", 0xC0A80182},        // 192.168.1.130
    {"DE", 0xE6010203},       // 230.1.2.3
};

// Mask of the leading bits, for 0 to 32: 20 gives 0xFFFFF000. Zero is a case of its own because
// shifting a 32-bit value by 32 is undefined.
std::uint32_t Mask(int bits)
{
    return bits == 0 ? 0 : ~0U << (32 - bits);
}

// What row `index` must show, from the reference model of the subnet's own network address.
void ExpectRow(const SubnetList &list, std::uint32_t index, const std::string &where)
{
    // Parent and prefix are taken from the list, but every expected text is worked out here
    // without asking the list for it.
    const int prefix = list.prefix();
    const std::uint32_t parent = list.address() & Mask(list.networkBits());
    const std::uint32_t network =
        parent + static_cast<std::uint32_t>(std::uint64_t{index} << (32 - prefix));
    // The reference is given the subnet's own network address, not the address the list was made
    // for, which lies in just one of the rows.
    const reference::Expected e = reference::compute(network, prefix);
    const SubnetRow row = list.row(index);
    const std::string at = where + " row " + std::to_string(index);
    EXPECT_EQ(subnetCellText(row, prefix, Index), std::to_string(index)) << at;
    EXPECT_EQ(subnetCellText(row, prefix, Subnet), e.networkDotted + "/" + std::to_string(prefix))
        << at;
    EXPECT_EQ(subnetCellText(row, prefix, First), e.first) << at;
    EXPECT_EQ(subnetCellText(row, prefix, Last), e.last) << at;
    EXPECT_EQ(subnetCellText(row, prefix, Broadcast), e.broadcastDotted) << at;
    EXPECT_EQ(subnetCellText(row, prefix, Hosts), e.maxHosts) << at;
    // The classic count leaves out subnet zero (the one that starts where the parent starts)
    // and the all-ones subnet (the one that ends where the parent ends), unless it is the
    // whole parent.
    const std::uint32_t parentEnd = parent | ~Mask(list.networkBits());
    // With no subnet bits the only row is both the first and the last, and it is counted all the
    // same.
    const bool whole = prefix == list.networkBits();
    const std::uint32_t subnetEnd = network | ~Mask(prefix);
    // For class C at /26, rows 0 and 3 meet one of the two conditions, so rows 1 and 2 are the
    // ones counted.
    const bool zeroOrAllOnes = network == parent || subnetEnd == parentEnd;
    EXPECT_EQ(row.classicCounted, whole || !zeroOrAllOnes) << at;
}

// Lists can reach 2^24 rows here, so the row count is checked exactly and the rows by sample: both
// ends, the middle and twenty drawn at random.
TEST(SubnetListTest, EveryPrefixOfEveryClassAgainstTheReference)
{
    std::mt19937 random(20261216);
    for (const ClassCase &c : Classes) {
        const int networkBits = reference::networkBitsOf(c.address >> 24);
        for (int prefix = 1; prefix <= 32; ++prefix) {
            const SubnetList list(c.address, prefix, networkBits);
            const std::string where = std::string(c.name) + " /" + std::to_string(prefix);
            const int s = prefix - networkBits;
            EXPECT_EQ(list.subnetBits(), s) << where;
            // Leave before anything below runs: a shift by a negative count is undefined, and the
            // last index of an empty list would wrap around to the largest 32-bit value.
            if (s < 0) {
                EXPECT_EQ(list.rowCount(), 0U) << where;
                continue;
            }
            // Fatal, because the sampled rows are chosen from this count.
            ASSERT_EQ(list.rowCount(), std::uint64_t{1} << s) << where;
            EXPECT_EQ(list.parentNetwork(), c.address & Mask(networkBits)) << where;
            EXPECT_EQ(list.addressesPerSubnet(), std::uint64_t{1} << (32 - prefix)) << where;

            const std::uint32_t last = list.rowCount() - 1;
            // The set removes repeats, so a list of one row is checked once although all four
            // indices are 0. The minimum keeps the second index inside such a list.
            std::set<std::uint32_t> rows{0, std::min(1U, last), last / 2, last};
            std::uniform_int_distribution<std::uint32_t> any(0, last);
            for (int i = 0; i < 20; ++i)
                rows.insert(any(random));
            for (const std::uint32_t index : rows)
                ExpectRow(list, index, where);

            // The row that holds the address: its subnet is the address's network.
            const std::uint32_t holding =
                ((c.address & Mask(prefix)) - list.parentNetwork()) >> (32 - prefix);
            EXPECT_EQ(list.addressRow(), holding) << where;
            // The row found this way must also show the network that the reference gives for the
            // address itself.
            EXPECT_EQ(subnetCellText(list.row(holding), prefix, Subnet),
                      reference::compute(c.address, prefix).networkDotted + "/" +
                          std::to_string(prefix))
                << where;
        }
    }
}

// Any shorter prefix of the address as the parent: the rows split that block, and the classful
// constructor is the same list when the parent is the class's network part.
TEST(SubnetListTest, AnyParentBlock)
{
    const std::uint32_t address = 0x0A141E28; // 10.20.30.40
    // The type of the third argument picks the constructor: a ParentPrefix is the length of the
    // block to split, while a plain integer is the class's network bits.
    const SubnetList b(address, 24, ParentPrefix{16});
    ASSERT_EQ(b.rowCount(), 256U);
    EXPECT_EQ(b.parentNetwork(), 0x0A140000U);
    EXPECT_EQ(subnetCellText(b.row(0), 24, Subnet), "10.20.0.0/24");
    EXPECT_EQ(subnetCellText(b.row(255), 24, Subnet), "10.20.255.0/24");
    // In a /16 split into /24 blocks the row is the third octet of 10.20.30.40.
    EXPECT_EQ(b.addressRow(), 30U);

    std::mt19937 random(7);
    for (int prefix = 1; prefix <= 32; ++prefix) {
        // Starts at 1, so parents shorter than the class's own 8 bits are covered too, and ends at
        // the prefix itself, where the list is a single row.
        for (int parent = 1; parent <= prefix; ++parent) {
            const SubnetList list(address, prefix, ParentPrefix{parent});
            const std::string where =
                "/" + std::to_string(prefix) + " in /" + std::to_string(parent);
            ASSERT_EQ(list.rowCount(), std::uint64_t{1} << (prefix - parent)) << where;
            EXPECT_EQ(list.parentPrefix(), parent) << where;
            const std::uint32_t last = list.rowCount() - 1;
            std::uniform_int_distribution<std::uint32_t> any(0, last);
            for (const std::uint32_t index : {0U, last, any(random)}) {
                const SubnetRow row = list.row(index);
                // One less than the number of addresses, 63 at /26, so it is also the distance
                // from network to broadcast.
                const std::uint32_t size = ~Mask(prefix);
                EXPECT_EQ(row.network, (address & Mask(parent)) + index * (size + 1)) << where;
                EXPECT_EQ(row.broadcast, row.network + size) << where;
                // The comparison adds 1 up to /30, where the network address is not for hosts, and
                // 0 at /31 and /32, where it is. The last address is treated the same way from the
                // other end.
                EXPECT_EQ(row.first, row.network + (prefix <= 30)) << where;
                EXPECT_EQ(row.last, row.broadcast - (prefix <= 30)) << where;
                // Up to /30 the network and broadcast addresses are left out: 63 - 1 = 62 at /26.
                // For /31 and /32 this formula would give 0 and wrap around, so they are given as
                // 2 and 1.
                EXPECT_EQ(row.hosts, prefix == 32 ? 1 : prefix == 31 ? 2 : size - 1) << where;
            }
            EXPECT_EQ(list.row(list.addressRow()).network, address & Mask(prefix)) << where;
        }
    }
    // 8 is class A's network part, so both constructors describe the same block, and the lists
    // must compare equal.
    EXPECT_EQ(SubnetList(address, 24, ParentPrefix{8}), SubnetList(address, 24, 8));
    // The longest list a parent prefix can give, 2^31 rows, still fits an unsigned 32-bit count.
    // Only the count is read; no row is walked.
    EXPECT_EQ(SubnetList(0x80000000, 32, ParentPrefix{1}).rowCount(), 1U << 31);
    // A parent must be at least 1 and no longer than the prefix, so 0 and 25 are both refused for
    // a /24.
    EXPECT_THROW(SubnetList(address, 24, ParentPrefix{0}), std::invalid_argument);
    EXPECT_THROW(SubnetList(address, 24, ParentPrefix{25}), std::invalid_argument);
}

// The limit holds for lists made from a class: 32 - 8 = 24 subnet bits. Each row is then a single
// address, which is its own first and last.
TEST(SubnetListTest, TheLargestListIsClassAAtSlash32)
{
    const SubnetList list(0x0A141E28, 32, 8);
    EXPECT_EQ(list.rowCount(), 1U << 24);
    const SubnetRow last = list.row((1U << 24) - 1);
    EXPECT_EQ(subnetCellText(last, 32, Subnet), "10.255.255.255/32");
    EXPECT_EQ(subnetCellText(last, 32, First), "10.255.255.255");
    EXPECT_EQ(subnetCellText(last, 32, Last), "10.255.255.255");
    EXPECT_EQ(subnetCellText(last, 32, Hosts), "1");
    // With one address to a row, the row number is the low 24 bits of the address.
    EXPECT_EQ(list.addressRow(), 0x141E28U);
    // The row count itself is the first index refused.
    EXPECT_THROW(list.row(1U << 24), std::out_of_range);
}

TEST(SubnetListTest, ClassicRuleLeavesOutTheFirstAndLastSubnet)
{
    for (int s = 0; s <= 12; ++s) {
        // Class C has only 8 bits left after its network part, so from s = 9 on this list stays at
        // /32 while the class B list goes on to /28.
        const SubnetList list(0xC0A80182, 24 + std::min(s, 8), 24);
        const SubnetList b(0xAC100504, 16 + s, 16);
        for (const SubnetList *l : {&list, &b}) {
            std::uint64_t counted = 0;
            // Walks every row and adds its flag as 0 or 1; the longest list here has 4096 rows.
            for (std::uint32_t i = 0; i < l->rowCount(); ++i)
                counted += l->row(i).classicCounted;
            // Taken from the list and not from s, which is too large for the class C list once it
            // stays at /32. One subnet bit gives 2 - 2 = 0 counted rows.
            const int bits = l->subnetBits();
            // What "最大子网数" shows: 2^s - 2, and 1 with no subnet bits.
            EXPECT_EQ(counted, bits == 0 ? 1 : (std::uint64_t{1} << bits) - 2) << "s = " << bits;
        }
    }
}

// The single row is subnet zero and all-ones at once, yet it counts, and the address is in row 0
// whatever its host part.
TEST(SubnetListTest, NoSubnetBitsIsTheClassfulNetworkItself)
{
    const SubnetList list(0xC0A80182, 24, 24);
    ASSERT_EQ(list.rowCount(), 1U);
    const SubnetRow row = list.row(0);
    EXPECT_TRUE(row.classicCounted) << "the one row is not greyed";
    EXPECT_EQ(subnetCellText(row, 24, Subnet), "192.168.1.0/24");
    EXPECT_EQ(subnetCellText(row, 24, First), "192.168.1.1");
    EXPECT_EQ(subnetCellText(row, 24, Last), "192.168.1.254");
    EXPECT_EQ(subnetCellText(row, 24, Hosts), "254");
    EXPECT_EQ(list.addressRow(), 0U);
}

TEST(SubnetListTest, PrefixShorterThanTheNetworkPartHasNoRows)
{
    const SubnetList list(0xC0A80182, 20, 24);
    // 20 - 24: the negative count is kept as it is, while the row count becomes 0.
    EXPECT_EQ(list.subnetBits(), -4);
    EXPECT_EQ(list.rowCount(), 0U);
    // Row 0 is returned although the list has no such row, so check the row count before using
    // this result; the next line shows row(0) throwing.
    EXPECT_EQ(list.addressRow(), 0U);
    EXPECT_THROW(list.row(0), std::out_of_range);
    EXPECT_EQ(SubnetList(0x0A000000, 1, 8).rowCount(), 0U);
}

TEST(SubnetListTest, NoClassYetHasNoRows)
{
    // Network bits of 0 stand for no class and give an empty list, not a split of the whole
    // address space. A prefix outside 1 to 32 is refused instead, as the two throws below show.
    EXPECT_EQ(SubnetList(0, 32, 0).rowCount(), 0U);
    EXPECT_EQ(SubnetList().rowCount(), 0U);
    EXPECT_THROW(SubnetList(0, 0, 8), std::invalid_argument);
    EXPECT_THROW(SubnetList(0, 33, 8), std::invalid_argument);
}

// At /31 both addresses of the pair are usable, .4 and .5 here; at /32 the one address is first
// and last together, even when it ends in 255.
TEST(SubnetListTest, Slash31AndSlash32UseEveryAddress)
{
    const SubnetList p31(0xAC100504, 31, 16);
    const SubnetRow r31 = p31.row(p31.addressRow());
    EXPECT_EQ(subnetCellText(r31, 31, First), "172.16.5.4");
    EXPECT_EQ(subnetCellText(r31, 31, Last), "172.16.5.5");
    EXPECT_EQ(subnetCellText(r31, 31, Hosts), "2");
    const SubnetList p32(0xAC1005FF, 32, 16);
    const SubnetRow r32 = p32.row(p32.addressRow());
    EXPECT_EQ(subnetCellText(r32, 32, First), "172.16.5.255");
    EXPECT_EQ(subnetCellText(r32, 32, Last), "172.16.5.255");
    EXPECT_EQ(subnetCellText(r32, 32, Hosts), "1");
}

// What the export, `split` and the clipboard write of the list: its header, its rows and the
// rows the classic count leaves out, from a copy of the list.
TEST(SubnetListTest, TableOfTheList)
{
    auto list = std::make_unique<SubnetList>(0xC0A80182, 26, 24);
    SubnetTable rows(*list);
    // The list is destroyed before any row is read, so the table must hold its own copy; a
    // reference to the list would now point at freed memory.
    list.reset();

    // The range names its first and last row, both included, so {1, 1} writes one row, and the
    // header comes before it although row 0 is left out. CSV lines end in CR LF, the tab-separated
    // ones below in LF alone.
    EXPECT_EQ(table::tableText(rows, table::Style::Csv, {{1, 1}}),
              "序号,子网,第一个可用地址,最后一个可用地址,广播地址,可用主机数\r\n"
              "1,192.168.1.64/26,192.168.1.65,192.168.1.126,192.168.1.127,62\r\n");
    EXPECT_EQ(table::tableText(rows, table::Style::Tsv, {{3, 3}}),
              "序号\t子网\t第一个可用地址\t最后一个可用地址\t广播地址\t可用主机数\n"
              "3\t192.168.1.192/26\t192.168.1.193\t192.168.1.254\t192.168.1.255\t62\n");
    // The index of the last row, not the number of rows, which is 4.
    EXPECT_EQ(rows.lastRow(), 3U);
    // Only the part of the note that names the reason is checked, so its other wording may change.
    // Rows that the classic count includes have an empty note.
    EXPECT_NE(rows.rowNote(0).find("全 0 子网"), std::string::npos);
    EXPECT_EQ(rows.rowNote(1), "");
    EXPECT_NE(rows.rowNote(3).find("全 1 子网"), std::string::npos);
    // A prefix shorter than the network part gives a table that reports itself empty.
    EXPECT_TRUE(SubnetTable(SubnetList(0xC0A80182, 20, 24)).isEmpty());
}

} // namespace
