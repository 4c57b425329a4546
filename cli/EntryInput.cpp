// SPDX-License-Identifier: MIT
#include "cli/EntryInput.h"

#include "core/summary/Merge.h"

#include <algorithm>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

namespace {

constexpr std::size_t MostMessages = 100; // of each kind

// Where the entries came from, for messages: a line of standard input or an argument.
struct Source {
    bool argument = false;
    std::uint32_t number = 0; // of the argument; lines number themselves
};

// Says on standard error what the entries hold besides entries: wrong ones ("第3行 (line 3)
// “10.0.0.300”：第4段 300 超出 0..255"), lines left out, entries read as their network.
class Reporter
{
public:
    Reporter(std::string_view command, std::ostream &err) : m_command(command), m_err(err) {}

    void add(summary::Entries &read, Source source, EntryInput &input)
    {
        const summary::RangeList &ranges = read.entries.ranges();
        input.ranges.v4.insert(input.ranges.v4.end(), ranges.v4.begin(), ranges.v4.end());
        input.ranges.v6.insert(input.ranges.v6.end(), ranges.v6.begin(), ranges.v6.end());
        for (const summary::WrongEntry &wrong : read.wrong)
            say(m_wrong, source, wrong.line, wrong.text, wrong.reason);
        for (const summary::Notice &notice : read.notices)
            say(m_notices, source, notice.line, notice.text, notice.note);
        input.anyWrong = input.anyWrong || !read.wrong.empty();
        if (read.firstHostBits && m_hostBits == 0) {
            m_firstHostBits = *read.firstHostBits;
            m_hostBitsWhere = source.argument
                                  ? "第" + std::to_string(source.number) + "个参数"
                                  : "第 " + std::to_string(m_firstHostBits.line) + " 行";
        }
        m_hostBits += read.hostBitsDropped;
    }

    // How many more there were than were said, and the entries read as their network.
    void finish()
    {
        if (m_wrong.count > MostMessages)
            m_err << "tolvane-subnet " << m_command << ": 还有 " << m_wrong.count - MostMessages
                  << " 条有误\n";
        if (m_notices.count > MostMessages)
            m_err << "tolvane-subnet " << m_command << ": 还有 " << m_notices.count - MostMessages
                  << " 条提示\n";
        if (m_hostBits > 0)
            m_err << "tolvane-subnet " << m_command << ": 提示："
                  << summary::hostBitsNotice(m_hostBits, m_hostBitsWhere, m_firstHostBits) << '\n';
    }

private:
    struct Kind {
        std::uint64_t count = 0;
    };

    void say(Kind &kind, Source source, std::uint32_t line, std::string_view text,
             std::string_view why)
    {
        if (kind.count++ >= MostMessages)
            return;
        const std::string number = std::to_string(source.argument ? source.number : line);
        m_err << "tolvane-subnet " << m_command << ": 第" << number
              << (source.argument ? "个参数 (argument " : "行 (line ") << number << ") “" << text
              << "”：" << why << '\n';
    }

    std::string_view m_command;
    std::ostream &m_err;
    Kind m_wrong, m_notices;
    std::uint64_t m_hostBits = 0;
    summary::Notice m_firstHostBits;
    std::string m_hostBitsWhere;
};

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

// Past this many ranges the list is replaced by its union, so that memory follows the
// networks the entries cover rather than how often they were written.
constexpr std::size_t FirstUnion = std::size_t{1} << 22;

void KeepCompact(EntryInput &input, std::size_t &unionAt)
{
    if (input.ranges.size() < unionAt)
        return;
    input.ranges = *summary::unionOf(std::move(input.ranges));
    unionAt = std::max(FirstUnion, 2 * input.ranges.size());
}

// Room for `likely` ranges of each family, made when its first entry comes: a family the text
// does not hold gets none, which a million entries of the other one would notice.
void ReserveFor(const summary::Entries &read, std::size_t likely, summary::RangeList &ranges)
{
    const summary::RangeList &got = read.entries.ranges();
    if (!got.v4.empty() && ranges.v4.capacity() == 0)
        ranges.v4.reserve(likely);
    if (!got.v6.empty() && ranges.v6.capacity() == 0)
        ranges.v6.reserve(likely);
}

void ReadStream(std::istream &in, Reporter &reporter, EntryInput &input)
{
    std::streambuf &buffer = *in.rdbuf();
    const std::size_t likely = std::min(LikelyEntries(buffer), FirstUnion);
    std::size_t unionAt = FirstUnion;
    constexpr std::size_t Block = std::size_t{1} << 20;
    const auto block = std::make_unique<char[]>(Block);
    summary::EntryStream stream;
    // One list for every block: the room it grows to on the first serves the next ones, which
    // a fresh list would grow to again, copying and taking new memory each time.
    summary::Entries read;
    for (;;) {
        const auto got = buffer.sgetn(block.get(), static_cast<std::streamsize>(Block));
        read.clear();
        if (got <= 0)
            stream.finish(read);
        else
            stream.read(std::string_view(block.get(), static_cast<std::size_t>(got)), read);
        ReserveFor(read, likely, input.ranges);
        reporter.add(read, {}, input);
        KeepCompact(input, unionAt);
        if (got <= 0)
            return;
    }
}

// Arguments that the reader would read as one entry ("10.0.0.0" "0.0.0.255", "10.0.0.1"
// "-10.0.0.9") are read together, as one line; "-" alone is standard input.
std::size_t GroupEnd(CommandArguments arguments, std::size_t first)
{
    std::size_t end = first + 1;
    while (end < arguments.size() && arguments[end] != "-" &&
           summary::mayJoin(arguments[end - 1], arguments[end]))
        ++end;
    return end;
}

} // namespace

EntryInput readEntryInput(std::string_view command, CommandArguments arguments, std::istream &in,
                          std::ostream &err)
{
    EntryInput input;
    Reporter reporter(command, err);
    if (arguments.empty())
        ReadStream(in, reporter, input);
    for (std::size_t i = 0; i < arguments.size();) {
        if (arguments[i] == "-") {
            ReadStream(in, reporter, input);
            ++i;
            continue;
        }
        const std::size_t end = GroupEnd(arguments, i);
        std::string line(arguments[i]);
        for (std::size_t k = i + 1; k < end; ++k)
            (line += ' ') += arguments[k];
        summary::Entries read = *summary::readEntries(line);
        reporter.add(read, {true, static_cast<std::uint32_t>(i + 1)}, input);
        i = end;
    }
    reporter.finish();
    return input;
}

void flushBlock(std::string &text, std::ostream &out, bool always)
{
    if (always || text.size() >= (std::size_t{1} << 16)) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
}
