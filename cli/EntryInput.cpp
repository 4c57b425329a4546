// SPDX-License-Identifier: MIT
#include "cli/EntryInput.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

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

// Adds what was read, its lines numbered from `firstLine` on, or all `firstLine` when they are
// arguments.
void Add(summary::Entries read, std::uint32_t firstLine, bool fromArguments,
         std::string_view command, EntryInput &input, std::ostream &err)
{
    for (const summary::Entry &entry : read.entries)
        input.ranges.push_back(entry.range);
    for (summary::WrongEntry &wrong : read.wrong)
        wrong.line = fromArguments ? firstLine : firstLine + wrong.line - 1;
    input.anyWrong = input.anyWrong || !read.wrong.empty();
    Report(command, fromArguments, read.wrong, err);
}

// A file's size is known ahead (standard input redirected from a file): room for as many
// entries as it is likely to hold, so that the list is not regrown and copied.
std::size_t LikelyEntries(std::streambuf &buffer)
{
    const auto here = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    const auto end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    if (here == std::streampos(-1) || end == std::streampos(-1) || end < here)
        return 0;
    buffer.pubseekpos(here, std::ios::in);
    return static_cast<std::size_t>(end - here) / 16; // "172.16.200.0/24\n"
}

void ReadStream(std::istream &in, std::string_view command, EntryInput &input, std::ostream &err)
{
    std::streambuf &buffer = *in.rdbuf();
    input.ranges.reserve(LikelyEntries(buffer));
    constexpr std::size_t Block = std::size_t{1} << 20;
    std::string pending; // whole lines, and the start of the next
    std::uint32_t line = 1;
    for (;;) {
        const std::size_t size = pending.size();
        pending.resize(size + Block);
        const auto got = buffer.sgetn(pending.data() + size, static_cast<std::streamsize>(Block));
        pending.resize(size + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
        const bool atEnd = got <= 0;
        const std::size_t lastNewline = pending.rfind('\n');
        const std::size_t cut = atEnd                              ? pending.size()
                                : lastNewline == std::string::npos ? 0
                                                                   : lastNewline + 1;
        const std::string_view lines = std::string_view(pending).substr(0, cut);
        if (!lines.empty()) {
            Add(*summary::readEntries(lines), line, false, command, input, err);
            line += static_cast<std::uint32_t>(std::count(lines.begin(), lines.end(), '\n'));
            pending.erase(0, cut);
        }
        if (atEnd)
            return;
    }
}

} // namespace

EntryInput readEntryInput(std::string_view command, CommandArguments arguments, std::istream &in,
                          std::ostream &err)
{
    EntryInput input;
    if (arguments.empty())
        ReadStream(in, command, input, err);
    for (std::size_t i = 0; i < arguments.size(); ++i)
        Add(*summary::readEntries(arguments[i]), static_cast<std::uint32_t>(i + 1), true, command,
            input, err);
    return input;
}

void flushBlock(std::string &text, std::ostream &out, bool always)
{
    if (always || text.size() >= (std::size_t{1} << 16)) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
}
