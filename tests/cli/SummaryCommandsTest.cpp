// SPDX-License-Identifier: MIT
// The summarize and acl commands as a shell sees them: what they print, what they say on
// standard error, and their exit statuses.

#include "cli/CommandLine.h"
#include "core/RowName.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

struct CommandCase {
    std::string name;
    std::vector<std::string> arguments; // the command first
    std::string input;
    std::string output;
    int status;
    std::vector<std::string> errors; // each must appear on standard error
};

// A failing row names itself instead of dumping its bytes.
void PrintTo(const CommandCase &row, std::ostream *out)
{
    *out << row.name;
}

class Commands : public testing::TestWithParam<CommandCase>
{
};

TEST_P(Commands, PrintAndExitAsDocumented)
{
    const CommandCase &row = GetParam();
    const std::vector<std::string_view> arguments(row.arguments.begin(), row.arguments.end());
    std::ostringstream out, err;
    // Standard input as the program reads it.
    std::istringstream in(row.input);
    std::streambuf *const standardInput = std::cin.rdbuf(in.rdbuf());
    const std::optional<int> status = runCommandLine(arguments, out, err);
    std::cin.rdbuf(standardInput);
    EXPECT_EQ(status, row.status);
    if (row.status != 1) { // a usage error prints the usage, checked below
        EXPECT_EQ(out.str(), row.output);
    }
    for (const std::string &error : row.errors)
        EXPECT_NE(err.str().find(error), std::string::npos) << err.str();
    if (row.errors.empty()) {
        EXPECT_EQ(err.str(), "");
    }
    if (row.status == 1) {
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("用法：tolvane-subnet " + row.arguments[0]), std::string::npos);
    }
}

const std::string Three = "172.16.0.0/24\n172.16.1.0/24\n172.16.3.0/24\n";

INSTANTIATE_TEST_SUITE_P(
    Cli, Commands,
    testing::Values(
        CommandCase{"merge_arguments",
                    {"summarize", "10.1.192.0/24", "10.1.193.0/24"},
                    "ignored\n",
                    "10.1.192.0/23\n",
                    0,
                    {}},
        CommandCase{
            "merge_standard_input", {"summarize"}, Three, "172.16.0.0/23\n172.16.3.0/24\n", 0, {}},
        CommandCase{"host_keeps_its_prefix", {"summarize", "10.0.0.5"}, "", "10.0.0.5/32\n", 0, {}},
        CommandCase{"odd_range",
                    {"summarize", "10.0.0.5-10.0.0.12"},
                    "",
                    "10.0.0.5/32\n10.0.0.6/31\n10.0.0.8/30\n10.0.0.12/32\n",
                    0,
                    {}},
        CommandCase{"edges",
                    {"summarize", "255.255.255.255", "0.0.0.0"},
                    "",
                    "0.0.0.0/32\n255.255.255.255/32\n",
                    0,
                    {}},
        CommandCase{"max_one", {"summarize", "--max", "1"}, Three, "172.16.0.0/22\n", 0, {}},
        CommandCase{
            "max_joined", {"summarize", "--max=2"}, Three, "172.16.0.0/23\n172.16.3.0/24\n", 0, {}},
        CommandCase{"max_one_absorbed",
                    {"summarize", "--absorbed", "--max", "1"},
                    Three,
                    "172.16.2.0/24\n",
                    0,
                    {}},
        CommandCase{"exact_absorbs_nothing", {"summarize", "--absorbed"}, Three, "", 0, {}},
        CommandCase{"single_of_the_example",
                    {"summarize", "--max", "1", "--absorbed", "10.1.193.0/24", "10.1.194.0/24",
                     "10.1.196.0/24", "10.1.198.0/24"},
                    "",
                    "10.1.192.0/24\n10.1.195.0/24\n10.1.197.0/24\n10.1.199.0/24\n",
                    0,
                    {}},
        CommandCase{"empty_input", {"summarize"}, "", "", 0, {}},
        CommandCase{"wrong_line_rest_summarized",
                    {"summarize"},
                    "10.1.192.0/24\n10.1.300.0/24\n10.1.193.0/24\n",
                    "10.1.192.0/23\n",
                    2,
                    {"第2行 (line 2)", "10.1.300.0/24", "第3段 300 超出 0..255"}},
        CommandCase{"wrong_argument_rest_summarized",
                    {"summarize", "10.0.0.1", "bogus", "10.0.0.0"},
                    "",
                    "10.0.0.0/31\n",
                    2,
                    {"第2个参数 (argument 2)", "bogus"}},
        CommandCase{"dash_entry_is_an_entry", {"summarize", "-10.0.0.1"}, "", "", 2, {"第1个参数"}},
        CommandCase{"double_dash_ends_options", {"summarize", "--", "--max"}, "", "", 2, {"--max"}},
        CommandCase{"unknown_option", {"summarize", "--maximum", "3"}, "", "", 1, {"--maximum"}},
        CommandCase{"max_without_value", {"summarize", "--max"}, "", "", 1, {"--max"}},
        CommandCase{"max_zero", {"summarize", "--max", "0"}, "", "", 1, {"--max “0”"}},
        CommandCase{"max_not_a_number", {"summarize", "--max", "x"}, "", "", 1, {"--max “x”"}},
        CommandCase{"max_too_big", {"summarize", "--max=4294967296"}, "", "", 1, {"“4294967296”"}},
        CommandCase{
            "acl_huawei_default",
            {"acl", "192.168.1.0/24", "10.0.0.5"},
            "",
            "rule permit source 10.0.0.5 0.0.0.0\nrule permit source 192.168.1.0 0.0.0.255\n",
            0,
            {}},
        CommandCase{"acl_cisco_range",
                    {"acl", "--cisco", "10.0.0.5-10.0.0.12"},
                    "",
                    "permit host 10.0.0.5\npermit 10.0.0.6 0.0.0.1\npermit 10.0.0.8 0.0.0.3\n"
                    "permit host 10.0.0.12\n",
                    0,
                    {}},
        CommandCase{"acl_standard_input",
                    {"acl", "--huawei"},
                    "192.168.1.0 255.255.255.0\n",
                    "rule permit source 192.168.1.0 0.0.0.255\n",
                    0,
                    {}},
        CommandCase{"acl_wrong_entry",
                    {"acl", "--cisco", "10.0.0.5", "10.0.0.9-10.0.0.1"},
                    "",
                    "permit host 10.0.0.5\n",
                    2,
                    {"第2个参数", "起点大于终点"}},
        CommandCase{
            "acl_both_forms", {"acl", "--huawei", "--cisco", "10.0.0.5"}, "", "", 1, {"--cisco"}},
        CommandCase{
            "acl_unknown_option", {"acl", "--juniper", "10.0.0.5"}, "", "", 1, {"--juniper"}}),
    RowName{});

// Standard input is read a block at a time: lines keep their numbers across blocks, and an
// entry cut by a block's end is read whole.
TEST(Cli, StandardInputAcrossBlocks)
{
    std::string text;
    for (int line = 1; line <= 300000; ++line)
        text += line == 250000 ? "10.0.0.256\n" : "10.0.0.5/32\n";
    text += "10.0.0.4"; // no line end at the very end
    std::ostringstream out, err;
    std::istringstream in(text);
    std::streambuf *const standardInput = std::cin.rdbuf(in.rdbuf());
    const std::vector<std::string_view> arguments{"summarize"};
    EXPECT_EQ(runCommandLine(arguments, out, err), 2);
    std::cin.rdbuf(standardInput);
    EXPECT_EQ(out.str(), "10.0.0.4/31\n");
    const std::string errors = err.str();
    EXPECT_EQ(errors.find("tolvane-subnet summarize: 第250000行 (line 250000)"), 0U) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
}

TEST(Cli, HelpListsBothCommands)
{
    for (const std::string_view command : {"summarize", "acl"}) {
        std::ostringstream out, err;
        const std::vector<std::string_view> help{command, "--help"};
        EXPECT_EQ(runCommandLine(help, out, err), 0);
        EXPECT_EQ(out.str().find("用法：tolvane-subnet " + std::string(command)), 0U);
        EXPECT_EQ(err.str(), "");
    }
    std::ostringstream out, err;
    const std::vector<std::string_view> help{"--help"};
    EXPECT_EQ(runCommandLine(help, out, err), 0);
    EXPECT_NE(out.str().find("summarize [--max K] [--absorbed] [ENTRY...]"), std::string::npos);
    EXPECT_NE(out.str().find("acl [--huawei|--cisco] [ENTRY...]"), std::string::npos);
}

} // namespace
