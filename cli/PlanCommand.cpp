// SPDX-License-Identifier: MIT
#include "cli/PlanCommand.h"

#include "cli/Arguments.h"
#include "core/plan/PlanFile.h"
#include "core/plan/PlanTable.h"
#include "core/plan/Vlsm.h"
#include "core/table/TableWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

// Turns the arguments of `plan`, or a plan file, into one Plan, has it allocated and writes the
// result as a table or CSV. runPlan drives it: planFrom builds and checks the Plan, allocatePlan
// computes the rows, and the summary and problem lines follow the table. A mistake found while the
// Plan is built is a UsageError, thrown before any output. A row that does not fit or is wrong is
// part of the result instead: the table is still written, and the row is explained and changes the
// exit status.
std::string reasonOf(int error)
{
    return std::string("（") + std::strerror(error) + "）";
}

// The bytes of the plan file at `path`, or of standard input for "-".
std::string fileBytes(std::string_view path)
{
    std::string bytes;
    if (path == "-") {
        std::ostringstream read;
        // Empty input inserts nothing and only sets the fail bit of `read`, so the result is an
        // empty string.
        read << std::cin.rdbuf();
        return read.str();
    }
    // A string_view need not end in a null character, which fopen requires, hence the copy.
    const std::string name(path);
    std::error_code error;
    // On POSIX systems fopen can open a folder for reading and only the read fails, so folders are
    // caught first. The overload with an error code does not throw: a missing path yields false
    // here and gets its reason from fopen below.
    if (std::filesystem::is_directory(name, error))
        throw UsageError("--file " + quotedArgument(path) + "：是文件夹，不是计划文件" +
                         reasonOf(EISDIR));
    // Cleared so that a failed fopen is not explained by an error left over from an earlier call.
    errno = 0;
    // The pointer closes the file on every way out, the throw below included; a null pointer is
    // never handed to fclose.
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(name.c_str(), "rb"),
                                                                std::fclose);
    if (!file)
        throw UsageError("--file " + quotedArgument(path) + "：无法读取" + reasonOf(errno));
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0)
        bytes.append(block, got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells a complete
    // plan from one cut short.
    if (std::ferror(file.get()))
        throw UsageError("--file " + quotedArgument(path) + "：无法读取" + reasonOf(errno));
    return bytes;
}

// Puts the option and path in front of the parser's message, so the user sees which file is wrong.
// The parsed Plan is moved out, which is why `read` is not const.
Plan readFile(std::string_view path)
{
    auto read = readPlanFile(fileBytes(path));
    if (const auto *error = std::get_if<PlanFileError>(&read))
        throw UsageError("--file " + quotedArgument(path) + "：" + error->message);
    return std::get<Plan>(std::move(read));
}

// ROW: HOSTS, NAME=HOSTS or NAME=CIDR; under an IPv6 parent NAME=N (/64s) or NAME=/LEN too.
// A name may hold "=", a value never does.
PlanRow readRow(std::string_view argument)
{
    // Searching from the right keeps "=" in names: "a=b=50" is the row "a=b" with the value "50".
    // Without any "=" the whole argument is the value.
    const auto equals = argument.rfind('=');
    const std::string_view value =
        equals == std::string_view::npos ? argument : argument.substr(equals + 1);
    // Only an empty value, as in "NAME=", is refused here. Any other value goes into the row as
    // text, whatever readRowValue made of it.
    if (std::holds_alternative<EmptyValue>(readRowValue(value)))
        throw UsageError("ROW " + quotedArgument(argument) + " 缺少主机数或网络");
    if (equals == std::string_view::npos)
        return {{}, std::string(argument), {}};
    return {std::string(argument.substr(0, equals)), std::string(value), {}};
}

// Reads a whole percentage from 0 to MaxGrowthPercent, digits only: a sign, a "%" or a decimal
// point makes it a UsageError.
int readGrowth(std::string_view text)
{
    int growth = 0;
    // Leading zeros count towards the four characters, so "00020" is refused.
    bool digits = !text.empty() && text.size() <= 4;
    for (const char c : text) {
        digits = digits && c >= '0' && c <= '9';
        growth = growth * 10 + (c - '0');
    }
    if (!digits || growth > MaxGrowthPercent)
        throw UsageError("--growth " + quotedArgument(text) + " 不是 0.." +
                         std::to_string(MaxGrowthPercent) + " 的整数");
    return growth;
}

// Builds the Plan from either source, then applies the checks and options common to both. The
// parent must be read before the options are checked, because its family decides which of them are
// allowed.
Plan planFrom(const ParsedArguments &arguments)
{
    Plan plan;
    if (const auto path = arguments.value("--file")) {
        // The file brings its own parent and rows, so arguments beside it are refused rather than
        // merged; the message names the first one.
        if (!arguments.positional.empty())
            throw UsageError("有了 --file 就不再给 PARENT 和 ROW：" +
                             quotedArgument(arguments.positional.front()));
        plan = readFile(*path);
    } else {
        if (arguments.positional.empty())
            throw UsageError("缺少 PARENT（父网络，如 192.168.1.0/24）");
        plan.parent = std::string(arguments.positional.front());
        // The check above guarantees a first argument, so the subtraction can't wrap. A parent
        // alone gives a plan without rows.
        plan.rows.reserve(arguments.positional.size() - 1);
        for (std::size_t i = 1; i < arguments.positional.size(); ++i)
            plan.rows.push_back(readRow(arguments.positional[i]));
    }
    // The parsed parent serves only to check the text and learn the family; the Plan keeps the
    // text.
    const auto parent = readParent(plan.parent);
    if (std::holds_alternative<BlockError>(parent))
        throw UsageError((arguments.value("--file") ? "--file 中的" : "PARENT ") +
                         std::get<BlockError>(parent).reason);
    // Options of the other family would be silently without effect: refused instead.
    const bool v6 = std::get<IpPrefix>(parent).family() == Family::V6;
    // These checks look at the command line only; options set inside a plan file are not examined
    // here.
    for (const std::string_view option : {"--gateway", "--p2p31"})
        if (v6 && arguments.has(option))
            throw UsageError(std::string(option) +
                             " 只用于 IPv4 父网络：IPv6 子网不留网关和广播地址");
    if (!v6 && arguments.has("--nibble"))
        throw UsageError("--nibble 只用于 IPv6 父网络");
    // A flag can switch an option on but not off: what the file has set stays set when the flag is
    // absent.
    plan.options.gateway = plan.options.gateway || arguments.has("--gateway");
    plan.options.p2p31 = plan.options.p2p31 || arguments.has("--p2p31");
    plan.options.nibble = plan.options.nibble || arguments.has("--nibble");
    // Unlike the flags, a given growth replaces the file's: 10 in the file and --growth 5 plan
    // with 5.
    if (const auto growth = arguments.value("--growth"))
        plan.options.growthPercent = readGrowth(*growth);
    return plan;
}

// Why each row that does not fit or is wrong, one a line.
std::string problems(const PlanResult &result)
{
    std::string text;
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const RowResult &row = result.rows[i];
        // Rows are numbered from 1 by their place in result.rows, which --by-address does not
        // change, so a number here may differ from the row's place in a sorted table.
        if (row.state == RowState::DoesNotFit || row.state == RowState::Error)
            text += "第 " + std::to_string(i + 1) + " 行" +
                    (row.state == RowState::DoesNotFit ? "放不下：" : "有误：") + row.reason + '\n';
    }
    return text;
}

// Parses, allocates, prints and picks the status. The Plan is complete before the first byte goes
// out.
int runPlan(CommandArguments arguments, std::ostream &out, std::ostream &err)
{
    const ParsedArguments parsed =
        parseArguments(arguments, {"--gateway", "--p2p31", "--nibble", "--by-address", "--csv"},
                       {"--growth", "--file"});
    const Plan plan = planFrom(parsed);
    const PlanResult result = allocatePlan(plan);
    PlanResultTable lines(plan, result,
                          parsed.has("--by-address") ? rowsByAddress(result)
                                                     : std::vector<std::size_t>());
    // With --csv, `out` carries nothing but the table, so it can be redirected to a file; the
    // summary and the problems go to `err`, and only when there are problems.
    if (parsed.has("--csv")) {
        table::writeTable(out, lines, table::Style::Csv);
        if (result.hasProblems())
            err << planSummaryText(result) << '\n' << problems(result);
    } else {
        table::writeTable(out, lines, table::Style::Terminal);
        out << '\n' << planSummaryText(result) << '\n' << problems(result);
        // A script that keeps the table still sees why it exits with 2.
        if (result.hasProblems())
            err << problems(result);
    }
    return result.hasProblems() ? exit_status::Problems : exit_status::Ok;
}

} // namespace

// The usage texts are not tied to the option lists in runPlan: a new option has to be added to
// both, and then read in planFrom or runPlan.
Command planCommand()
{
    return {
        "plan",
        "plan PARENT ROW... [--gateway] [--p2p31] [--nibble] [--growth P] [--by-address] "
        "[--csv]\n"
        "  plan --file PLAN.json [选项]",
        "按主机数规划子网（VLSM）。ROW 为 HOSTS、NAME=HOSTS 或 NAME=CIDR（已占用的网络）。\n"
        "      IPv6 父网络：ROW 为 NAME=N（N 个 /64）、NAME=/LEN 或 NAME=CIDR。\n"
        "      --gateway 每个子网加一个网关地址；--p2p31 两台主机的链路用 /31（仅 IPv4）；\n"
        "      --nibble 前缀长度按 4 位边界取整（仅 IPv6）；\n"
        "      --growth P 预留 P% 增长；--by-address 按地址排序；--csv 输出 CSV；\n"
        "      --file - 从标准输入读计划文件",
        "plan 192.168.1.0/24 销售部=50 研发部=30 财务部=10 链路=2\n"
        "plan 192.168.1.0/24 50 30 服务器=192.168.1.64/28 --growth 20 --csv\n"
        "plan 2001:db8::/48 总部=300 分部=/56 实验室=2001:db8:ff::/56 --nibble\n"
        "plan --file 规划.json --by-address",
        runPlan,
    };
}
