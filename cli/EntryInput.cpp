// SPDX-License-Identifier: MIT
#include "cli/EntryInput.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

// All of a stream, in large blocks: no per-line stream operations.
std::string ReadAll(std::istream &in)
{
    std::string text;
    constexpr std::size_t Block = std::size_t{1} << 20;
    for (;;) {
        const std::size_t size = text.size();
        text.resize(size + Block);
        const auto got = in.rdbuf()->sgetn(text.data() + size, static_cast<std::streamsize>(Block));
        text.resize(size + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
        if (got <= 0)
            return text;
    }
}

// "第3行 (line 3) “10.0.0.300”：第4段 300 超出 0..255", or "第2个参数 (argument 2) …".
void Report(std::string_view command, bool fromArguments,
            const std::vector<summary::WrongEntry> &wrong, std::ostream &err)
{
    for (const summary::WrongEntry &entry : wrong) {
        const std::string number = std::to_string(entry.line);
        err << "tolvane-subnet " << command << ": 第" << number
            << (fromArguments ? "个参数 (argument " : "行 (line ") << number << ") “" << entry.text
            << "”：" << entry.reason << '\n';
    }
}

} // namespace

EntryInput readEntryInput(std::string_view command, CommandArguments arguments, std::istream &in,
                          std::ostream &err)
{
    EntryInput input;
    if (arguments.empty()) {
        summary::Entries read = *summary::readEntries(ReadAll(in));
        input.entries = std::move(read.entries);
        input.anyWrong = !read.wrong.empty();
        Report(command, false, read.wrong, err);
        return input;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        summary::Entries read = *summary::readEntries(arguments[i]);
        const auto number = static_cast<std::uint32_t>(i + 1);
        for (summary::Entry &entry : read.entries) {
            entry.line = number;
            input.entries.push_back(entry);
        }
        for (summary::WrongEntry &wrong : read.wrong)
            wrong.line = number;
        input.anyWrong = input.anyWrong || !read.wrong.empty();
        Report(command, true, read.wrong, err);
    }
    return input;
}

void flushBlock(std::string &text, std::ostream &out, bool always)
{
    if (always || text.size() >= (std::size_t{1} << 16)) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
}
