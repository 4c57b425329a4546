// SPDX-License-Identifier: MIT
#include "cli/AclCommand.h"

#include "cli/CommandArguments.h"
#include "cli/EntryInput.h"
#include "core/summary/Merge.h"
#include "core/summary/Wildcard.h"

#include <optional>
#include <ostream>

const char *const AclUsage =
    "用法: tolvane-subnet acl [--huawei|--cisco] [条目...]\n"
    "  按精确汇总的每个网段输出一行 ACL 规则 (地址与反掩码);\n"
    "  没有条目参数时从标准输入读取\n"
    "  --huawei     华为/华三格式 (默认): rule permit source 192.168.1.0 0.0.0.255\n"
    "  --cisco      思科格式: permit 192.168.1.0 0.0.0.255, 单个地址为 permit host 10.0.0.5\n"
    "例: tolvane-subnet acl --cisco 10.0.0.5-10.0.0.12\n";

int runAcl(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
           std::ostream &err)
{
    const std::string command = "acl";
    const CommandArguments split = splitArguments(arguments);
    std::optional<summary::AclForm> form;
    for (const std::string &option : split.options) {
        if (option == "--help" || option == "-h") {
            out << AclUsage;
            return 0;
        }
        std::optional<summary::AclForm> chosen;
        if (option == "--huawei")
            chosen = summary::AclForm::HuaweiH3c;
        else if (option == "--cisco")
            chosen = summary::AclForm::Cisco;
        else
            return usageError(command, "未知选项 “" + option + "”", AclUsage, err);
        if (form && *form != *chosen)
            return usageError(command, "“" + option + "”：--huawei 与 --cisco 只能选一个", AclUsage,
                              err);
        form = chosen;
    }

    const EntryInput input = readEntryInput(command, split.entries, in, err);
    std::string text;
    for (const summary::Block &block : summary::exactMerge(*summary::unionOf(input.entries))) {
        text += summary::aclLine(block, form.value_or(summary::AclForm::HuaweiH3c));
        text += '\n';
        flushBlock(text, out);
    }
    flushBlock(text, out, true);
    out.flush();
    return input.anyWrong ? 2 : 0;
}
