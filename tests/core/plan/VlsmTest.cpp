// SPDX-License-Identifier: MIT
// Sizing and allocation of a plan: the worked examples, the sizing edges of each option, rows
// that do not fit, fixed rows, the free blocks and the summary, and random plans against a
// placement by brute force.

#include "core/plan/Vlsm.h"
#include "core/RowName.h"
#include "core/plan/PlanTable.h"
#include "core/plan/Sizing.h"
#include "core/table/TableWriter.h"

#include "PlanText.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Each row's 子网 cell, then "空闲 <block>" for each free block.
std::vector<std::string> subnets(const Plan &plan, const PlanResult &result)
{
    std::vector<std::string> cells;
    // Built in the default form, where the subnet cell of a wrong row holds the reason itself; the
    // expected texts of the cases rely on that.
    const PlanResultTable table(plan, result);
    // Bounded by the result's rows and not by the table's lines, because the table goes on with a
    // line for each free block, and those are added below in their own form.
    for (std::size_t i = 0; i < result.rows.size(); ++i)
        cells.push_back(table.cellText(i, plan_columns::Subnet));
    for (const IpPrefix &block : result.free)
        cells.push_back("空闲 " + formatBlock(block));
    return cells;
}

struct AllocationCase {
    std::string name;
    std::string parent;
    std::vector<std::string> values;
    PlanOptions options;
    // One text for each value, in the order of the values and not of the addresses, followed by
    // the free blocks in ascending order.
    std::vector<std::string> expected;
};

class Allocation : public testing::TestWithParam<AllocationCase>
{
};

TEST_P(Allocation, PlacesEachRowAndLeavesTheFreeBlocks)
{
    const AllocationCase &c = GetParam();
    const Plan plan = planOf(c.parent, c.values, c.options);
    // Compares the whole list, so a free block that is missing, extra or split in two fails as
    // well as a misplaced row.
    EXPECT_EQ(subnets(plan, allocatePlan(plan)), c.expected);
}

// In the first case 50 hosts take a /26 at .0, 30 a /27 at .64, 10 a /28 at .96 and 2 a /30 at
// .112, which leaves .116/30, .120/29 and .128/25. Fixed rows are set down before requests: with
// .0/28 taken, 50 hosts move to .64/26 and 30 fit in .32/27. A fixed row that is refused reserves
// nothing, so in the errors case only .0/25 is taken and 12 hosts start at .128. A request of 200
// fills the /24, and the smaller ones after it find no room.
INSTANTIATE_TEST_SUITE_P(
    Plans, Allocation,
    testing::Values(
        AllocationCase{"departments_50_30_10_2",
                       "192.168.1.0/24",
                       {"50", "30", "10", "2"},
                       {},
                       {"192.168.1.0/26", "192.168.1.64/27", "192.168.1.96/28", "192.168.1.112/30",
                        "空闲 192.168.1.116/30", "空闲 192.168.1.120/29", "空闲 192.168.1.128/25"}},
        AllocationCase{"largest_first_whatever_the_order",
                       "192.168.1.0/24",
                       {"2", "10", "30", "50"},
                       {},
                       {"192.168.1.112/30", "192.168.1.96/28", "192.168.1.64/27", "192.168.1.0/26",
                        "空闲 192.168.1.116/30", "空闲 192.168.1.120/29", "空闲 192.168.1.128/25"}},
        AllocationCase{"equal_sizes_keep_the_rows_order",
                       "202.119.110.0/24",
                       {"53", "26", "12", "12"},
                       {},
                       {"202.119.110.0/26", "202.119.110.64/27", "202.119.110.96/28",
                        "202.119.110.112/28", "空闲 202.119.110.128/25"}},
        AllocationCase{"around_a_fixed_row",
                       "192.168.1.0/24",
                       {"50", "192.168.1.0/28", "30"},
                       {},
                       {"192.168.1.64/26", "192.168.1.0/28", "192.168.1.32/27",
                        "空闲 192.168.1.16/28", "空闲 192.168.1.128/25"}},
        AllocationCase{"does_not_fit_and_the_rest_is_placed",
                       "192.168.1.0/24",
                       {"200", "100", "20"},
                       {},
                       {"192.168.1.0/24", "放不下", "放不下"}},
        AllocationCase{"fixed_row_errors_stay_on_their_rows",
                       "192.168.1.0/24",
                       {"192.168.1.70/26", "192.168.2.0/28", "192.168.1.0/25", "192.168.1.64/28",
                        "abc", "0", "12"},
                       {},
                       {"192.168.1.70/26 不是子网地址，应为 192.168.1.64/26",
                        "192.168.2.0/28 不在父网络 192.168.1.0/24 内", "192.168.1.0/25",
                        "与第 3 行 192.168.1.0/25 重叠", "主机数“abc”不是整数",
                        "主机数为 0，至少为 1", "192.168.1.128/28", "空闲 192.168.1.144/28",
                        "空闲 192.168.1.160/27", "空闲 192.168.1.192/26"}},
        AllocationCase{"p2p31_links",
                       "10.0.0.0/29",
                       {"1", "2", "2", "2"},
                       {false, true, 0},
                       {"10.0.0.0/31", "10.0.0.2/31", "10.0.0.4/31", "10.0.0.6/31"}},
        AllocationCase{"parent_of_one_address_holds_nothing",
                       "10.1.2.3/32",
                       {"1"},
                       {false, true, 0},
                       {"放不下", "空闲 10.1.2.3/32"}},
        AllocationCase{"whole_half_of_the_address_space",
                       "128.0.0.0/1",
                       {"2147483646", "1"},
                       {},
                       {"128.0.0.0/1", "放不下"}}),
    RowName());

// One sizing step: hosts is what the row asks for, needed is the count after growth and gateway,
// and prefix is the length of the block chosen for it.
struct SizingCase {
    std::string name;
    std::uint64_t hosts;
    PlanOptions options;
    std::uint64_t needed;
    int prefix;
};

class Sizing : public testing::TestWithParam<SizingCase>
{
};

TEST_P(Sizing, SmallestBlockWithEnoughUsableAddresses)
{
    const SizingCase &c = GetParam();
    EXPECT_EQ(neededAddresses(c.hosts, c.options), c.needed);
    // Takes the expected count and not the computed one, so an error in the first function does
    // not hide or cause a failure in the second.
    EXPECT_EQ(blockPrefixFor(c.needed, c.options), c.prefix);
    // Checks the two functions against each other: the chosen block must really hold the count.
    // That it is the smallest such block follows from the prefix in the table.
    EXPECT_GE(usableForHosts(c.prefix, c.options), c.needed);
}

// The members stand in the order gateway address, /31 links, growth in percent. With none of them
// set, a block loses two addresses, so a /30 is the smallest in use.
constexpr PlanOptions Plain{};
constexpr PlanOptions Gateway{true, false, 0};
constexpr PlanOptions Link31{false, true, 0};
constexpr PlanOptions Both{true, true, 0};
constexpr PlanOptions Grow20{false, false, 20};
constexpr PlanOptions Grow20Gateway{true, false, 20};

// The cases sit in pairs on both sides of an edge. A /26 has 64 addresses and 62 usable ones, so
// 62 fits and 63 needs a /25. Growth rounds up: 51 hosts with 20 percent make 61.2, thus 62 and
// still a /26, while 52 make 62.4, thus 63 and a /25. With /31 links two addresses fit a /31, but
// three go straight to a /29, because a /30 holds only two as well.
INSTANTIATE_TEST_SUITE_P(
    Edges, Sizing,
    testing::Values(
        SizingCase{"one", 1, Plain, 1, 30}, SizingCase{"two", 2, Plain, 2, 30},
        SizingCase{"three", 3, Plain, 3, 29}, SizingCase{"fills_a_slash26", 62, Plain, 62, 26},
        SizingCase{"one_more_than_a_slash26", 63, Plain, 63, 25},
        SizingCase{"fills_a_slash24", 254, Plain, 254, 24},
        SizingCase{"one_more_than_a_slash24", 255, Plain, 255, 23},
        SizingCase{"gateway_one", 1, Gateway, 2, 30}, SizingCase{"gateway_two", 2, Gateway, 3, 29},
        SizingCase{"gateway_fills_a_slash26", 61, Gateway, 62, 26},
        SizingCase{"gateway_tips_a_slash26", 62, Gateway, 63, 25},
        SizingCase{"link_one", 1, Link31, 1, 31}, SizingCase{"link_two", 2, Link31, 2, 31},
        SizingCase{"link_three", 3, Link31, 3, 29},
        SizingCase{"link_and_gateway_one", 1, Both, 2, 31},
        SizingCase{"link_and_gateway_two", 2, Both, 3, 29},
        SizingCase{"growth_rounds_up", 51, Grow20, 62, 26},
        SizingCase{"growth_tips_over", 52, Grow20, 63, 25},
        SizingCase{"growth_then_gateway", 51, Grow20Gateway, 63, 25},
        SizingCase{"growth_of_one_host", 1, Grow20, 2, 30},
        SizingCase{"largest_request", MaxHosts, Plain, MaxHosts, 0}),
    RowName());

TEST(SizingTest, NoIPv4BlockHoldsMore)
{
    // MaxHosts is what a /0 holds, as the case "largest_request" shows, so one more has no block
    // and the result is empty instead of a prefix below 0.
    EXPECT_EQ(blockPrefixFor(MaxHosts + 1, Plain), std::nullopt);
    const PlanOptions most{true, false, MaxGrowthPercent};
    // Growth of 1000 percent makes 11 times the hosts, and the gateway is added once after that;
    // added before, it would grow too and give 11 more instead of 1. The product is far beyond 32
    // bits, so the count has to be 64 bits wide.
    EXPECT_EQ(neededAddresses(MaxHosts, most), MaxHosts * 11 + 1);
    EXPECT_EQ(blockPrefixFor(neededAddresses(MaxHosts, most), most), std::nullopt);
}

TEST(SummaryTest, RequestsThatDoNotFitNameTheBlockThatWouldHoldThem)
{
    // 200 hosts need a /24 of 256 addresses and 100 need a /25 of 128, together 384. A /23 with
    // 512 addresses is the smallest block that holds both, although the parent has only 256.
    const Plan plan = planOf("192.168.1.0/24", {"200", "100"});
    const PlanResult result = allocatePlan(plan);
    EXPECT_EQ(result.summary.requested, AddressCount(384));
    EXPECT_EQ(result.summary.total, AddressCount(256));
    EXPECT_EQ(result.summary.holdingPrefix, 23);
    EXPECT_EQ(result.summary.doesNotFit, 1U);
    // The reason names the usable addresses the row needs and the size of block that was looked
    // for, not the count of addresses left.
    EXPECT_EQ(result.rows[1].reason, "需要 100 个可用地址，父网络中已没有空闲的 /25");
    EXPECT_TRUE(result.hasProblems());
    EXPECT_EQ(planSummaryText(result),
              "已用 256 / 256 个地址（100.0%），已分配 1 行，放不下 1 行；所有请求需要 384 "
              "个地址，父网络有 256 个，/23 才放得下");

    // The blocks take 64 + 32 + 16 + 4 = 116 addresses; the share of used addresses counts whole
    // blocks and not hosts, so it is 116 / 256 or 45.3%.
    const Plan fits = planOf("192.168.1.0/24", {"50", "30", "10", "2"});
    const PlanResult placed = allocatePlan(fits);
    EXPECT_FALSE(placed.hasProblems());
    EXPECT_EQ(planSummaryText(placed), "已用 116 / 256 个地址（45.3%），已分配 4 行，放不下 0 行");
}

TEST(SummaryTest, ParentThatIsNotANetworkPlacesNothing)
{
    // Four ways to be no network: host bits set, no length, no address at all, and a part above
    // 255.
    for (const char *parent : {"192.168.1.5/24", "192.168.1.5", "abc", "300.1.1.1/8"}) {
        const PlanResult result = allocatePlan(planOf(parent, {"50", "10.0.0.0/8"}));
        EXPECT_FALSE(result.parent) << parent;
        EXPECT_TRUE(result.hasProblems()) << parent;
        EXPECT_EQ(result.rows[0].state, RowState::DoesNotFit) << parent;
        EXPECT_EQ(result.rows[1].state, RowState::Error) << parent;
        EXPECT_TRUE(result.free.empty()) << parent;
    }
    // The error of the parent is kept apart from the rows, so a plan without rows reports it too.
    EXPECT_EQ(allocatePlan(planOf("192.168.1.5/24", {})).parentError,
              "父网络 192.168.1.5/24 不是网络地址，应为 192.168.1.0/24");
    // Any form the paste reads.
    const PlanResult masked = allocatePlan(planOf("１９２．１６８．１．０ 255.255.255.0", {"50"}));
    // Full-width digits and full stops with a dotted mask give the same /24. An assertion, since
    // the next line dereferences the parent.
    ASSERT_TRUE(masked.parent);
    EXPECT_EQ(formatBlock(*masked.parent), "192.168.1.0/24");
}

TEST(ResultTableTest, CsvHasEveryColumnAndQuotesNames)
{
    Plan plan = planOf("192.168.1.0/24", {"50", "300"});
    plan.rows[0].name = "销售部, \"一\"";
    const PlanResult result = allocatePlan(plan);
    // A cell with a comma or a quote is put in quotes and its own quotes are doubled; records end
    // in CRLF. The /26 for 50 hosts has 62 usable addresses, 12 of them unused. The row that does
    // not fit keeps its commas with empty cells, so every record has nine, and a free block has no
    // requested or unused count.
    EXPECT_EQ(resultCsv(plan, result),
              "名称,需要主机数,子网,子网掩码,第一个可用地址,最后一个可用地址,广播地址,"
              "可用主机数,未用\r\n"
              "\"销售部, \"\"一\"\"\",50,192.168.1.0/26,255.255.255.192,192.168.1.1,"
              "192.168.1.62,192.168.1.63,62,12\r\n"
              ",300,放不下,,,,,,\r\n"
              "空闲,,192.168.1.64/26,255.255.255.192,192.168.1.65,192.168.1.126,"
              "192.168.1.127,62,\r\n"
              "空闲,,192.168.1.128/25,255.255.255.128,192.168.1.129,192.168.1.254,"
              "192.168.1.255,126,\r\n");
    PlanResultTable lines(plan, result);
    // The range {0, 0} selects the first line alone, and the header still comes before it. In this
    // form cells are parted by tabs, lines end in a bare newline and the quotes in the name stay
    // as they are.
    EXPECT_EQ(table::tableText(lines, table::Style::Tsv, {{0, 0}}),
              "名称\t需要主机数\t子网\t子网掩码\t第一个可用地址\t最后一个可用地址\t广播地址\t"
              "可用主机数\t未用\n"
              "销售部, \"一\"\t50\t192.168.1.0/26\t255.255.255.192\t192.168.1.1\t"
              "192.168.1.62\t192.168.1.63\t62\t12\n");
}

// The planner shows a table of its own form: each reason whole in 说明, a wrong row's 子网
// saying only 有误; copies take the written form, with the reason in 子网. Every line has the
// kind a view colours it by and the block a double click applies.
TEST(ResultTableTest, ShownFormHoldsTheReasonsApart)
{
    // One row of each outcome: a request placed at .0/26, a fixed network, a wrong value and a
    // request too large for the parent. The .128/25 that is left becomes the fifth line.
    const Plan plan = planOf("192.168.1.0/24", {"50", "192.168.1.64/26", "abc", "300"});
    auto result = std::make_shared<const PlanResult>(allocatePlan(plan));
    // Both reasons are copied now, because the result is moved into the table below and the
    // pointer is empty afterwards.
    const std::string wrong = result->rows[2].reason;
    const std::string tooBig = result->rows[3].reason;
    ASSERT_FALSE(wrong.empty());
    ASSERT_FALSE(tooBig.empty());
    // The table keeps the result alive: a view's table outlives the planner's next result.
    const PlanResultTable shown(plan, std::move(result), {}, PlanResultTable::Reasons::InColumn);
    const PlanResultTable written = shown.withReasonsInSubnet();
    // The two forms differ by one column, the reasons, and it has to be the last one so that the
    // column numbers of the others agree.
    ASSERT_EQ(shown.columnCount(), written.columnCount() + 1);
    EXPECT_EQ(shown.columns().back(), "说明");

    using Kind = table::Table::RowKind;
    struct Line {
        Kind kind;
        std::string shownSubnet, writtenSubnet, reason;
        std::optional<std::string> block;
    };
    // Only the wrong row changes its subnet cell between the forms. The row that does not fit says
    // so in both, and its longer reason appears in the column alone.
    const std::vector<Line> expected{
        {Kind::Plain, "192.168.1.0/26", "192.168.1.0/26", "", "192.168.1.0/26"},
        {Kind::Plain, "192.168.1.64/26", "192.168.1.64/26", "", "192.168.1.64/26"},
        {Kind::Problem, "有误", wrong, wrong, std::nullopt},
        {Kind::Problem, "放不下", "放不下", tooBig, std::nullopt},
        {Kind::Spare, "192.168.1.128/25", "192.168.1.128/25", "", "192.168.1.128/25"},
    };
    // lastRow() is an index, so one is added to get the count: four rows and one free block.
    ASSERT_EQ(shown.lastRow() + 1, expected.size());
    // The first index past the written columns is the index of the extra one in the shown form.
    const int reasonColumn = static_cast<int>(written.columnCount());
    for (std::size_t line = 0; line < expected.size(); ++line) {
        SCOPED_TRACE(line);
        const Line &e = expected[line];
        EXPECT_EQ(shown.rowKind(line), e.kind);
        EXPECT_EQ(shown.rowNote(line), e.reason);
        EXPECT_EQ(shown.cellText(line, plan_columns::Subnet), e.shownSubnet);
        EXPECT_EQ(written.cellText(line, plan_columns::Subnet), e.writtenSubnet);
        EXPECT_EQ(shown.cellText(line, reasonColumn), e.reason);
        for (int column = 0; column < reasonColumn; ++column) {
            // The subnet cell is compared above for each form; the remaining columns must be the
            // same in both.
            if (column != plan_columns::Subnet) {
                EXPECT_EQ(shown.cellText(line, column), written.cellText(line, column));
            }
        }
        // Turned into text before comparing, so that a line without a block matches an empty
        // optional and a failure prints something readable.
        const std::optional<IpPrefix> block = shown.blockAt(line);
        EXPECT_EQ(block ? std::optional(formatBlock(*block)) : std::nullopt, e.block);
    }
    // An index past the last line gives no block and is not an error.
    EXPECT_FALSE(shown.blockAt(expected.size()));
}

// readNetworkText has to agree with readAddressText on good and bad texts alike, down to the
// wording of the refusal.
TEST(NetworkTextTest, QuickPathReadsAsThePasteDoes)
{
    // Chosen where a shortcut is likely to differ: leading zeros, a part of four digits, lengths
    // 0, 32 and 33, a missing or extra part, spaces, trailing text, a full-width digit and the
    // empty text.
    std::vector<std::string> texts{"10.0.0.0/8",   "0.0.0.0/1",    "255.255.255.255/32",
                                   "1.2.3.4/0",    "1.2.3.4/33",   "256.1.1.1/8",
                                   "01.002.3.4/8", "0001.2.3.4/8", "1.2.3.4/008",
                                   "1.2.3/8",      "1.2.3.4.5/8",  " 1.2.3.4/8",
                                   "1.2.3.4/",     "1.2.3.4",      "1.2.3.4 / 8",
                                   "1.2.3.4/8x",   "１.2.3.4/8",   ""};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(3);
    // Drawing from these characters alone makes texts that often come close to an address, where
    // the two readers could part ways.
    const std::string alphabet = "0123456789./ ";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // The length, 0 to 19, is drawn once when the loop starts.
        for (std::size_t n = random() % 20; n > 0; --n)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    // Two readings agree if they hold the same alternative and, for an address, equal values or,
    // for a wrong one, the same reason; for another alternative the index is enough.
    const auto same = [](const AddressReading &a, const AddressReading &b) {
        if (a.index() != b.index())
            return false;
        if (const auto *x = std::get_if<AddressText>(&a))
            return *x == std::get<AddressText>(b);
        if (const auto *x = std::get_if<WrongAddress>(&a))
            return x->reason == std::get<WrongAddress>(b).reason;
        return true;
    };
    for (const std::string &text : texts)
        EXPECT_TRUE(same(readNetworkText(text), readAddressText(text))) << text;
}

TEST(ResultTableTest, ByAddressPutsRowsWithoutABlockLast)
{
    const PlanResult result =
        allocatePlan(planOf("192.168.1.0/24", {"10", "abc", "50", "192.168.1.128/30", "500"}));
    // 50 hosts get .0/26, 10 get .64/28 and the fixed row stands at .128, which gives rows 2, 0
    // and 3. The wrong row and the one that is too big follow in the order of the plan.
    EXPECT_EQ(rowsByAddress(result), (std::vector<std::size_t>{2, 0, 3, 1, 4}));
}

// A placement by brute force: largest first, each at the lowest aligned address whose every
// address is still free.
std::vector<std::optional<std::uint32_t>> bruteForce(std::uint32_t parent, int parentPrefix,
                                                     const std::vector<int> &prefixes,
                                                     std::vector<bool> used)
{
    std::vector<std::size_t> order(prefixes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A shorter prefix is a larger block, so ascending order puts the largest first. The sort must
    // be stable: rows of equal size take their places in plan order, as the allocator promises.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return prefixes[a] < prefixes[b]; });
    std::vector<std::optional<std::uint32_t>> placed(prefixes.size());
    // Offsets run from 0 to 4095 for a /20. The shift needs a prefix of at least 1, since shifting
    // 32 bits by 32 is undefined.
    const std::uint32_t total = 1U << (32 - parentPrefix);
    for (const std::size_t i : order) {
        const std::uint32_t size = 1U << (32 - prefixes[i]);
        // Steps by the block's own size, which keeps each offset aligned; the parent's address is
        // a multiple of its larger size, so the sum is aligned too. The loop ends at the first
        // place found.
        for (std::uint32_t at = 0; size <= total && at + size <= total && !placed[i]; at += size) {
            if (std::none_of(used.begin() + at, used.begin() + at + size,
                             [](bool u) { return u; })) {
                std::fill(used.begin() + at, used.begin() + at + size, true);
                placed[i] = parent + at;
            }
        }
    }
    // An entry left empty is a request that found no room. The map of used addresses is a copy, so
    // the caller's stays as it was.
    return placed;
}

TEST(AllocationTest, RandomPlansMatchThePlacementByBruteForce)
{
    std::mt19937 random(16);
    const std::uint32_t parent = 0xAC100000; // 172.16.0.0/20
    const int parentPrefix = 20;
    for (int round = 0; round < 300; ++round) {
        // The options vary from round to round: gateway and /31 links on or off, growth of 0, 25
        // or 50 percent.
        Plan plan{"172.16.0.0/20",
                  {random() % 2 == 0, random() % 2 == 0, static_cast<int>(random() % 3) * 25},
                  {}};
        // One flag for each of the 4096 addresses, by offset from the parent. While the plan is
        // being made it marks fixed rows only.
        std::vector<bool> used(1U << 12);
        std::vector<int> prefixes;
        // Fixed rows lie between the requests, so this keeps the plan row that belongs to the k-th
        // prefix.
        std::vector<std::size_t> requestRows;
        const int rows = 1 + static_cast<int>(random() % 40);
        for (int r = 0; r < rows; ++r) {
            if (random() % 8 == 0) {
                // A fixed row that overlaps nothing fixed before it.
                const int prefix = 24 + static_cast<int>(random() % 8);
                // Clearing the low bits makes the offset a network address: for a /26, of 64
                // addresses, a drawn 100 becomes 64.
                const std::uint32_t at = (random() % (1U << 12)) & ~((1U << (32 - prefix)) - 1);
                const auto first = used.begin() + at;
                const auto last = first + (1U << (32 - prefix));
                // An overlapping row would be refused by the allocator, so it is dropped and the
                // plan gets one row fewer.
                if (std::any_of(first, last, [](bool u) { return u; }))
                    continue;
                std::fill(first, last, true);
                plan.rows.push_back(
                    {"", formatBlock(IpPrefix(IpAddress::v4(parent + at), prefix)), ""});
            } else {
                // Mostly small requests up to 60 hosts and about a quarter up to 1000, so that
                // some plans fill the parent and leave rows without room.
                const std::uint64_t hosts = 1 + random() % (random() % 4 == 0 ? 1000 : 60);
                requestRows.push_back(plan.rows.size());
                // Uses the planner's own sizing, which has its own tests; only the placement is
                // compared here. The optional has a value, since at most 1000 hosts with 50
                // percent growth and a gateway make 1501 addresses.
                prefixes.push_back(
                    *blockPrefixFor(neededAddresses(hosts, plan.options), plan.options));
                plan.rows.push_back({"", std::to_string(hosts), ""});
            }
        }
        const PlanResult result = allocatePlan(plan);
        // Must come before the loop below marks the placed requests, because brute force may start
        // from the fixed rows only.
        const auto expected = bruteForce(parent, parentPrefix, prefixes, used);
        for (std::size_t k = 0; k < requestRows.size(); ++k) {
            const RowResult &row = result.rows[requestRows[k]];
            // Both sides must agree on which requests fit at all. An assertion, because the block
            // is read next.
            ASSERT_EQ(row.state == RowState::Placed, expected[k].has_value()) << round << " " << k;
            if (expected[k]) {
                EXPECT_EQ(row.block.network().v4Value(), *expected[k]) << round << " " << k;
                EXPECT_EQ(row.block.length(), prefixes[k]);
                // Marks the block the allocator gave, up to and including its last address, for
                // the check of the free space.
                for (std::uint32_t a = *expected[k] - parent;
                     a <= row.block.last().v4Value() - parent; ++a)
                    used[a] = true;
            }
        }
        // The free blocks cover exactly what is left, and no two of them could be one.
        std::vector<bool> free(used.size());
        for (std::size_t i = 0; i < result.free.size(); ++i) {
            const std::uint32_t first = result.free[i].network().v4Value();
            const std::uint32_t last = result.free[i].last().v4Value();
            for (std::uint64_t a = first - parent; a <= last - parent; ++a)
                free[a] = true;
            if (i > 0) {
                const IpPrefix &before = result.free[i - 1], &block = result.free[i];
                // Ascending and apart from each other: each block starts after the one before it
                // ends.
                EXPECT_LT(before.last(), block.network());
                // Two blocks could be one if they are equally long, adjacent and the lower one
                // starts on a multiple of the doubled size. Thus .0/26 and .64/26 would make
                // .0/25, but .64/26 and .128/26 would not, because .64 has the bit of value 64
                // set.
                const bool buddies =
                    before.length() == block.length() && before.last().v4Value() + 1 == first &&
                    (before.network().v4Value() & (1U << (32 - block.length()))) == 0;
                EXPECT_FALSE(buddies)
                    << round << ": " << formatBlock(before) << " " << formatBlock(block);
            }
        }
        // Each address must be exactly one of used and free. Equal flags mean it was lost, or was
        // given out and still listed as free.
        for (std::size_t a = 0; a < used.size(); ++a)
            ASSERT_NE(free[a], used[a]) << round << " address " << a;
    }
}

} // namespace
