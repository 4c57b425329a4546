// SPDX-License-Identifier: MIT
#include "cli/AclCommand.h"

#include "cli/Arguments.h"
#include "cli/EntryInput.h"
#include "core/summary/Pipeline.h"

#include <iostream>
#include <string>

namespace {

// Runs the acl command: the options pick the rule format, readEntryInput collects the ranges of
// the entries, and the pipeline hands its text to flushBlock, which writes it to `out` in blocks.
// A bad option leaves as UsageError before any input is read. The run pointer in Command takes no
// input stream, so this wrapper supplies std::cin, while runAcl accepts any stream.
int RunOnStandardInput(CommandArguments arguments, std::ostream &out, std::ostream &err)
{
    return runAcl(arguments, std::cin, out, err);
}

} // namespace

int runAcl(CommandArguments arguments, std::istream &in, std::ostream &out, std::ostream &err)
{
    const ParsedArguments parsed = parseArguments(arguments, {"--huawei", "--cisco"}, {});
    if (parsed.has("--huawei") && parsed.has("--cisco"))
        throw UsageError("--huawei 与 --cisco 只能选一个");
    const auto form = parsed.has("--cisco") ? summary::AclForm::Cisco : summary::AclForm::HuaweiH3c;

    EntryInput input = readEntryInput("acl", parsed.positional, in, err);
    summary::PipelineRequest request;
    request.lines = summary::Lines::Acl;
    request.aclForm = form;
    request.write = [&out](std::string &text, bool last) { flushBlock(text, out, last); };
    // The source moves the ranges out of `input`, so it can hand them over only once. Both lambdas
    // hold references to locals or parameters of this function and must not outlive the call.
    summary::runPipeline(summary::EntrySource([&input](const summary::ProgressReport &) {
                             return std::optional(std::move(input.ranges));
                         }),
                         request);
    // Wrong entries do not stop the run: the rules are written first, and the status then becomes
    // 2.
    return input.anyWrong ? exit_status::Problems : exit_status::Ok;
}

Command aclCommand()
{
    return {
        "acl",
        "acl [--huawei|--cisco] [ENTRY...]",
        "为条目的精确汇总逐条写出 ACL 规则（地址与反掩码）：--huawei 华为/华三格式（默认）\n"
        "      rule permit source 192.168.1.0 0.0.0.255；--cisco 思科格式 permit 192.168.1.0\n"
        "      0.0.0.255，单个地址为 permit host 10.0.0.5。IPv6 用前缀：rule permit ipv6 source\n"
        "      2001:db8::/32、permit ipv6 2001:db8::/32 any，IPv4 的行在前。条目同 summarize；\n"
        "      没有条目参数或参数为 - 时读标准输入",
        "acl 192.168.1.0/24\n"
        "acl --cisco 10.0.0.5-10.0.0.12",
        RunOnStandardInput,
    };
}
