// SPDX-License-Identifier: MIT
// Plans of an IPv6 parent: what the rows ask for, growth and nibble, rows that do not fit or
// are wrong, exact counts past 2^64, the check of hand-made answers, the plan file, and random
// plans against first-fit on a bitmap of /64s.

#include "core/RowName.h"
#include "core/plan/PlanCheck.h"
#include "core/plan/PlanFile.h"
#include "core/plan/PlanTable.h"
#include "core/plan/Vlsm.h"

#include "PlanText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

PlanOptions growth(int percent)
{
    PlanOptions options;
    options.growthPercent = percent;
    return options;
}

PlanOptions nibble()
{
    PlanOptions options;
    options.nibble = true;
    return options;
}

// Each row's 子网 cell, then "空闲 <block>" for each free block.
std::vector<std::string> subnets(const Plan &plan)
{
    const PlanResult result = allocatePlan(plan);
    const PlanResultTable table(plan, result);
    std::vector<std::string> cells;
    // The cell holds the subnet of a placed row or the reason a row has none, so one list of
    // strings can state both outcomes, in the order the rows were given.
    for (std::size_t i = 0; i < result.rows.size(); ++i)
        cells.push_back(table.cellText(i, plan6_columns::Subnet));
    for (const IpPrefix &block : result.free)
        cells.push_back("空闲 " + formatBlock(block));
    return cells;
}

// The expected list has one entry for each value, in the order of the values, followed by the free
// blocks in address order. A parent filled without a gap has no free entries.
struct Ipv6Case {
    std::string name;
    std::string parent;
    std::vector<std::string> values;
    PlanOptions options;
    std::vector<std::string> expected;
};

class Ipv6Allocation : public testing::TestWithParam<Ipv6Case>
{
};

TEST_P(Ipv6Allocation, PlacesEachRowAndLeavesTheFreeBlocks)
{
    const Ipv6Case &c = GetParam();
    EXPECT_EQ(subnets(planOf(c.parent, c.values, c.options)), c.expected);
}

// In the first case 3 rounds up to four /64s, a /62. The larger requests go first, so the two /62s
// take numbers 0 and 4, the /63 takes 8 and the single /64 takes a, though it was asked for first.
// With growth, 4 plus 1 percent is 4.04, rounded up to 5, which needs a /61, while /64 stays as
// written. On nibble boundaries 300 needs a /55 and gets a /52, /63 becomes /60, and the fixed /57
// is left alone.
INSTANTIATE_TEST_SUITE_P(
    Plans, Ipv6Allocation,
    testing::Values(
        Ipv6Case{"counts_of_64s_and_a_length",
                 "2001:db8::/56",
                 {"1", "3", "/62", "2"},
                 {},
                 {"2001:db8:0:a::/64", "2001:db8::/62", "2001:db8:0:4::/62", "2001:db8:0:8::/63",
                  "空闲 2001:db8:0:b::/64", "空闲 2001:db8:0:c::/62", "空闲 2001:db8:0:10::/60",
                  "空闲 2001:db8:0:20::/59", "空闲 2001:db8:0:40::/58", "空闲 2001:db8:0:80::/57"}},
        Ipv6Case{"any_text_the_reader_takes",
                 "2001:0DB8:0000:0000::/６２",
                 {"2", "2001:DB8:0:1::/64", "4"},
                 {},
                 {"2001:db8:0:2::/63", "2001:db8:0:1::/64", "放不下", "空闲 2001:db8::/64"}},
        Ipv6Case{"growth_rounds_counts_up_and_leaves_lengths",
                 "2001:db8::/56",
                 {"4", "/64"},
                 growth(1),
                 {"2001:db8::/61", "2001:db8:0:8::/64", "空闲 2001:db8:0:9::/64",
                  "空闲 2001:db8:0:a::/63", "空闲 2001:db8:0:c::/62", "空闲 2001:db8:0:10::/60",
                  "空闲 2001:db8:0:20::/59", "空闲 2001:db8:0:40::/58", "空闲 2001:db8:0:80::/57"}},
        Ipv6Case{"nibble_rounds_requests_not_fixed_rows",
                 "2001:db8::/48",
                 {"300", "/63", "2001:db8:0:ff00::/57"},
                 nibble(),
                 {"2001:db8::/52",
                  "2001:db8:0:1000::/60",
                  "2001:db8:0:ff00::/57",
                  "空闲 2001:db8:0:1010::/60",
                  "空闲 2001:db8:0:1020::/59",
                  "空闲 2001:db8:0:1040::/58",
                  "空闲 2001:db8:0:1080::/57",
                  "空闲 2001:db8:0:1100::/56",
                  "空闲 2001:db8:0:1200::/55",
                  "空闲 2001:db8:0:1400::/54",
                  "空闲 2001:db8:0:1800::/53",
                  "空闲 2001:db8:0:2000::/51",
                  "空闲 2001:db8:0:4000::/50",
                  "空闲 2001:db8:0:8000::/50",
                  "空闲 2001:db8:0:c000::/51",
                  "空闲 2001:db8:0:e000::/52",
                  "空闲 2001:db8:0:f000::/53",
                  "空闲 2001:db8:0:f800::/54",
                  "空闲 2001:db8:0:fc00::/55",
                  "空闲 2001:db8:0:fe00::/56",
                  "空闲 2001:db8:0:ff80::/57"}},
        Ipv6Case{"wrong_rows_say_why",
                 "2001:db8::/60",
                 {"2001:db8::1/64", "2001:db9::/64", "/129", "abc", "0", "10.0.0.0/8",
                  "2001:db8::/62", "2001:db8::/63", "/48", "99999999999999999999",
                  "18446744073709551616", "0018446744073709551615"},
                 {},
                 {"2001:db8::1/64 不是子网地址，应为 2001:db8::/64",
                  "2001:db9::/64 不在父网络 2001:db8::/60 内", "前缀长度 129 超出 0..128",
                  "子网数“abc”不是整数，也不是 /长度", "子网数为 0，至少为 1",
                  "网络“10.0.0.0/8”是 IPv4 地址，父网络是 IPv6", "2001:db8::/62",
                  "与第 7 行 2001:db8::/62 重叠", "放不下",
                  "子网数“99999999999999999999”超出 1..18446744073709551615",
                  "子网数“18446744073709551616”超出 1..18446744073709551615", "放不下",
                  "空闲 2001:db8:0:4::/62", "空闲 2001:db8:0:8::/61"}},
        Ipv6Case{"whole_space",
                 "::/0",
                 {"/1", "8000::/1", "18446744073709551615"},
                 {},
                 {"::/1", "8000::/1", "放不下"}},
        Ipv6Case{"last_address_of_the_space",
                 "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fff0/124",
                 {"/125", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128"},
                 {},
                 {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:fff0/125",
                  "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128",
                  "空闲 ffff:ffff:ffff:ffff:ffff:ffff:ffff:fff8/126",
                  "空闲 ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffc/127",
                  "空闲 ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe/128"}}),
    RowName());

// A /48 holds 65536 /64s, so 70000 needs the next power of two, 131072, which is a /47. Only the
// /49 fits in the parent.
TEST(Ipv6PlanTest, ReasonsAndCountsPast64Bits)
{
    const PlanResult result = allocatePlan(planOf("2001:db8::/48", {"70000", "/40", "/49"}));
    EXPECT_EQ(result.rows[0].reason, "需要 70000 个 /64，要 /47，比父网络 /48 大");
    EXPECT_EQ(result.rows[1].reason, "要 /40，比父网络 /48 大");
    // This is 2^80, the addresses of a /48, which no 64-bit integer can hold; hence the comparison
    // by text.
    EXPECT_EQ(result.summary.total.text(), "1208925819614629174706176");
    // The requests add up to 2^81 + 2^88 + 2^79 addresses. That is just over 2^88, the size of a
    // /40, so the smallest parent by size is a /39. Rows that were not placed count in this sum.
    EXPECT_EQ(result.summary.holdingPrefix, 39);
    EXPECT_EQ(planSummaryText(result),
              "已用 604462909807314587353088 / 1208925819614629174706176 个地址（50.0%），已分配 1 "
              "行，放不下 2 行；所有请求需要 312507324370381641661546496 个地址，父网络有 "
              "1208925819614629174706176 个，/39 才放得下");
    // The whole space is 2^128 addresses, one more than an unsigned 128-bit integer can hold, so
    // the count must be wider than the address itself.
    const PlanResult whole = allocatePlan(planOf("::/0", {"/0"}));
    EXPECT_EQ(whole.summary.used.text(), "340282366920938463463374607431768211456");
    EXPECT_TRUE(whole.free.empty());
}

// A parent that is refused leaves the result without a parent, yet the family stays V6, even where
// the length is absent or out of range. The row asks for a valid count and still ends as
// DoesNotFit, since there is nothing to place it in.
TEST(Ipv6PlanTest, ParentRefusalsNameWhatIsWrong)
{
    const std::pair<const char *, const char *> cases[] = {
        {"2001:db8::1/48", "父网络 2001:db8::1/48 不是网络地址，应为 2001:db8::/48"},
        {"2001:db8::", "父网络 “2001:db8::” 缺少前缀长度，应写成 地址/长度，如 2001:db8::/48"},
        {"2001:db8::/129", "父网络 “2001:db8::/129”：前缀长度 129 超出 0..128"},
        {"1::2::3/64", "父网络 “1::2::3/64”：“::” 只能出现一次"},
        {"fe80::%eth0/64", "父网络 “fe80::%eth0/64” 带有区域 %eth0，网络不属于某个接口"},
    };
    for (const auto &[parent, reason] : cases) {
        const PlanResult result = allocatePlan(planOf(parent, {"1"}));
        EXPECT_FALSE(result.parent) << parent;
        EXPECT_EQ(result.family, Family::V6) << parent;
        EXPECT_EQ(result.parentError, reason);
        EXPECT_EQ(result.rows[0].state, RowState::DoesNotFit);
    }
}

// Requests lose their outer spaces but keep their spelling: the capitals of 2001:DB8 stay in the
// request column while the subnet column has the canonical form. A reason takes the place of the
// subnet and leaves the three address columns empty. Cells with a comma are quoted, and each /62
// counts 2^66 addresses.
TEST(Ipv6PlanTest, CsvEchoesTheRequestsAsGiven)
{
    Plan plan = planOf("2001:db8::/60", {" 3 ", "/62", "2001:DB8:0:8::/62", "x,y", "/56"});
    plan.rows[0].name = "总部";
    const PlanResult result = allocatePlan(plan);
    EXPECT_EQ(resultCsv(plan, result, rowsByAddress(result)),
              "名称,请求,子网,第一个地址,最后一个地址,地址数\r\n"
              "总部,3,2001:db8::/62,2001:db8::,2001:db8:0:3:ffff:ffff:ffff:ffff,"
              "73786976294838206464\r\n"
              ",/62,2001:db8:0:4::/62,2001:db8:0:4::,2001:db8:0:7:ffff:ffff:ffff:ffff,"
              "73786976294838206464\r\n"
              ",2001:DB8:0:8::/62,2001:db8:0:8::/62,2001:db8:0:8::,"
              "2001:db8:0:b:ffff:ffff:ffff:ffff,73786976294838206464\r\n"
              ",\"x,y\",\"子网数“x,y”不是整数，也不是 /长度\",,,\r\n"
              ",/56,放不下,,,\r\n"
              "空闲,,2001:db8:0:c::/62,2001:db8:0:c::,2001:db8:0:f:ffff:ffff:ffff:ffff,"
              "73786976294838206464\r\n");
}

// The value is what the row asks for and the answer is the subnet proposed for it. The verdict is
// compared as whole text, including any remark in brackets.
struct VerdictCase {
    std::string name;
    std::string value;
    std::string answer;
    PlanOptions options;
    std::string verdict;
};

class Ipv6Check : public testing::TestWithParam<VerdictCase>
{
};

TEST_P(Ipv6Check, TakesIpv6Answers)
{
    const VerdictCase &c = GetParam();
    // The parent is the same /48 for all cases, and the plan has one row, so no verdict here can
    // come from an overlap with another row.
    Plan plan{"2001:db8::/48", c.options, {{"", c.value, c.answer}}};
    EXPECT_EQ(checkPlan(plan).rows[0].reason, c.verdict);
}

// 256 fills a /56 exactly, and 200 rounds up to the same /56, so a /52 for it is right with a
// remark. 300 needs 512 and is too much for a /56. With nibble set, 3 asks for a /60; a /61 holds
// eight /64s, enough for the count, but 61 is not a multiple of 4. An IPv4 answer is read as IPv6
// text because the parent is IPv6, so its message speaks of the missing colon.
INSTANTIATE_TEST_SUITE_P(
    Answers, Ipv6Check,
    testing::Values(
        VerdictCase{"count_right", "256", "2001:db8:0:100::/56", {}, "正确"},
        VerdictCase{"count_larger", "200", "2001:db8::/52", {}, "正确（/56 就够）"},
        VerdictCase{
            "count_too_small", "300", "2001:db8::/56", {}, "需要 300 个 /64，/56 只有 256 个"},
        VerdictCase{"below_a_64", "1", "2001:db8::/72", {}, "需要 1 个 /64，/72 不到一个 /64"},
        VerdictCase{"length_too_small", "/60", "2001:db8::/62", {}, "要 /60，/62 太小"},
        VerdictCase{"off_the_nibble", "3", "2001:db8::/61", nibble(),
                    "需要 3 个 /64，按 4 位边界要 /60，/61 不在 4 位边界上"},
        VerdictCase{
            "outside", "/56", "2001:db9::/56", {}, "2001:db9::/56 不在父网络 2001:db8::/48 内"},
        VerdictCase{"not_a_network",
                    "/56",
                    "2001:db8::1/56",
                    {},
                    "2001:db8::1/56 不是子网地址，应为 2001:db8::/56"},
        VerdictCase{"ipv4_answer",
                    "/56",
                    "10.0.0.0/8",
                    {},
                    "我的子网“10.0.0.0/8”：10.0.0.0 不是 IPv6 地址：没有“:”"}),
    RowName());

TEST(Ipv6PlanTest, PlanFileKeepsIpv6RowsAndNibble)
{
    // The four values cover a count, a length, a fixed network outside the parent and an empty
    // cell. The file has to carry the last two as well, since keeping a plan does not depend on
    // whether it can be allocated.
    Plan plan = planOf("2001:db8::/48", {"300", "/56", "2001:db8:ff::/56", ""}, nibble());
    plan.rows[1].answer = "2001:db8:100::/56";
    const auto written = writePlanFile(plan);
    ASSERT_TRUE(std::holds_alternative<std::string>(written));
    const std::string &text = std::get<std::string>(written);
    // The count and the length are looked for as bare JSON numbers under their own keys, not as
    // the text typed into the row.
    EXPECT_NE(text.find("\"subnets\": 300"), std::string::npos) << text;
    EXPECT_NE(text.find("\"length\": 56"), std::string::npos) << text;
    EXPECT_NE(text.find("\"nibble\": true"), std::string::npos) << text;
    const auto read = readPlanFile(text);
    // The streamed message is evaluated only when the assertion fails. On success the variant
    // holds a Plan, and std::get<PlanFileError> would throw.
    ASSERT_TRUE(std::holds_alternative<Plan>(read)) << std::get<PlanFileError>(read).message;
    // Comparing whole plans also covers the answer set on the second row and the nibble option.
    EXPECT_EQ(std::get<Plan>(read), plan);

    // The row is well formed and fails only because its parent is IPv4. Rows are numbered from 1
    // in the message.
    const auto v4Length = readPlanFile(
        R"({"format": "tolvane-subnet-plan", "version": 2, "parent": "10.0.0.0/8",
            "rows": [{"length": 24}]})");
    ASSERT_TRUE(std::holds_alternative<PlanFileError>(v4Length));
    EXPECT_EQ(std::get<PlanFileError>(v4Length).message,
              "规划第 1 行：前缀长度（length）只用于 IPv6 父网络");
}

// First fit on a bitmap of the parent's /64s: largest first, equal sizes in the rows' order,
// each at the lowest aligned run of free /64s.
std::vector<std::optional<std::size_t>> firstFit(const std::vector<int> &lengths,
                                                 std::vector<bool> used)
{
    // Sorting row numbers instead of the lengths themselves lets each result go back to the slot
    // of its own row.
    std::vector<std::size_t> order(lengths.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A shorter length is a larger block, so ascending lengths put the largest first. The sort
    // must be stable, or rows of equal size could swap places and the comparison row by row would
    // fail.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });
    std::vector<std::optional<std::size_t>> placed(lengths.size());
    for (const std::size_t i : order) {
        // The size in /64s: a /64 is 1, a /62 is 4, a /56 is 256. Lengths above 64 must not get
        // here, as the shift count would be negative.
        const std::size_t size = std::size_t{1} << (64 - lengths[i]);
        // Steps of the block's own size visit aligned positions only. The loop stops at the first
        // hit through placed[i], and a block larger than the bitmap never enters it, which leaves
        // nullopt for a row that does not fit.
        for (std::size_t at = 0; at + size <= used.size() && !placed[i]; at += size) {
            if (std::none_of(used.begin() + static_cast<std::ptrdiff_t>(at),
                             used.begin() + static_cast<std::ptrdiff_t>(at + size),
                             [](bool u) { return u; })) {
                // Marks the caller's bitmap no further: used came in by value, so the test still
                // holds only the fixed rows when it begins to compare.
                std::fill_n(used.begin() + static_cast<std::ptrdiff_t>(at), size, true);
                placed[i] = at;
            }
        }
    }
    return placed;
}

TEST(Ipv6PlanTest, RandomPlansMatchFirstFitOnABitmapOf64s)
{
    // The seed is fixed and the raw output of mt19937 is defined by the standard, so each run
    // builds the same 300 plans and a failing round can be repeated.
    std::mt19937 random(56);
    const IpAddress parent = IpAddress::v6(0x2001'0db8'0000'0000, 0); // 2001:db8::/56
    for (int round = 0; round < 300; ++round) {
        PlanOptions options;
        options.nibble = random() % 3 == 0;
        options.growthPercent = static_cast<int>(random() % 3) * 30;
        Plan plan{"2001:db8::/56", options, {}};
        // One flag for each of the 256 /64s of the /56. While the plan is built it records the
        // fixed rows alone; the requests are added later, as they are compared.
        std::vector<bool> used(256);
        std::vector<int> lengths;
        // Runs parallel to lengths: the k-th request is row requestRows[k] of the plan and should
        // get a block of lengths[k]. Fixed rows enter neither list, so k and the row number
        // differ.
        std::vector<std::size_t> requestRows;
        const int rows = 1 + static_cast<int>(random() % 30);
        for (int r = 0; r < rows; ++r) {
            // One kind in six is a fixed network, one is a length, and the other four are counts.
            const auto kind = random() % 6;
            if (kind == 0) {
                const int length = 60 + static_cast<int>(random() % 5);
                const std::size_t size = std::size_t{1} << (64 - length);
                // Division and multiplication run from left to right and round down to a multiple
                // of the size: with size 4, 103 becomes 100, a valid start for a /62.
                const std::size_t at = random() % 256 / size * size;
                // A fixed network that would overlap an earlier one is dropped, as overlapping
                // rows are reported as wrong and the bitmap has no notion of that. A plan can
                // therefore have fewer rows than were drawn, but at least one, since the first
                // finds the bitmap empty.
                if (std::any_of(used.begin() + static_cast<std::ptrdiff_t>(at),
                                used.begin() + static_cast<std::ptrdiff_t>(at + size),
                                [](bool u) { return u; }))
                    continue;
                std::fill_n(used.begin() + static_cast<std::ptrdiff_t>(at), size, true);
                // The parent's upper half ends in eight zero bits, so or-ing in a number from 0 to
                // 255 gives the address of that /64.
                plan.rows.push_back(
                    {"", formatBlock(IpPrefix(IpAddress::v6(parent.high | at, 0), length)), ""});
            } else if (kind == 1) {
                const int length = 57 + static_cast<int>(random() % 8);
                requestRows.push_back(plan.rows.size());
                // Rounds down to a multiple of 4, which makes the block larger: 61 becomes 60, 64
                // stays, and 57 becomes 56, the whole parent. The row's text keeps the length as
                // drawn, so the allocator has to do the rounding itself.
                lengths.push_back(options.nibble ? length - length % 4 : length);
                plan.rows.push_back({"", "/" + std::to_string(length), ""});
            } else {
                const std::uint64_t count = 1 + random() % 40;
                // Adding 99 before the integer division rounds up: 7 with 30 percent is 910, then
                // 1009, and gives 10 for the exact 9.1.
                const std::uint64_t grown =
                    (count * (100 + static_cast<std::uint64_t>(options.growthPercent)) + 99) / 100;
                int length = 64;
                // Finds the smallest block that holds the count: 10 passes 1, 2, 4 and 8 and stops
                // at 16, a /60. The largest possible value, 40 with 60 percent, is 64 and stops at
                // /58.
                while ((std::uint64_t{1} << (64 - length)) < grown)
                    --length;
                requestRows.push_back(plan.rows.size());
                lengths.push_back(options.nibble ? length - length % 4 : length);
                plan.rows.push_back({"", std::to_string(count), ""});
            }
        }
        const PlanResult result = allocatePlan(plan);
        // The bitmap already holds every fixed row, wherever it stands in the plan, so the model
        // expects requests to be placed around fixed networks that come after them too.
        const auto expected = firstFit(lengths, used);
        for (std::size_t k = 0; k < requestRows.size(); ++k) {
            const RowResult &row = result.rows[requestRows[k]];
            // Whether a row fits has to agree before its block is compared, since expected[k] is
            // dereferenced below.
            ASSERT_EQ(row.state == RowState::Placed, expected[k].has_value()) << round << " " << k;
            if (!expected[k])
                continue;
            EXPECT_EQ(row.block, IpPrefix(IpAddress::v6(parent.high | *expected[k], 0), lengths[k]))
                << round << " " << k;
            // Adds the request to the fixed rows, so that after the loop used describes all that
            // the plan occupies.
            std::fill_n(used.begin() + static_cast<std::ptrdiff_t>(*expected[k]),
                        std::size_t{1} << (64 - lengths[k]), true);
        }
        // The free blocks cover exactly what is left.
        std::vector<bool> free(used.size());
        for (const IpPrefix &block : result.free) {
            // These bounds must hold before the fill below: a block shorter than /56 would run
            // past the 256 flags, and one longer than /64 would make the shift count negative.
            ASSERT_GE(block.length(), 56);
            ASSERT_LE(block.length(), 64);
            // The low eight bits of the upper half are the number of the /64 within the parent,
            // the reverse of the or-ing used to build the rows.
            const std::size_t at = block.network().high & 0xFF;
            std::fill_n(free.begin() + static_cast<std::ptrdiff_t>(at),
                        std::size_t{1} << (64 - block.length()), true);
        }
        // The two flags must differ for each /64. Both set would mean a free block over an
        // occupied one, both clear a /64 that is neither placed nor listed as free.
        for (std::size_t a = 0; a < used.size(); ++a)
            ASSERT_NE(free[a], used[a]) << round << " /64 number " << a;
    }
}

} // namespace
