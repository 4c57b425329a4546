// SPDX-License-Identifier: MIT
// The plan file: a plan saves and reads back equal, and every refusal says what and where and
// leaves nothing half read.

#include "core/plan/PlanFile.h"
#include "core/RowName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row carries something a careless writer or reader would change: a name with a quote, a
// backslash and a tab, a host count, a fixed network, a row with nothing in it, and free text in
// the third field. The options are not the defaults, so a reader that dropped them would not
// compare equal.
const Plan Sample{"192.168.1.0/24",
                  {true, false, 20},
                  {{"销售部 \"A\"\\\t", "50", "192.168.1.0/26"},
                   {"服务器", "192.168.1.64/28", ""},
                   {"", "", ""},
                   {"链路", "2", "我的答案，随便写"}}};

TEST(PlanFileTest, SavesAndReadsBackEqual)
{
    const auto written = writePlanFile(Sample);
    ASSERT_TRUE(std::holds_alternative<std::string>(written));
    const std::string &text = std::get<std::string>(written);
    // These three checks pin the text itself, with a space after each colon. The host count is a
    // bare number in the file although the plan holds it as the string "50".
    EXPECT_NE(text.find("\"format\": \"tolvane-subnet-plan\""), std::string::npos);
    EXPECT_NE(text.find("\"version\": 2"), std::string::npos);
    EXPECT_NE(text.find("\"hosts\": 50"), std::string::npos);
    const auto read = readPlanFile(text);
    // The streamed message is evaluated only when the assertion fails, so std::get does not throw
    // here for a plan that was read.
    ASSERT_TRUE(std::holds_alternative<Plan>(read)) << std::get<PlanFileError>(read).message;
    EXPECT_EQ(std::get<Plan>(read), Sample);
    // The three bytes are a UTF-8 byte order mark, which the reader has to step over before the
    // JSON begins.
    EXPECT_TRUE(std::holds_alternative<Plan>(readPlanFile("\xEF\xBB\xBF" + text)));
}

// Accepts version 1, keys in another order, an unknown key, a host count in quotes and a file
// without options.
TEST(PlanFileTest, ReadsWhatOtherWritersWrite)
{
    const auto read = readPlanFile(
        R"({"rows":[{"hosts":"050"},{"name":"\u9500\ud83d\ude00","network":"10.0.0.0 255.0.0.0"}],
            "version":1,"format":"tolvane-subnet-plan","parent":"10.0.0.0/8","extra":[1,2]})");
    ASSERT_TRUE(std::holds_alternative<Plan>(read)) << std::get<PlanFileError>(read).message;
    const Plan &plan = std::get<Plan>(read);
    // The count is normalised on reading, so "050" and "50" give equal plans.
    EXPECT_EQ(plan.rows[0].value, "50");
    EXPECT_EQ(plan.rows[1].name, "销😀");
    // A network keeps the form it was written in; the mask is not turned into /8.
    EXPECT_EQ(plan.rows[1].value, "10.0.0.0 255.0.0.0");
    EXPECT_EQ(plan.options, PlanOptions{});
}

struct RefusalCase {
    std::string name;
    std::string file;
    std::string message;
};

class Refusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(Refusal, SaysWhatAndWhere)
{
    const auto read = readPlanFile(GetParam().file);
    // Stops here on a plan, since std::get below would throw for the wrong alternative.
    ASSERT_TRUE(std::holds_alternative<PlanFileError>(read));
    // The whole message is compared, so a change of wording or of a position has to be made in the
    // cases too.
    EXPECT_EQ(std::get<PlanFileError>(read).message, GetParam().message);
}

// An object left open after 76 characters; each case adds its own end. The columns expected below
// count these characters: in "trailing" the x after `"rows": []} ` is character 89.
const std::string Head =
    R"({"format": "tolvane-subnet-plan", "version": 1, "parent": "192.168.1.0/24", )";

// Lines, columns and rows count from 1. "cut_short" fails at column 10, just past the 9 characters
// of its second line. "newer" has no parent or rows, yet the version is what gets reported, so
// that check comes first. The count of twenty digits does not fit 64 bits and is still quoted
// digit for digit. In "hosts_not_whole" the empty second row is accepted and counted, which makes
// the wrong one row 3.
INSTANTIATE_TEST_SUITE_P(
    Files, Refusal,
    testing::Values(
        RefusalCase{"empty", "", "JSON 语法错误，文件第 1 行第 1 列：不认识的值"},
        RefusalCase{"cut_short", Head + "\n\"rows\": [",
                    "JSON 语法错误，文件第 2 行第 10 列：不认识的值"},
        RefusalCase{"not_utf8", "{\"a\": \"\xFF\"}",
                    "JSON 语法错误，文件第 1 行第 8 列：不是 UTF-8 文本"},
        RefusalCase{"trailing", Head + "\"rows\": []} x",
                    "JSON 语法错误，文件第 1 行第 89 列：JSON 之后还有多余的内容"},
        RefusalCase{"too_deep", std::string(100, '['),
                    "JSON 语法错误，文件第 1 行第 66 列：嵌套太深"},
        RefusalCase{"not_a_plan", R"({"rows": []})",
                    "这不是子网规划文件（没有格式名“tolvane-subnet-plan”）"},
        RefusalCase{"array", "[1]", "这不是子网规划文件（没有格式名“tolvane-subnet-plan”）"},
        RefusalCase{"newer", R"({"format": "tolvane-subnet-plan", "version": 3})",
                    "文件的版本 3 比本程序能读的版本 2 新，请用新版程序打开"},
        RefusalCase{"no_version", R"({"format": "tolvane-subnet-plan"})", "缺少版本号（version）"},
        RefusalCase{"odd_version", R"({"format": "tolvane-subnet-plan", "version": 1.5})",
                    "版本号 “1.5” 无效"},
        RefusalCase{"hosts_not_whole", Head + R"("rows": [{"hosts": 5}, {}, {"hosts": "abc"}]})",
                    "规划第 3 行：主机数“abc”不是整数"},
        RefusalCase{"hosts_fraction", Head + R"("rows": [{"hosts": 2.5}]})",
                    "规划第 1 行：主机数“2.5”不是整数"},
        RefusalCase{"hosts_zero", Head + R"("rows": [{"hosts": 0}]})",
                    "规划第 1 行：主机数为 0，至少为 1"},
        RefusalCase{"hosts_too_many", Head + R"("rows": [{"hosts": 99999999999999999999}]})",
                    "规划第 1 行：主机数“99999999999999999999”超出 1..4294967294"},
        RefusalCase{"hosts_true", Head + R"("rows": [{"hosts": true}]})",
                    "规划第 1 行：主机数应为整数，这里是true/false"},
        RefusalCase{"both", Head + R"("rows": [{"hosts": 5, "network": "10.0.0.0/8"}]})",
                    "规划第 1 行：既有主机数（hosts）又有网络（network），只能有一个"},
        RefusalCase{"bad_network", Head + R"("rows": [{"network": "10.0.0.300/8"}]})",
                    "规划第 1 行：网络“10.0.0.300/8”：第4段 300 超出 0..255"},
        RefusalCase{"network_without_prefix", Head + R"("rows": [{"network": "10.0.0.0"}]})",
                    "规划第 1 行：网络“10.0.0.0”缺少掩码位数，应写成 a.b.c.d/p"},
        RefusalCase{"name_number", Head + R"("rows": [{"name": 5}]})",
                    "规划第 1 行 name 应为文字，这里是数字"},
        RefusalCase{"row_not_object", Head + R"("rows": [{}, 7]})",
                    "规划第 2 行应为对象，这里是数字"},
        RefusalCase{"growth", Head + R"("options": {"growthPercent": 1001}})",
                    "预留增长 growthPercent “1001” 不是 0..1000 的整数"},
        RefusalCase{"gateway", Head + R"("options": {"gateway": 1}})",
                    "选项 gateway 应为true/false，这里是数字"}),
    RowName());

TEST(PlanFileTest, WritesNoFileThatWouldNotOpen)
{
    Plan plan = Sample;
    // Neither a count nor a network. The writer refuses it with the same words the reader uses,
    // and index 2 is reported as row 3.
    plan.rows[2].value = "abc";
    const auto written = writePlanFile(plan);
    ASSERT_TRUE(std::holds_alternative<PlanFileError>(written));
    EXPECT_EQ(std::get<PlanFileError>(written).message, "规划第 3 行：主机数“abc”不是整数");
}

} // namespace
