// SPDX-License-Identifier: MIT
// The summarize and acl commands as a shell sees them: what they print, what they say on
// standard error, and their exit statuses.

#include "cli/CommandLine.h"
#include "core/RowName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

namespace {

// Drives the `summarize` and `acl` commands in-process and checks standard output, standard error
// and exit status. Most cases are CommandCase rows that pass through one parameterized test, while
// inputs too large or too irregular for a row are built in tests of their own. Commands that take
// entries from standard input read std::cin, so the tests lend it a string's buffer for the length
// of the call. That buffer is shared by the whole process and must be put back before the string
// stream goes out of scope.
struct CommandCase {
    std::string name;
    std::vector<std::string> arguments; // the command first
    // What std::cin delivers. It plays no part when entries are given as arguments, as the first
    // row shows with its "ignored" line, unless one of them is "-".
    std::string input;
    // Compared whole, so order and line ends count. Rows with status 1 leave it empty, since
    // nothing may reach standard output then.
    std::string output;
    // 0 when the entries were usable, even if a note or a skipped deny line was reported; 2 when
    // at least one entry was wrong, with the remaining ones still printed; 1 for a usage error,
    // where no result is printed.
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
    // These views point into the strings of the row, which the test framework keeps alive for the
    // whole test.
    const std::vector<std::string_view> arguments(row.arguments.begin(), row.arguments.end());
    std::ostringstream out, err;
    // Standard input as the program reads it.
    std::istringstream in(row.input);
    // Installing a buffer also clears the stream's state, so an end of file reached by an earlier
    // row does not carry over into this one.
    std::streambuf *const standardInput = std::cin.rdbuf(in.rdbuf());
    const std::optional<int> status = runCommandLine(arguments, out, err);
    // Must come before `in` is destroyed, or std::cin would be left pointing at a dead buffer for
    // the tests that follow.
    std::cin.rdbuf(standardInput);
    // An empty status equals no number, so a command that returns none fails here as well.
    EXPECT_EQ(status, row.status);
    if (row.status != 1) { // a usage error prints the usage, checked below
        EXPECT_EQ(out.str(), row.output);
    }
    // Only fragments are looked for, so a row can name the part that matters, such as "第2个参数",
    // without repeating the whole message.
    for (const std::string &error : row.errors)
        EXPECT_NE(err.str().find(error), std::string::npos) << err.str();
    // A row without fragments demands complete silence. A row with status 0 that causes a note
    // must therefore list part of it, as configuration_lines does for its deny line.
    if (row.errors.empty()) {
        EXPECT_EQ(err.str(), "");
    }
    // The usage shown has to be that of the command called, which is the first argument, and it
    // belongs on standard error so that a pipe receives nothing.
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
                    {"summarize", "255.255.255.255", "0.0.0.0/32"},
                    "",
                    "0.0.0.0/32\n255.255.255.255/32\n",
                    0,
                    {}},
        CommandCase{"zero_wildcard_argument_is_the_host",
                    {"summarize", "255.255.255.255", "0.0.0.0"},
                    "",
                    "255.255.255.255/32\n",
                    0,
                    {}},
        CommandCase{"mask_argument_as_on_standard_input",
                    {"summarize", "10.1.192.0", "255.255.255.0"},
                    "",
                    "10.1.192.0/24\n",
                    0,
                    {}},
        CommandCase{"wildcard_in_one_argument",
                    {"summarize", "10.0.0.0 0.0.0.255"},
                    "",
                    "10.0.0.0/24\n",
                    0,
                    {}},
        CommandCase{"wildcard_on_standard_input",
                    {"summarize"},
                    "10.0.0.0 0.0.3.255\n",
                    "10.0.0.0/22\n",
                    0,
                    {}},
        CommandCase{"comma_always_separates",
                    {"summarize", "10.0.0.1,224.0.0.0"},
                    "",
                    "10.0.0.1/32\n224.0.0.0/32\n",
                    0,
                    {}},
        CommandCase{"non_contiguous_mask_refused",
                    {"summarize", "10.0.0.5", "10.0.0.0", "255.0.255.0"},
                    "",
                    "10.0.0.5/32\n",
                    2,
                    {"第2个参数 (argument 2) “10.0.0.0 255.0.255.0”：掩码 255.0.255.0 不连续"}},
        CommandCase{"non_contiguous_wildcard_refused",
                    {"summarize"},
                    "10.0.0.5\n10.0.0.0 0.0.255.0\n",
                    "10.0.0.5/32\n",
                    2,
                    {"第2行 (line 2) “10.0.0.0 0.0.255.0”：反掩码 0.0.255.0 不连续"}},
        CommandCase{"own_huawei_acl_read_back",
                    {"summarize"},
                    "rule permit source 10.0.0.5 0.0.0.0\nrule permit source 10.0.0.6 0.0.0.1\n"
                    "rule permit source 10.0.0.8 0.0.0.3\nrule permit source 10.0.0.12 0.0.0.0\n",
                    "10.0.0.5/32\n10.0.0.6/31\n10.0.0.8/30\n10.0.0.12/32\n",
                    0,
                    {}},
        CommandCase{"own_cisco_acl_read_back",
                    {"acl", "--cisco"},
                    "permit host 10.0.0.5\npermit 10.0.0.6 0.0.0.1\npermit 10.0.0.8 0.0.0.3\n"
                    "permit host 10.0.0.12\n",
                    "permit host 10.0.0.5\npermit 10.0.0.6 0.0.0.1\npermit 10.0.0.8 0.0.0.3\n"
                    "permit host 10.0.0.12\n",
                    0,
                    {}},
        CommandCase{"acl_wildcard_is_no_pair_of_hosts",
                    {"acl", "--cisco", "10.0.0.0 0.0.0.255"},
                    "",
                    "permit 10.0.0.0 0.0.0.255\n",
                    0,
                    {}},
        CommandCase{"configuration_lines",
                    {"summarize"},
                    "! edge\naccess-list 10 permit 10.0.0.0 0.0.0.255\n"
                    "access-list 10 deny 10.0.1.0 0.0.0.255\n"
                    "ip prefix-list E seq 5 permit 10.0.2.0/24 le 32\n",
                    "10.0.0.0/24\n10.0.2.0/24\n",
                    0,
                    {"第3行 (line 3) “access-list 10 deny 10.0.1.0 0.0.0.255”：deny",
                     "第4行 (line 4)", "le 32 已忽略"}},
        CommandCase{"host_bits_counted",
                    {"summarize"},
                    "10.1.1.7 255.255.255.0\n10.1.2.9/24\n",
                    "10.1.1.0/24\n10.1.2.0/24\n",
                    0,
                    {"2 个条目带主机位，按所在网络计入（如第 1 行 10.1.1.7 255.255.255.0 → "
                     "10.1.1.0/24）"}},
        CommandCase{"host_bits_of_an_argument",
                    {"acl", "10.1.1.7/24"},
                    "",
                    "rule permit source 10.1.1.0 0.0.0.255\n",
                    0,
                    {"1 个条目带主机位，按所在网络计入（如第1个参数 10.1.1.7/24 → 10.1.1.0/24）"}},
        CommandCase{"byte_order_mark_and_comments",
                    {"summarize"},
                    "\xEF\xBB\xBF# routes\n10.0.0.0/24 # office\n\n!\n10.0.1.0/24\n",
                    "10.0.0.0/23\n",
                    0,
                    {}},
        CommandCase{"dash_is_standard_input",
                    {"summarize", "10.0.2.0/24", "-"},
                    "10.0.0.0/23\n",
                    "10.0.0.0/23\n10.0.2.0/24\n",
                    0,
                    {}},
        CommandCase{
            "acl_dash", {"acl", "-"}, "10.0.0.5\n", "rule permit source 10.0.0.5 0.0.0.0\n", 0, {}},
        CommandCase{"max_one", {"summarize", "--max", "1"}, Three, "172.16.0.0/22\n", 0, {}},
        // Both families: IPv4 first, each in address order, IPv6 in its canonical form; K
        // holds for each family on its own.
        CommandCase{"families_apart",
                    {"summarize"},
                    "2001:DB8:0:1::/64\n10.0.1.0/24\n2001:db8::/64\n10.0.0.0/24\n::1\n",
                    "10.0.0.0/23\n::1/128\n2001:db8::/63\n",
                    0,
                    {}},
        CommandCase{"max_per_family",
                    {"summarize", "--max", "1"},
                    "2001:db8::/64\n2001:db8:0:3::/64\n" + Three,
                    "172.16.0.0/22\n2001:db8::/62\n",
                    0,
                    {}},
        CommandCase{"ipv6_absorbed",
                    {"summarize", "--max", "1", "--absorbed"},
                    "2001:db8::/64\n2001:db8:0:3::/64\n",
                    "2001:db8:0:1::/64\n2001:db8:0:2::/64\n",
                    0,
                    {}},
        CommandCase{"ipv6_range_fewest_prefixes",
                    {"summarize", "2001:db8::5-2001:db8::c"},
                    "",
                    "2001:db8::5/128\n2001:db8::6/127\n2001:db8::8/126\n2001:db8::c/128\n",
                    0,
                    {}},
        CommandCase{"ipv6_wrong_entry_says_why",
                    {"summarize"},
                    "2001:db8::/64\n2001:db8::/129\n",
                    "2001:db8::/64\n",
                    2,
                    {"第2行 (line 2) “2001:db8::/129”：前缀长度 129 超出 0..128"}},
        CommandCase{"acl_both_families",
                    {"acl"},
                    "2001:db8::/32\n2001:db9::1\n10.0.0.5\n",
                    "rule permit source 10.0.0.5 0.0.0.0\nrule permit ipv6 source 2001:db8::/32\n"
                    "rule permit ipv6 source 2001:db9::1/128\n",
                    0,
                    {}},
        CommandCase{"acl_cisco_both_families",
                    {"acl", "--cisco"},
                    "2001:db8::/32\n2001:db9::1\n10.0.0.5\n",
                    "permit host 10.0.0.5\npermit ipv6 2001:db8::/32 any\n"
                    "permit ipv6 2001:db9::1/128 any\n",
                    0,
                    {}},
        CommandCase{"own_ipv6_acl_read_back",
                    {"summarize"},
                    "rule permit ipv6 source 2001:db8::/33\npermit ipv6 2001:db8:8000::/33 any\n",
                    "2001:db8::/32\n",
                    0,
                    {}},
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
        CommandCase{"max_beyond_any_list_is_no_limit",
                    {"summarize", "--max=99999999999999999999"},
                    Three,
                    "172.16.0.0/23\n172.16.3.0/24\n",
                    0,
                    {}},
        CommandCase{"max_negative", {"summarize", "--max=-3"}, "", "", 1, {"“-3”"}},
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

// Standard input is read a block at a time: lines keep their numbers across blocks, an entry
// cut by a block's end is read whole, and what each block says (a wrong entry, a deny line,
// entries with host bits) is said once, whichever block it is in.
TEST(Cli, StandardInputAcrossBlocks)
{
    // Keyed by line number, far apart in the input. Two lines carry host bits, one is a deny rule
    // and one has an octet of 256, so each kind of message has a known line to name.
    const std::map<int, std::string> special{{100000, "10.0.1.7/24"},
                                             {150000, "deny 10.9.0.0 0.0.255.255"},
                                             {250000, "10.0.0.256"},
                                             {280000, "10.0.2.7/24"}};
    std::string text;
    // Each ordinary line is 12 bytes with its line end, so the input comes to about 3.6 million
    // bytes. All of them name the same host, which keeps the expected result short.
    for (int line = 1; line <= 300000; ++line) {
        const auto at = special.find(line);
        text += (at == special.end() ? "10.0.0.5/32" : at->second) + "\n";
    }
    text += "10.0.0.4"; // no line end at the very end
    std::ostringstream out, err;
    std::istringstream in(text);
    std::streambuf *const standardInput = std::cin.rdbuf(in.rdbuf());
    const std::vector<std::string_view> arguments{"summarize"};
    EXPECT_EQ(runCommandLine(arguments, out, err), 2);
    std::cin.rdbuf(standardInput);
    EXPECT_EQ(out.str(), "10.0.0.4/31\n10.0.1.0/24\n10.0.2.0/24\n");
    EXPECT_EQ(err.str(), "tolvane-subnet summarize: 第150000行 (line 150000) “deny 10.9.0.0 "
                         "0.0.255.255”：deny 规则不计入汇总\n"
                         "tolvane-subnet summarize: 第250000行 (line 250000) “10.0.0.256”：第4段 "
                         "256 超出 0..255\n"
                         "tolvane-subnet summarize: 提示：2 个条目带主机位，按所在网络计入（如第 "
                         "100000 行 10.0.1.7/24 → 10.0.1.0/24）\n");
}

// Returns standard output and hands back the other two results through the references, overwriting
// what they held. std::cin has its own buffer again on return, so calls can follow one another.
std::string RunOnInput(const std::vector<std::string_view> &arguments, const std::string &input,
                       std::string &errors, std::optional<int> &status)
{
    std::ostringstream out, err;
    std::istringstream in(input);
    std::streambuf *const standardInput = std::cin.rdbuf(in.rdbuf());
    status = runCommandLine(arguments, out, err);
    std::cin.rdbuf(standardInput);
    errors = err.str();
    return out.str();
}

// However many entries are wrong, a hundred are named, then how many more; what is quoted
// reaches the terminal without its control characters.
TEST(Cli, MessagesAreCappedAndQuotedSafely)
{
    std::string text;
    // Each line holds an escape sequence that would set a terminal's title, then its own number,
    // so the quoted text can be matched to its line.
    for (int line = 1; line <= 250; ++line)
        text += "bad\x1B]0;title\a" + std::to_string(line) + "\n";
    // One good entry after all the wrong ones shows that reading goes on once the limit on
    // messages is reached.
    text += "10.0.0.0/24\n";
    std::string errors;
    std::optional<int> status;
    EXPECT_EQ(RunOnInput({"summarize"}, text, errors, status), "10.0.0.0/24\n");
    EXPECT_EQ(status, 2);
    // A hundred named entries plus one closing line, which counts the other 250 - 100 = 150.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 101) << errors;
    // Escape and bell appear as the visible texts \x1B and \x07; the 100 right after \x07 is the
    // line's own number.
    EXPECT_NE(errors.find("第100行 (line 100) “bad\\x1B]0;title\\x07100”"), std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("第101行"), std::string::npos);
    EXPECT_NE(errors.find("tolvane-subnet summarize: 还有 150 条有误\n"), std::string::npos);
    // The cast matters where char is signed: the bytes of the Chinese text would be negative there
    // and pass for control characters. Line ends are allowed because they part the messages.
    for (const char c : errors)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << int(c);
}

// A line longer than the reader holds at once is read in pieces, cut between entries: the
// networks it lists are the same as on lines of their own.
TEST(Cli, OneLongLineReadsLikeManyLines)
{
    std::string line, lines;
    for (std::uint32_t i = 0; i < 200000; ++i) {
        const std::string entry = "10." + std::to_string(i >> 16) + "." +
                                  std::to_string(i >> 8 & 255) + "." + std::to_string(i & 255);
        // All three forms mean one host: a full mask, a zero wildcard, or nothing. If the line
        // were cut between an address and its mask, the mask would be read as a host of its own
        // and show up in the result.
        const std::string mask = i % 3 == 0 ? " 255.255.255.255" : i % 3 == 1 ? " 0.0.0.0" : "";
        line += entry + mask + (i % 2 ? " " : ",");
        lines += entry + mask + "\n";
    }
    std::string errors, linesErrors;
    std::optional<int> status, linesStatus;
    const std::string merged = RunOnInput({"summarize"}, line, errors, status);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(merged, RunOnInput({"summarize"}, lines, linesErrors, linesStatus));
    EXPECT_EQ(merged, "10.0.0.0/15\n10.2.0.0/16\n10.3.0.0/21\n10.3.8.0/22\n10.3.12.0/24\n"
                      "10.3.13.0/26\n");
}

TEST(Cli, HelpListsBothCommands)
{
    // Help that was asked for goes to standard output with status 0, unlike the usage that follows
    // a wrong option.
    for (const std::string_view command : {"summarize", "acl"}) {
        std::ostringstream out, err;
        const std::vector<std::string_view> help{command, "--help"};
        EXPECT_EQ(runCommandLine(help, out, err), 0);
        // Position 0 means that the usage line opens the output, with nothing printed before it.
        EXPECT_EQ(out.str().find("用法：tolvane-subnet " + std::string(command)), 0U);
        EXPECT_EQ(err.str(), "");
    }
    std::ostringstream out, err;
    const std::vector<std::string_view> help{"--help"};
    EXPECT_EQ(runCommandLine(help, out, err), 0);
    // Only the synopsis of each command is looked for, anywhere in the text, so the wording around
    // it can change freely.
    EXPECT_NE(out.str().find("summarize [--max K] [--absorbed] [ENTRY...]"), std::string::npos);
    EXPECT_NE(out.str().find("acl [--huawei|--cisco] [ENTRY...]"), std::string::npos);
}

} // namespace
