// SPDX-License-Identifier: MIT
// Check mode: any valid answer passes, each kind of wrong answer gets its reason, and the
// program's own allocation comes along as the reference.

#include "core/plan/PlanCheck.h"
#include "core/RowName.h"
#include "core/plan/PlanCheckTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The verdicts run parallel to the rows. In the options written out as three values, the second
// permits /31 subnets and the third is the growth in percent.
struct CheckCase {
    std::string name;
    std::string parent;
    std::vector<std::pair<std::string, std::string>> rows; // value, answer
    PlanOptions options;
    std::vector<std::string> verdicts;
};

class Check : public testing::TestWithParam<CheckCase>
{
};

TEST_P(Check, GivesEachRowItsVerdict)
{
    const CheckCase &c = GetParam();
    Plan plan{c.parent, c.options, {}};
    for (const auto &[value, answer] : c.rows)
        plan.rows.push_back({"", value, answer});
    const PlanCheck check = checkPlan(plan);
    std::vector<std::string> verdicts;
    for (const Verdict &verdict : check.rows)
        verdicts.push_back(verdict.reason);
    EXPECT_EQ(verdicts, c.verdicts);
    // Matching only the beginning counts answers that are right with a remark, such as a larger
    // subnet than needed. A fixed network has an empty verdict and is not counted.
    const auto right = static_cast<std::size_t>(
        std::count_if(verdicts.begin(), verdicts.end(),
                      [](const std::string &verdict) { return verdict.rfind("正确", 0) == 0; }));
    EXPECT_EQ(check.right, right);
}

// One entry for each of the four rows in the two cases that use it.
const std::vector<std::string> AllRight(4, "正确");

INSTANTIATE_TEST_SUITE_P(
    Answers, Check,
    testing::Values(
        CheckCase{"the_programs_own_answer",
                  "202.119.110.0/24",
                  {{"53", "202.119.110.0/26"},
                   {"26", "202.119.110.64/27"},
                   {"12", "202.119.110.96/28"},
                   {"12", "202.119.110.112/28"}},
                  {},
                  AllRight},
        CheckCase{"another_valid_answer",
                  "202.119.110.0/24",
                  {{"53", "202.119.110.128/26"},
                   {"26", "202.119.110.0/27"},
                   {"12", "202.119.110.224/28"},
                   {"12", "202.119.110.48/28"}},
                  {},
                  AllRight},
        CheckCase{"each_wrong_kind",
                  "202.119.110.0/24",
                  {{"53", "202.119.110.70/26"},
                   {"26", "202.119.111.0/27"},
                   {"12", "202.119.110.0/29"},
                   {"12", "202.119.110.16/28"},
                   {"5", "202.119.110.24/29"},
                   {"5", ""},
                   {"5", "xyz"},
                   {"abc", "202.119.110.240/28"}},
                  {},
                  {"202.119.110.70/26 不是子网地址，应为 202.119.110.64/26",
                   "202.119.111.0/27 不在父网络 202.119.110.0/24 内",
                   "需要 12 个可用地址，/29 只有 6 个", "与第 5 行 202.119.110.24/29 重叠",
                   "与第 4 行 202.119.110.16/28 重叠", "未填写我的子网",
                   "我的子网“xyz”应写成 a.b.c.d/p", "主机数“abc”不是整数"}},
        CheckCase{
            "bigger_than_needed_is_right_with_a_remark",
            "202.119.110.0/24",
            {{"53", "202.119.110.0/25"}, {"26", "202.119.110.128/26"}, {"2", "202.119.110.192/28"}},
            {true, false, 0},
            {"正确（/26 就够）", "正确（/27 就够）", "正确（/29 就够）"}},
        CheckCase{"overlapping_a_fixed_row",
                  "192.168.1.0/24",
                  {{"192.168.1.0/28", ""}, {"50", "192.168.1.0/26"}, {"10", "192.168.1.64/28"}},
                  {},
                  {"", "与第 1 行 192.168.1.0/28 重叠", "正确"}},
        CheckCase{"slash31_only_with_the_option",
                  "10.0.0.0/29",
                  {{"2", "10.0.0.0/31"}, {"2", "10.0.0.4/30"}},
                  {},
                  {"需要 2 个可用地址，/31 只有 0 个", "正确"}},
        CheckCase{"slash31_with_the_option",
                  "10.0.0.0/29",
                  {{"2", "10.0.0.0/31"}, {"2", "10.0.0.4/30"}},
                  {false, true, 0},
                  {"正确", "正确（/31 就够）"}},
        CheckCase{"options_raise_what_is_needed",
                  "10.0.0.0/24",
                  {{"50", "10.0.0.0/26"}, {"61", "10.0.0.64/26"}},
                  {true, false, 20},
                  {"正确", "需要 75 个可用地址，/26 只有 62 个"}}),
    RowName());

// A wrong answer is a Problem line; every line's note is its verdict, and a checked row's
// answer is the block a double click applies.
TEST(CheckTest, TableSetsWrongAnswersApart)
{
    // Gives one row of each sort: a right answer, a /28 whose 14 usable addresses are too few for
    // 26, and a network already in use, which has no answer to judge.
    const Plan plan{"202.119.110.0/24",
                    {},
                    {{"总部", "53", "202.119.110.128/26"},
                     {"分部", "26", "202.119.110.0/28"},
                     {"机房", "202.119.110.224/27", ""}}};
    const PlanCheckTable table(plan, std::make_shared<const PlanCheck>(checkPlan(plan)), false);
    using Kind = table::Table::RowKind;
    EXPECT_EQ(table.rowKind(0), Kind::Plain);
    EXPECT_EQ(table.rowKind(1), Kind::Problem);
    EXPECT_EQ(table.rowKind(2), Kind::Plain);
    for (std::uint64_t row = 0; row < 3; ++row)
        EXPECT_EQ(table.rowNote(row), table.cellText(row, PlanCheckTable::Verdict)) << row;
    EXPECT_EQ(table.rowNote(0), "正确");
    // A wrong answer is still offered as a block, because it was readable; only its size is at
    // fault.
    ASSERT_TRUE(table.answerAt(1));
    EXPECT_EQ(formatBlock(*table.answerAt(1)), "202.119.110.0/28");
    EXPECT_FALSE(table.answerAt(2)); // a network in use is not checked
    // Row 3 is one past the last, and the table returns nothing for it instead of failing.
    EXPECT_FALSE(table.answerAt(3));
}

TEST(CheckTest, SummaryAndReference)
{
    const Plan plan{"202.119.110.0/24",
                    {},
                    {{"总部", "53", "202.119.110.128/26"}, {"分部", "26", "202.119.110.0/28"}}};
    const PlanCheck check = checkPlan(plan);
    EXPECT_EQ(checkSummaryText(check), "2 行中 1 行正确");
    ASSERT_EQ(check.reference.rows.size(), 2U);
    EXPECT_EQ(formatBlock(check.reference.rows[0].block), "202.119.110.0/26");
    EXPECT_EQ(formatBlock(check.reference.rows[1].block), "202.119.110.64/27");
}

} // namespace
