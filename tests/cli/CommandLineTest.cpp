// SPDX-License-Identifier: MIT
// The command line through the library the program calls: which arguments are commands, the
// output of plan and split, and the exit statuses with their messages.

#include "cli/CommandLine.h"
#include "core/RowName.h"
#include "core/text/DisplayWidth.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the command line inside the test process and compares its status, standard output and
// standard error with literal texts. Commands go through run, which hands string streams to
// runCommandLine and returns what they caught; the full-disk test calls it directly with a stream
// that refuses writes. An empty status means the arguments belong to the window; 0 is success, 1 a
// usage, file or write error, and 2 a plan with a row that does not fit. Two parameterized suites
// hold tables of wrong arguments with the first line of the message each must give.
struct Outcome {
    std::optional<int> status;
    std::string out, err;
};

Outcome run(std::vector<std::string_view> arguments)
{
    std::ostringstream out, err;
    Outcome r;
    r.status = runCommandLine(arguments, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(CommandLineTest, TheWindowsArgumentsStartTheWindow)
{
    const std::string planFile = testing::TempDir() + "plan-without-suffix";
    // The temporary stream closes the file at the end of this statement, so it exists when the
    // loop runs. It has no .json suffix: being an existing file must be enough, whereas plan.json
    // is accepted without the test creating it.
    std::ofstream(planFile) << "{}";
    for (const auto &arguments : std::vector<std::vector<std::string_view>>{
             {},
             {"-platform", "offscreen"},
             {"--platform=offscreen", "-reverse"},
             {"-style", "Fusion", "规划.JSON"},
             {"plan.json"},
             {planFile},
             {"--open-window", "plan"},
             {"-platform", "offscreen", "--open-window=summary"},
             {"--open-window", "ipv6"}}) {
        const Outcome r = run(arguments);
        // The first case has no arguments, so the failure message must not index into it.
        EXPECT_FALSE(r.status) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_EQ(r.out + r.err, "");
    }
    std::remove(planFile.c_str());
}

struct UnknownCase {
    std::string name;
    std::vector<std::string_view> arguments;
    std::string message; // the first line on standard error
};

class Unknown : public testing::TestWithParam<UnknownCase>
{
};

// Anything else is no command and opens no window: a usage error that names the word.
TEST_P(Unknown, IsAUsageErrorNamingTheNearestCommand)
{
    const Outcome r = run(GetParam().arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), GetParam().message);
    EXPECT_NE(r.err.find("用法：tolvane-subnet"), std::string::npos);
}

// A near miss gets a suggestion: splt lacks a letter, summraize has two swapped, Plan differs in
// case. route and --csv are near nothing, so the message lists the four commands. After Qt options
// the bad word is called an argument (参数) instead of a command (命令). --open-window without a name
// counts as an unknown command, although with one it starts the window. The escape byte must come
// back as the visible text \x1B, or quoting the argument would clear the terminal's screen.
INSTANTIATE_TEST_SUITE_P(
    FirstWord, Unknown,
    testing::Values(
        UnknownCase{"typo",
                    {"splt", "10.0.0.0/8", "24"},
                    "tolvane-subnet: 未知的命令 “splt”，是不是 split？"},
        UnknownCase{"swapped_letters",
                    {"summraize"},
                    "tolvane-subnet: 未知的命令 “summraize”，是不是 summarize？"},
        UnknownCase{"other_case", {"Plan"}, "tolvane-subnet: 未知的命令 “Plan”，是不是 plan？"},
        UnknownCase{"far_from_any",
                    {"route", "10.0.0.0/8"},
                    "tolvane-subnet: 未知的命令 “route”；命令有 plan、split、summarize、acl"},
        UnknownCase{"command_option_first",
                    {"--csv"},
                    "tolvane-subnet: 未知的命令 “--csv”；命令有 plan、split、summarize、acl"},
        UnknownCase{"after_qt_options",
                    {"-platform", "offscreen", "aclx"},
                    "tolvane-subnet: 未知的参数 “aclx”，是不是 acl？"},
        UnknownCase{
            "window_name_missing",
            {"--open-window"},
            "tolvane-subnet: 未知的命令 “--open-window”；命令有 plan、split、summarize、acl"},
        UnknownCase{"control_characters",
                    {"\x1B[2Jx"},
                    "tolvane-subnet: 未知的命令 “\\x1B[2Jx”；命令有 plan、split、summarize、acl"}),
    RowName());

TEST(CommandLineTest, VersionNamesTheProgram)
{
    const Outcome r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 tries only the start of the text, so a result of 0 means the output
    // begins with the name.
    EXPECT_EQ(r.out.rfind("tolvane-subnet ", 0), 0U) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.err, "");
}

// Standard output that takes nothing (a full disk): the system's reason, and status 1.
TEST(CommandLineTest, AFailedWriteIsAFailure)
{
    // Has no buffer, so the stream hands characters straight to overflow or xsputn, and both
    // refuse. Each sets errno as a failing write would, because the message must quote the
    // system's reason.
    struct Full : std::streambuf {
        int overflow(int) override
        {
            errno = ENOSPC;
            return traits_type::eof();
        }
        std::streamsize xsputn(const char *, std::streamsize) override
        {
            errno = ENOSPC;
            return 0;
        }
    };
    for (const auto &arguments :
         std::vector<std::vector<std::string_view>>{{"--help"},
                                                    {"--version"},
                                                    {"split", "--help"},
                                                    {"split", "10.0.0.0/8", "24"},
                                                    {"plan", "10.0.0.0/24", "50", "--csv"}}) {
        Full full;
        std::ostream out(&full);
        std::ostringstream err;
        // The arguments are all valid, so status 1 can come only from the write, for help and
        // version as much as for results.
        EXPECT_EQ(runCommandLine(arguments, out, err), 1) << arguments[0];
        EXPECT_NE(err.str().find("写标准输出失败（" + std::string(std::strerror(ENOSPC)) + "）"),
                  std::string::npos)
            << err.str();
    }
}

TEST(CommandLineTest, HelpListsTheCommandsWithExamples)
{
    for (const std::string_view help : {"--help", "-h", "help"}) {
        const Outcome r = run({help});
        EXPECT_EQ(r.status, 0);
        for (const char *text : {"plan PARENT ROW...", "split NETWORK PREFIX",
                                 "tolvane-subnet plan 192.168.1.0/24 销售部=50",
                                 "tolvane-subnet split 10.0.0.0/8 24 --csv"})
            EXPECT_NE(r.out.find(text), std::string::npos) << help << ": " << text;
    }
    const Outcome command = run({"split", "--help"});
    EXPECT_EQ(command.status, 0);
    // After a command name, --help starts with that command's own usage, and the absent NETWORK
    // and PREFIX are no error.
    EXPECT_EQ(command.out.rfind("用法：tolvane-subnet split NETWORK PREFIX [--csv]", 0), 0U);
}

// The nine columns of an IPv4 plan, with the CRLF line ends of the CSV output; an IPv6 plan has a
// header of its own. A row with nothing to say in a column still keeps its comma.
const std::string PlanHeader =
    "名称,需要主机数,子网,子网掩码,第一个可用地址,最后一个可用地址,广播地址,可用主机数,未用\r\n";

TEST(CommandLineTest, PlanCsvInTheGivenOrderThenTheFreeBlocks)
{
    // Output follows the given order, but placement does not. 50 hosts take .0/26 and the fixed
    // row holds .64 to .79; 30 hosts need 32 addresses, and the next multiple of 32 is .96; the
    // two-host link fits the gap at .80. The last column is what remains, 62 - 50 = 12, and stays
    // empty for the fixed row, which asks for no number. Free blocks come last, by address.
    const Outcome r = run(
        {"plan", "192.168.1.0/24", "链路=2", "销售部=50", "服务器=192.168.1.64/28", "30", "--csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, PlanHeader +
                         "链路,2,192.168.1.80/30,255.255.255.252,192.168.1.81,192.168.1.82,"
                         "192.168.1.83,2,0\r\n"
                         "销售部,50,192.168.1.0/26,255.255.255.192,192.168.1.1,192.168.1.62,"
                         "192.168.1.63,62,12\r\n"
                         "服务器,,192.168.1.64/28,255.255.255.240,192.168.1.65,192.168.1.78,"
                         "192.168.1.79,14,\r\n"
                         ",30,192.168.1.96/27,255.255.255.224,192.168.1.97,192.168.1.126,"
                         "192.168.1.127,30,0\r\n"
                         "空闲,,192.168.1.84/30,255.255.255.252,192.168.1.85,192.168.1.86,"
                         "192.168.1.87,2,\r\n"
                         "空闲,,192.168.1.88/29,255.255.255.248,192.168.1.89,192.168.1.94,"
                         "192.168.1.95,6,\r\n"
                         "空闲,,192.168.1.128/25,255.255.255.128,192.168.1.129,192.168.1.254,"
                         "192.168.1.255,126,\r\n");
}

TEST(CommandLineTest, PlanOfAnIpv6ParentWritesItsOwnColumns)
{
    // The 3 means three /64s; grown by a tenth they still fit in four, a /62, which --nibble
    // widens to /60, that is 2^68 addresses. The requested /62 is widened as well, but the fixed
    // /57 stays as given. --by-address orders the rows only: the free blocks still follow them,
    // although 2001:db8:0:20::/59 lies before 2001:db8:0:80::/57.
    const Outcome r =
        run({"plan", "2001:db8::/56", "总部=3", "分部=/62", "实验室=2001:db8:0:80::/57", "--nibble",
             "--growth", "10", "--csv", "--by-address"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "名称,请求,子网,第一个地址,最后一个地址,地址数\r\n"
              "总部,3,2001:db8::/60,2001:db8::,2001:db8:0:f:ffff:ffff:ffff:ffff,"
              "295147905179352825856\r\n"
              "分部,/62,2001:db8:0:10::/60,2001:db8:0:10::,2001:db8:0:1f:ffff:ffff:ffff:ffff,"
              "295147905179352825856\r\n"
              "实验室,2001:db8:0:80::/57,2001:db8:0:80::/57,2001:db8:0:80::,"
              "2001:db8:0:ff:ffff:ffff:ffff:ffff,2361183241434822606848\r\n"
              "空闲,,2001:db8:0:20::/59,2001:db8:0:20::,2001:db8:0:3f:ffff:ffff:ffff:ffff,"
              "590295810358705651712\r\n"
              "空闲,,2001:db8:0:40::/58,2001:db8:0:40::,2001:db8:0:7f:ffff:ffff:ffff:ffff,"
              "1180591620717411303424\r\n");
    // Two /64s make a /63, twice the size of the parent, so the row cannot fit: status 2, unlike
    // the 1 of a usage error.
    const Outcome full = run({"plan", "2001:db8::/64", "a=2"});
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "第 1 行放不下：需要 2 个 /64，要 /63，比父网络 /64 大\n");
}

TEST(CommandLineTest, PlanOptionsAndOrderByAddress)
{
    // With --p2p31 both addresses of a /31 are usable, so two hosts need no /30 and the row with
    // one host has 1 left over. The broadcast column then repeats the last address. --growth=0
    // also covers the form with an equals sign.
    const Outcome r = run(
        {"plan", "10.0.0.0/29", "a=2", "b=1", "--p2p31", "--by-address", "--csv", "--growth=0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, PlanHeader +
                         "a,2,10.0.0.0/31,255.255.255.254,10.0.0.0,10.0.0.1,10.0.0.1,2,0\r\n"
                         "b,1,10.0.0.2/31,255.255.255.254,10.0.0.2,10.0.0.3,10.0.0.3,2,1\r\n"
                         "空闲,,10.0.0.4/30,255.255.255.252,10.0.0.5,10.0.0.6,10.0.0.7,2,\r\n");
    // 51 grown by 20 percent is 61.2, rounded up to 62; the gateway makes it 63, one more than the
    // 62 hosts of a /26, so the row gets a /25. The column shows the 63, not the 51 typed.
    const Outcome grown =
        run({"plan", "10.0.0.0/24", "51", "--growth", "20", "--gateway", "--csv"});
    EXPECT_NE(grown.out.find(",63,10.0.0.0/25,"), std::string::npos) << grown.out;
}

TEST(CommandLineTest, PlanThatDoesNotFitIsStillPrintedWithStatusTwo)
{
    // -5 must reach the plan as a row, not be refused as an unknown option. The 200 hosts take the
    // whole /24 and leave 254 - 200 = 54; the 100 find no room. Rows that cannot be read keep
    // their place, with the reason in the subnet column.
    const Outcome r = run({"plan", "192.168.1.0/24", "200", "100", "abc", "-5", "--csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, PlanHeader + ",200,192.168.1.0/24,255.255.255.0,192.168.1.1,192.168.1.254,"
                                  "192.168.1.255,254,54\r\n"
                                  ",100,放不下,,,,,,\r\n"
                                  ",,主机数“abc”不是整数,,,,,,\r\n"
                                  ",,主机数“-5”不能为负,,,,,,\r\n");
    // 256 addresses for the first row and 128 for the second make 384, more than the parent's 256
    // and within the 512 of a /23. The two unreadable rows add nothing.
    EXPECT_NE(r.err.find("384 个地址，父网络有 256 个，/23 才放得下"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("第 2 行放不下"), std::string::npos) << r.err;

    const Outcome table = run({"plan", "192.168.1.0/24", "200", "100"});
    EXPECT_EQ(table.status, 2);
    EXPECT_NE(table.out.find("放不下"), std::string::npos);
    EXPECT_NE(table.out.find("/23 才放得下"), std::string::npos);
    EXPECT_NE(table.err.find("第 2 行放不下："), std::string::npos) << table.err;
}

// A fixed row's addresses count in what the rows need: 128 fixed and 256 requested need a /23.
TEST(CommandLineTest, PlanSummaryCountsFixedRows)
{
    // The fixed /25 must be in the sum: the 200 hosts alone ask for 256 addresses, which would
    // look like a fit for the /24.
    const Outcome r = run({"plan", "10.20.0.0/24", "f=10.20.0.0/25", "甲=200", "--csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("需要 384 个地址，父网络有 256 个，/23 才放得下"), std::string::npos)
        << r.err;
}

TEST(CommandLineTest, TerminalTableCountsChineseAsTwoColumns)
{
    // Width is counted in terminal columns, not bytes or characters: a（1） is 1 + 2 + 1 + 2 = 6,
    // since the full-width brackets take two each.
    for (const auto &[text, width] : std::vector<std::pair<std::string, std::size_t>>{
             {"销售部", 6},
             {"a（1）", 6},
             {"☕", 2},              // emoji presentation
             {"😀 ok", 5},           // beyond the basic plane
             {"e\u0301", 1},        // a combining mark takes none
             {"한국", 4},           // Hangul
             {"\u3000x", 3},        // the ideographic space
             {"ｅ", 2},             // full-width Latin
             {"10.0.0.0/8", 10}}) { // the fast path
        EXPECT_EQ(displayWidth(text), width) << text;
    }
    const Outcome r = run({"plan", "192.168.1.0/24", "销售部=50", "ab=2"});
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string header, sales, ab;
    std::getline(lines, header);
    std::getline(lines, sales);
    std::getline(lines, ab);
    // The 子网 column starts at the same terminal column on every line.
    const auto column = [](const std::string &line, std::string_view cell) {
        // Measures what stands before the cell. A byte offset alone would not do: 销售部 is nine
        // bytes in UTF-8 but six columns wide.
        return displayWidth(line.substr(0, line.find(cell)));
    };
    EXPECT_EQ(column(header, "子网"), column(sales, "192.168.1.0/26"));
    EXPECT_EQ(column(header, "子网"), column(ab, "192.168.1.64/30"));
    // The last cell is 62 - 50 = 12, so the line must end in its 2 and not in padding.
    EXPECT_EQ(sales.back(), '2') << "no spaces at the end of a line";
}

TEST(CommandLineTest, PlanFromAFile)
{
    const std::string path = testing::TempDir() + "plan-command.json";
    std::ofstream(path, std::ios::binary)
        << R"({"format": "tolvane-subnet-plan", "version": 1, "parent": "192.168.1.0/24",
              "options": {"gateway": true}, "rows": [{"name": "x", "hosts": 61}]})";
    const Outcome r = run({"plan", "--file", path, "--csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    // 61 hosts and the gateway from the file's options make 62, exactly what a /26 holds, so the
    // options must have been read along with the rows.
    EXPECT_NE(r.out.find("x,62,192.168.1.0/26,"), std::string::npos) << r.out;

    // "-" is standard input.
    std::ifstream file(path, std::ios::binary);
    // cin reads from the file's buffer until its own is put back. That must happen before file
    // goes out of scope, or cin would keep a dangling pointer for the tests that follow.
    std::streambuf *const standardInput = std::cin.rdbuf(file.rdbuf());
    const Outcome piped = run({"plan", "--file", "-", "--csv"});
    std::cin.rdbuf(standardInput);
    EXPECT_EQ(piped.out, r.out);

    // Opening for output truncates the file, so this must come after both runs that read the plan.
    std::ofstream(path, std::ios::binary) << R"({"format": "tolvane-subnet-plan", "version": 9})";
    const Outcome newer = run({"plan", "--file", path});
    EXPECT_EQ(newer.status, 1);
    EXPECT_NE(newer.err.find("--file “" + path + "”：文件的版本 9"), std::string::npos)
        << newer.err;
    std::remove(path.c_str());
}

TEST(CommandLineTest, SplitListsEveryRowOfAnyBlock)
{
    // 18 - 16 = 2 more bits give four rows, 64 apart in the third octet, each with 16384 - 2 =
    // 16382 hosts. The prefix is accepted with a slash here and without one below.
    const Outcome r = run({"split", "10.20.0.0/16", "/18", "--csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "序号,子网,第一个可用地址,最后一个可用地址,广播地址,可用主机数\r\n"
                     "0,10.20.0.0/18,10.20.0.1,10.20.63.254,10.20.63.255,16382\r\n"
                     "1,10.20.64.0/18,10.20.64.1,10.20.127.254,10.20.127.255,16382\r\n"
                     "2,10.20.128.0/18,10.20.128.1,10.20.191.254,10.20.191.255,16382\r\n"
                     "3,10.20.192.0/18,10.20.192.1,10.20.255.254,10.20.255.255,16382\r\n");
    const Outcome table = run({"split", "192.168.1.0/24", "25"});
    EXPECT_EQ(
        table.out,
        "序号  子网              第一个可用地址  最后一个可用地址  广播地址       可用主机数\n"
        "0     192.168.1.0/25    192.168.1.1     192.168.1.126     192.168.1.127  126\n"
        "1     192.168.1.128/25  192.168.1.129   192.168.1.254     192.168.1.255  126\n");
}

struct UsageCase {
    std::string name;
    std::vector<std::string_view> arguments;
    std::string message; // the first line on standard error
};

class Usage : public testing::TestWithParam<UsageCase>
{
};

TEST_P(Usage, NamesTheArgumentAndExitsWithOne)
{
    const Outcome r = run(GetParam().arguments);
    EXPECT_EQ(r.status, 1);
    // A usage error must leave standard output empty, so that a redirected file gets no partial
    // result.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Usage,
    testing::Values(
        UsageCase{"plan_without_parent",
                  {"plan"},
                  "tolvane-subnet plan: 缺少 PARENT（父网络，如 192.168.1.0/24）"},
        UsageCase{
            "parent_not_a_network",
            {"plan", "192.168.1.5/24", "50"},
            "tolvane-subnet plan: PARENT 父网络 192.168.1.5/24 不是网络地址，应为 192.168.1.0/24"},
        UsageCase{
            "parent_without_prefix",
            {"plan", "192.168.1.0", "50"},
            "tolvane-subnet plan: PARENT 父网络 “192.168.1.0” 缺少掩码位数，应写成 a.b.c.d/p"},
        UsageCase{"gateway_with_ipv6",
                  {"plan", "2001:db8::/48", "3", "--gateway"},
                  "tolvane-subnet plan: --gateway 只用于 IPv4 父网络：IPv6 子网不留网关和广播地址"},
        UsageCase{"p2p31_with_ipv6",
                  {"plan", "2001:db8::/48", "3", "--p2p31"},
                  "tolvane-subnet plan: --p2p31 只用于 IPv4 父网络：IPv6 子网不留网关和广播地址"},
        UsageCase{"nibble_with_ipv4",
                  {"plan", "10.0.0.0/8", "3", "--nibble"},
                  "tolvane-subnet plan: --nibble 只用于 IPv6 父网络"},
        UsageCase{
            "ipv6_parent_not_a_network",
            {"plan", "2001:db8::1/48", "3"},
            "tolvane-subnet plan: PARENT 父网络 2001:db8::1/48 不是网络地址，应为 2001:db8::/48"},
        UsageCase{"unknown_option",
                  {"plan", "10.0.0.0/8", "--gatway"},
                  "tolvane-subnet plan: 未知选项 “--gatway”"},
        UsageCase{"growth_not_a_number",
                  {"plan", "10.0.0.0/8", "--growth", "abc"},
                  "tolvane-subnet plan: --growth “abc” 不是 0..1000 的整数"},
        UsageCase{"growth_missing",
                  {"plan", "10.0.0.0/8", "--growth"},
                  "tolvane-subnet plan: 选项 --growth 缺少值"},
        UsageCase{"flag_with_value",
                  {"plan", "10.0.0.0/8", "--csv=yes"},
                  "tolvane-subnet plan: 选项 --csv 不带值：“--csv=yes”"},
        UsageCase{"file_and_rows",
                  {"plan", "--file", "a.json", "50"},
                  "tolvane-subnet plan: 有了 --file 就不再给 PARENT 和 ROW：“50”"},
        UsageCase{"file_missing",
                  {"plan", "--file", "/nonexistent/a.json"},
                  "tolvane-subnet plan: --file “/nonexistent/a.json”：无法读取（No such file or "
                  "directory）"},
        UsageCase{"file_is_a_folder",
                  {"plan", "--file", "/"},
                  "tolvane-subnet plan: --file “/”：是文件夹，不是计划文件（Is a directory）"},
        UsageCase{"row_without_value",
                  {"plan", "10.0.0.0/8", "a=5", "b="},
                  "tolvane-subnet plan: ROW “b=” 缺少主机数或网络"},
        UsageCase{"split_without_prefix",
                  {"split", "10.0.0.0/8"},
                  "tolvane-subnet split: 缺少 PREFIX（子网的掩码位数，如 24）"},
        UsageCase{"split_prefix_range",
                  {"split", "10.0.0.0/8", "33"},
                  "tolvane-subnet split: PREFIX “33” 不是 1..32 的掩码位数"},
        UsageCase{"split_prefix_shorter",
                  {"split", "10.0.0.0/8", "4"},
                  "tolvane-subnet split: PREFIX “4” 比网络 10.0.0.0/8 的 /8 短"},
        UsageCase{"split_not_a_network",
                  {"split", "10.1.0.0/8", "24"},
                  "tolvane-subnet split: NETWORK 父网络 10.1.0.0/8 不是网络地址，应为 10.0.0.0/8"},
        UsageCase{"split_extra",
                  {"split", "10.0.0.0/8", "24", "25"},
                  "tolvane-subnet split: 多余的参数 “25”"},
        UsageCase{"split_ipv6_prefix_above_128",
                  {"split", "2001:db8::/48", "129"},
                  "tolvane-subnet split: PREFIX “129” 不是 0..128 的前缀长度"},
        UsageCase{"split_ipv6_prefix_shorter",
                  {"split", "2001:db8::/48", "/40"},
                  "tolvane-subnet split: PREFIX “/40” 比网络 2001:db8::/48 的 /48 短"},
        UsageCase{
            "split_ipv6_host_bits",
            {"split", "2001:db8::1/48", "64"},
            "tolvane-subnet split: NETWORK “2001:db8::1/48” 不是网络地址，应为 2001:db8::/48"},
        UsageCase{"split_ipv6_without_length",
                  {"split", "2001:db8::", "64"},
                  "tolvane-subnet split: NETWORK “2001:db8::” 缺少前缀长度，如 2001:db8::/48"},
        UsageCase{"split_ipv6_wrong_group",
                  {"split", "2001:db8:12345::/48", "64"},
                  "tolvane-subnet split: NETWORK “2001:db8:12345::/48”：第 3 组 12345 超过 4 "
                  "位十六进制"}),
    RowName());

} // namespace
