// SPDX-License-Identifier: MIT
#include "core/summary/EntryReader.h"

#include "core/address/AddressText.h"
#include "core/address/Ipv6Text.h"
#include "core/summary/ConfigLine.h"
#include "core/text/ShownText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace summary {
namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsSeparator(char c)
{
    return IsSpace(c) || c == ',';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits at `at`, their value held at 256 so that no run of digits overflows.
bool ReadNumber(std::string_view text, std::size_t &at, std::uint32_t &value)
{
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && IsDigit(text[at])) {
        value = std::min(value * 10 + static_cast<std::uint32_t>(text[at] - '0'), 256U);
        ++at;
    }
    return at > start;
}

// Four dot-separated octets at `at`: the fast path for the text a million lines hold. Where it
// fails, readAddressText says why.
bool ReadQuad(std::string_view text, std::size_t &at, std::uint32_t &value)
{
    value = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.')
                return false;
            ++at;
        }
        std::uint32_t octet = 0;
        if (!ReadNumber(text, at, octet) || octet > 255)
            return false;
        value = value << 8 | octet;
    }
    return true;
}

bool WholeQuad(std::string_view text, std::uint32_t &value)
{
    std::size_t at = 0;
    return ReadQuad(text, at, value) && at == text.size();
}

// The number of leading one bits of a contiguous mask; -1 for any other value.
int MaskLength(std::uint32_t mask)
{
    const int ones = std::countl_one(mask);
    return ones + std::countr_zero(mask) >= 32 ? ones : -1;
}

// The prefix length of a contiguous mask (ones, then zeros) or wildcard (zeros, then ones);
// 0.0.0.0 and 255.255.255.255, which are both, give a host. -1 for any other value.
int QuadPrefix(std::uint32_t quad)
{
    if (quad == 0)
        return 32;
    if (const int mask = MaskLength(quad); mask > 0)
        return mask;
    return MaskLength(~quad);
}

// A value written as a mask or wildcard is, if not contiguous: its first part 0 or 255 and every
// part one that masks (ones, then zeros) or wildcards (zeros, then ones) have.
bool LooksLikeMask(std::uint32_t quad)
{
    const auto octetLike = [](std::uint32_t octet) {
        const std::uint32_t inverted = ~octet & 0xFF;
        return (octet & (octet + 1)) == 0 || (inverted & (inverted + 1)) == 0;
    };
    const std::uint32_t first = quad >> 24;
    return (first == 0 || first == 255) && octetLike(first) && octetLike(quad >> 16 & 0xFF) &&
           octetLike(quad >> 8 & 0xFF) && octetLike(quad & 0xFF);
}

std::string Shown(std::string_view text)
{
    return shownText(text);
}

std::string NotContiguous(std::string_view text, std::uint32_t quad)
{
    const std::uint32_t first = quad >> 24;
    return std::string(first == 255 ? "掩码 "
                       : first == 0 ? "反掩码 "
                                    : "掩码或反掩码 ") +
           Shown(text) + " 不连续";
}

// An entry read: its range, and whether host bits of its address were dropped.
struct Read {
    AddressRange range;
    bool hostBits = false;
};

using Reading = std::variant<Read, std::string>;

// The block of `length` bits that holds the address written.
template <typename Word> Read OfBlock(Word address, int length)
{
    const Word network = address & maskOf<Word>(length);
    const Word last = network | static_cast<Word>(~maskOf<Word>(length));
    return {{addressOf(network), addressOf(last)}, network != address};
}

Read OfPrefix(IpAddress address, int length)
{
    if (address.family == Family::V4)
        return OfBlock(wordOf<std::uint32_t>(address), length);
    return OfBlock(wordOf<Word128>(address), length);
}

std::string Reason(const AddressReading &reading, std::string_view text)
{
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return wrong->reason;
    return Shown(text) + " 不是IP地址";
}

bool IsIpv6(std::string_view text)
{
    return text.find(':') != std::string_view::npos;
}

struct PlainPrefix {
    IpAddress address;
    int length = 128;
};

// "2001:db8::/48" or "2001:db8::1" (a /128) in one pass, as a million pasted lines hold them;
// nothing for any other text.
std::optional<PlainPrefix> PlainIpv6(std::string_view text)
{
    const auto slash = text.find('/');
    const auto address = parsePlainIpv6(text.substr(0, slash));
    if (!address)
        return std::nullopt;
    std::uint32_t length = 128;
    std::size_t at = slash + 1;
    if (slash != std::string_view::npos &&
        !(ReadNumber(text, at, length) && at == text.size() && length <= 128))
        return std::nullopt;
    return PlainPrefix{*address, static_cast<int>(length)};
}

// An IPv6 address with an optional prefix length, as readIpv6Text reads it (also the forms
// the fast path leaves to it); a zone names no network and is refused.
std::variant<Ipv6Text, std::string> Ipv6Entry(std::string_view text)
{
    if (const auto plain = PlainIpv6(text))
        return Ipv6Text{plain->address, plain->length, {}};
    const Ipv6Reading reading = readIpv6Text(text);
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return wrong->reason;
    const auto &read = std::get<Ipv6Text>(reading);
    if (!read.zone.empty())
        return "条目不能带区域（%" + Shown(read.zone) + "）";
    return read;
}

// One end of a range: a plain address of either family.
std::variant<IpAddress, std::string> RangeEnd(std::string_view text, const char *which)
{
    if (text.empty())
        return std::string("地址范围缺少") + which;
    std::uint32_t address = 0;
    if (WholeQuad(text, address))
        return IpAddress::v4(address);
    if (IsIpv6(text)) {
        const auto read = Ipv6Entry(text);
        if (const auto *wrong = std::get_if<std::string>(&read))
            return std::string("地址范围的") + which + "：" + *wrong;
        if (text.find('/') != std::string_view::npos)
            return std::string("地址范围的") + which + "应为单个地址，不带前缀长度";
        return std::get<Ipv6Text>(read).address;
    }
    const AddressReading reading = readAddressText(text);
    if (const auto *read = std::get_if<AddressText>(&reading)) {
        if (!read->prefix)
            return IpAddress::v4(read->address);
        return std::string("地址范围的") + which + "应为单个地址，不带掩码";
    }
    return std::string("地址范围的") + which + "：" + Reason(reading, text);
}

Reading ReadRange(std::string_view text, std::size_t dash)
{
    const auto first = RangeEnd(text.substr(0, dash), "起点");
    if (const auto *wrong = std::get_if<std::string>(&first))
        return *wrong;
    const auto last = RangeEnd(text.substr(dash + 1), "终点");
    if (const auto *wrong = std::get_if<std::string>(&last))
        return *wrong;
    const AddressRange range{std::get<IpAddress>(first), std::get<IpAddress>(last)};
    if (range.first.family != range.last.family)
        return std::string("地址范围的起点和终点应同为 IPv4 或同为 IPv6");
    if (range.first > range.last)
        return std::string("地址范围的起点大于终点");
    return Read{range};
}

// "2001:db8::/32", "2001:db8::1" (a /128).
Reading ReadIpv6Network(std::string_view text)
{
    const auto read = Ipv6Entry(text);
    if (const auto *wrong = std::get_if<std::string>(&read))
        return *wrong;
    const auto &entry = std::get<Ipv6Text>(read);
    return OfPrefix(entry.address, entry.prefix.value_or(128));
}

// The forms a million pasted lines hold, in one pass: "a.b.c.d", "a.b.c.d/p", "a.b.c.d/m.m.m.m",
// "a.b.c.d-e.f.g.h" and the plain IPv6 forms. Anything else takes the slow way, which says what
// is wrong.
std::optional<Read> FastEntry(std::string_view text)
{
    std::size_t at = 0;
    std::uint32_t address = 0;
    if (!ReadQuad(text, at, address)) {
        if (const auto plain = PlainIpv6(text))
            return OfBlock(wordOf<Word128>(plain->address), plain->length);
        return std::nullopt;
    }
    if (at == text.size())
        return Read{{IpAddress::v4(address), IpAddress::v4(address)}};
    const char separator = text[at++];
    std::uint32_t value = 0;
    const std::size_t start = at;
    if (separator == '-') {
        if (!ReadQuad(text, at, value) || at != text.size() || value < address)
            return std::nullopt;
        return Read{{IpAddress::v4(address), IpAddress::v4(value)}};
    }
    if (separator != '/')
        return std::nullopt;
    int prefix = -1;
    if (ReadQuad(text, at, value) && at == text.size()) {
        prefix = QuadPrefix(value);
    } else {
        at = start;
        if (ReadNumber(text, at, value) && at == text.size() && value <= 32)
            prefix = static_cast<int>(value);
    }
    if (prefix < 0)
        return std::nullopt;
    return OfBlock(address, prefix);
}

Reading ReadNetwork(std::string_view text)
{
    // An address and a mask or wildcard: readAddressText knows masks only.
    const auto slash = text.find('/');
    std::uint32_t address = 0, quad = 0;
    if (slash != std::string_view::npos && WholeQuad(text.substr(0, slash), address) &&
        WholeQuad(text.substr(slash + 1), quad)) {
        const int prefix = QuadPrefix(quad);
        if (prefix < 0)
            return NotContiguous(text.substr(slash + 1), quad);
        return OfBlock(address, prefix);
    }
    const AddressReading reading = readAddressText(text);
    if (const auto *read = std::get_if<AddressText>(&reading))
        return OfBlock(read->address, read->prefix.value_or(32));
    // readAddressText knows prefixes 1..32 only; here /0 is the whole address space.
    if (slash != std::string_view::npos && WholeQuad(text.substr(0, slash), address)) {
        const std::string_view rest = text.substr(slash + 1);
        if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos)
            return "掩码位数 " + Shown(rest) + " 超出 0..32";
    }
    return Reason(reading, text);
}

// `text` holds no separators; white space around "/" and "-" is gone.
Reading ReadCompact(std::string_view text)
{
    if (const auto fast = FastEntry(text))
        return *fast;
    if (const auto dash = text.find('-'); dash != std::string_view::npos)
        return ReadRange(text, dash);
    if (IsIpv6(text))
        return ReadIpv6Network(text);
    return ReadNetwork(text);
}

bool LooksLikeAddress(std::string_view word)
{
    return std::count(word.begin(), word.end(), '.') >= 3 &&
           word.find_first_of("/-") == std::string_view::npos;
}

// A word that the reader takes as the mask or wildcard of an address before it: a contiguous
// one, or one written like a mask that is not (then the entry is refused as 不连续).
bool IsSeparateMask(std::string_view word)
{
    std::uint32_t quad = 0;
    return WholeQuad(word, quad) && (QuadPrefix(quad) >= 0 || LooksLikeMask(quad));
}

// Collects what a line gives, each entry with the text it was written as.
class Collector
{
public:
    Collector(std::uint32_t number, Entries &out) : m_number(number), m_out(out) {}

    void add(std::string_view text, Reading reading)
    {
        if (auto *read = std::get_if<Read>(&reading)) {
            m_out.entries.push_back({read->range, m_number});
            if (read->hostBits)
                countHostBits(text, read->range);
        } else {
            m_out.wrong.push_back({m_number, Shown(text),
                                   shownText(std::get<std::string>(reading), std::string::npos)});
        }
    }

    void notice(std::string_view text, std::string note)
    {
        m_out.notices.push_back({m_number, Shown(text), std::move(note)});
    }

private:
    void countHostBits(std::string_view text, const AddressRange &range)
    {
        if (m_out.hostBitsDropped++ == 0)
            m_out.firstHostBits = Notice{m_number, Shown(text),
                                         formatPrefix(coveringPrefix(range.first, range.last))};
    }

    std::uint32_t m_number = 0;
    Entries &m_out;
};

// A list of entries.
class LineReader
{
public:
    LineReader(std::string_view line, std::uint32_t number, Entries &out)
        : m_line(line), m_collector(number, out)
    {}

    void read()
    {
        for (;;) {
            skip(IsSeparator);
            if (m_at == m_line.size())
                return;
            readEntry();
        }
    }

private:
    template <typename Predicate> void skip(Predicate predicate)
    {
        while (m_at < m_line.size() && predicate(m_line[m_at]))
            ++m_at;
    }

    std::size_t wordEnd(std::size_t from) const
    {
        while (from < m_line.size() && !IsSeparator(m_line[from]))
            ++from;
        return from;
    }

    // One entry: a word, the words that "/" or "-" join to it, or an address and the mask or
    // wildcard after it.
    void readEntry()
    {
        const std::size_t start = m_at;
        std::size_t end = wordEnd(start);
        bool joined = false;
        for (;;) {
            std::size_t next = end;
            while (next < m_line.size() && IsSpace(m_line[next]))
                ++next;
            const bool open = m_line[end - 1] == '/' || m_line[end - 1] == '-';
            const bool opens = next < m_line.size() && (m_line[next] == '/' || m_line[next] == '-');
            if (!(open && next < m_line.size() && m_line[next] != ',') && !opens)
                break;
            end = wordEnd(next);
            joined = true;
        }
        m_at = end;
        const std::string_view whole = m_line.substr(start, end - start);
        if (joined) {
            m_compact.clear();
            std::copy_if(whole.begin(), whole.end(), std::back_inserter(m_compact),
                         [](char c) { return !IsSpace(c); });
            m_collector.add(whole, ReadCompact(m_compact));
            return;
        }
        // A comma ends the entry; white space may stand between an address and its mask.
        std::size_t next = end;
        while (next < m_line.size() && IsSpace(m_line[next]))
            ++next;
        if (next < m_line.size() && m_line[next] != ',' && LooksLikeAddress(whole)) {
            const std::size_t maskEnd = wordEnd(next);
            const std::string_view mask = m_line.substr(next, maskEnd - next);
            if (IsSeparateMask(mask)) {
                m_at = maskEnd;
                m_compact.assign(whole);
                m_compact += '/';
                m_compact += mask;
                m_collector.add(m_line.substr(start, maskEnd - start), ReadCompact(m_compact));
                return;
            }
        }
        m_collector.add(whole, ReadCompact(whole));
    }

    std::string_view m_line;
    Collector m_collector;
    std::size_t m_at = 0;
    std::string m_compact;
};

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A configuration line: its address part, or why it holds none.
void ReadConfig(std::string_view line, std::uint32_t number, Entries &out)
{
    const std::string_view text = Trimmed(line);
    Collector collector(number, out);
    ConfigLine read = readConfigLine(text);
    switch (read.kind) {
    case ConfigLine::Kind::Header:
        return;
    case ConfigLine::Kind::Deny:
        collector.notice(text, "deny 规则不计入汇总");
        return;
    case ConfigLine::Kind::Wrong:
        collector.add(text, std::move(read.note));
        return;
    case ConfigLine::Kind::Permit:
        collector.add(text, OfPrefix(read.address, read.prefix));
        if (!read.note.empty())
            collector.notice(text, read.note + " 已忽略，只计入 " +
                                       formatPrefix(IpPrefix(read.address, read.prefix)));
        return;
    }
}

// A piece of a line (all of it, or a part that ends where no entry spans the cut), `lineStart`
// when it begins the line, full-width forms read as ASCII. False when the rest of the line is a
// comment.
bool ReadFolded(std::string_view piece, std::uint32_t number, bool lineStart, Entries &out)
{
    const std::size_t hash = piece.find('#');
    const std::string_view text = piece.substr(0, hash);
    if (lineStart) {
        const std::string_view trimmed = Trimmed(text);
        if (!trimmed.empty() && trimmed.front() == '!')
            return false;
        if (isConfigLine(trimmed)) {
            ReadConfig(trimmed, number, out);
            return hash == std::string_view::npos;
        }
    }
    LineReader(text, number, out).read();
    return hash == std::string_view::npos;
}

bool ReadPiece(std::string_view piece, std::uint32_t number, bool lineStart, Entries &out)
{
    if (IsAscii(piece))
        return ReadFolded(piece, number, lineStart, out);
    const std::string folded = foldAddressText(piece);
    return ReadFolded(folded, number, lineStart, out);
}

// Whether a line is a configuration line as the reader sees it, wide white space and
// full-width letters folded: "deny" and a no-break space before an address are a deny line.
bool StartsConfigLine(std::string_view line)
{
    return IsAscii(line) ? isConfigLine(line) : isConfigLine(foldAddressText(line));
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Where a piece of an unfinished line may end: just after a comma, or after a word that the
// reader does not join to the whole word after it (one that a separator follows). 0 when there
// is no such place.
std::size_t SafeCut(std::string_view text)
{
    std::size_t at = text.size();
    std::string_view next; // the word after `at`, when it is known to be whole
    while (at > 0) {
        if (text[at - 1] == ',')
            return at;
        if (IsSpace(text[at - 1])) {
            const std::size_t spacesEnd = at;
            while (at > 0 && IsSpace(text[at - 1]))
                --at;
            if (at == 0)
                return next.empty() ? 0 : spacesEnd;
            if (text[at - 1] == ',')
                return at;
        }
        std::size_t start = at;
        while (start > 0 && !IsSeparator(text[start - 1]))
            --start;
        const std::string_view word = text.substr(start, at - start);
        // A separator follows it, or it is too long to be the start of a mask (which the
        // word before might join).
        const bool whole = at < text.size() || word.size() > 64;
        if (whole && !next.empty() && !mayJoin(word, next))
            return at;
        next = whole ? word : std::string_view();
        at = start;
    }
    return 0;
}

// The word at the end or the start of `text`, as the reader sees it.
std::string_view LastWord(std::string_view text)
{
    std::size_t start = text.size();
    while (start > 0 && !IsSeparator(text[start - 1]))
        --start;
    return start == text.size() ? std::string_view() : text.substr(start);
}

std::string_view FirstWord(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && !IsSeparator(text[end]))
        ++end;
    return text.substr(0, end);
}

bool JoinsAscii(std::string_view before, std::string_view word)
{
    if (before.empty() || word.empty())
        return false;
    if (before.back() == '/' || before.back() == '-' || word.front() == '/' || word.front() == '-')
        return true;
    return LooksLikeAddress(before) && IsSeparateMask(word);
}

std::string_view TrimmedEnd(std::string_view text)
{
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

Entry EntryList::at(std::size_t index, std::size_t v4) const
{
    if (!isV6(index)) {
        const WordRange<std::uint32_t> range = m_ranges.v4[v4];
        return {{addressOf(range.first), addressOf(range.last)}, m_v4Lines[v4]};
    }
    const std::size_t v6 = index - v4;
    const WordRange<Word128> range = m_ranges.v6[v6];
    return {{addressOf(range.first), addressOf(range.last)}, m_v6Lines[v6]};
}

Entry EntryList::Iterator::operator*() const
{
    return m_list->at(m_index, m_v4);
}

EntryList::Iterator &EntryList::Iterator::operator++()
{
    if (!m_list->isV6(m_index))
        ++m_v4;
    ++m_index;
    return *this;
}

void EntryList::push_back(const Entry &entry)
{
    const std::size_t index = size();
    if (index % 64 == 0)
        m_v6Bits.push_back(0);
    if (entry.range.first.family == Family::V4) {
        m_v4Lines.push_back(entry.line);
    } else {
        m_v6Lines.push_back(entry.line);
        m_v6Bits.back() |= std::uint64_t{1} << (index % 64);
    }
    m_ranges.add(entry.range);
}

void EntryList::reserve(std::size_t count)
{
    m_ranges.v4.reserve(m_ranges.v4.size() + count);
    m_v4Lines.reserve(m_v4Lines.size() + count);
    m_v6Bits.reserve((size() + count) / 64 + 1);
}

void EntryList::clear()
{
    m_ranges.v4.clear();
    m_ranges.v6.clear();
    m_v4Lines.clear();
    m_v6Lines.clear();
    m_v6Bits.clear();
}

Entry EntryList::operator[](std::size_t index) const
{
    std::size_t v6 = 0;
    for (std::size_t word = 0; word < index / 64; ++word)
        v6 += static_cast<std::size_t>(std::popcount(m_v6Bits[word]));
    if (index % 64 != 0)
        v6 += static_cast<std::size_t>(
            std::popcount(m_v6Bits[index / 64] & ((std::uint64_t{1} << (index % 64)) - 1)));
    return at(index, index - v6);
}

bool EntryList::operator==(const EntryList &other) const
{
    return m_ranges.v4 == other.m_ranges.v4 && m_ranges.v6 == other.m_ranges.v6 &&
           m_v4Lines == other.m_v4Lines && m_v6Lines == other.m_v6Lines &&
           m_v6Bits == other.m_v6Bits;
}

void Entries::clear()
{
    entries.clear();
    wrong.clear();
    notices.clear();
    hostBitsDropped = 0;
    firstHostBits.reset();
}

RangeList rangesOf(const EntryList &entries)
{
    return entries.ranges();
}

std::optional<Entries> readEntries(std::string_view text, const ProgressReport &progress)
{
    constexpr std::size_t ReportEvery = std::size_t{1} << 20; // bytes
    Entries out;
    const std::size_t size = text.size();
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    // At least one entry a line, mostly exactly one: no copies while the list grows.
    out.entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::uint32_t number = 0;
    std::size_t nextReport = ReportEvery;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        const std::string_view line = text.substr(at, end - at);
        at = newline == std::string_view::npos ? text.size() : newline + 1;
        number = number == std::numeric_limits<std::uint32_t>::max() ? number : number + 1;
        ReadPiece(line, number, true, out);
        if (progress && at >= nextReport) {
            nextReport = at + ReportEvery;
            if (!progress(at + (size - text.size()), size))
                return std::nullopt;
        }
    }
    if (progress && !progress(size, size))
        return std::nullopt;
    return out;
}

std::string noticeSummary(const Entries &entries)
{
    std::string text;
    if (const auto &first = entries.firstHostBits)
        text = hostBitsNotice(entries.hostBitsDropped, "第 " + std::to_string(first->line) + " 行",
                              *first);
    if (!entries.notices.empty()) {
        const Notice &first = entries.notices.front();
        text += (text.empty() ? "" : "；") + std::to_string(entries.notices.size()) +
                " 行未计入或只计入一部分（如第 " + std::to_string(first.line) + " 行：" +
                first.note + "）";
    }
    return text.empty() ? text : text + "。";
}

std::string hostBitsNotice(std::uint64_t count, std::string_view where, const Notice &first)
{
    return std::to_string(count) + " 个条目带主机位，按所在网络计入（如" + std::string(where) +
           " " + first.text + " → " + first.note + "）";
}

bool mayJoin(std::string_view before, std::string_view word)
{
    if (IsAscii(before) && IsAscii(word))
        return JoinsAscii(LastWord(TrimmedEnd(before)), FirstWord(Trimmed(word)));
    const std::string foldedBefore = foldAddressText(before);
    const std::string foldedWord = foldAddressText(word);
    // A word of wide white space only is white space: the words around it may join.
    if (foldedBefore.empty() || foldedWord.empty())
        return true;
    return JoinsAscii(LastWord(foldedBefore), FirstWord(foldedWord));
}

EntryStream::EntryStream(std::size_t longestPiece)
    : m_longest(std::max<std::size_t>(longestPiece, 1))
{}

void EntryStream::read(std::string_view block, Entries &out)
{
    m_pending += block;
    if (m_atStart) {
        if (m_pending.size() < ByteOrderMark.size() && ByteOrderMark.starts_with(m_pending))
            return; // the mark may go on in the next block
        if (std::string_view(m_pending).starts_with(ByteOrderMark))
            m_pending.erase(0, ByteOrderMark.size());
        m_atStart = false;
    }
    std::size_t at = 0;
    for (std::size_t newline = 0; (newline = m_pending.find('\n', at)) != std::string::npos;
         at = newline + 1) {
        readPiece(std::string_view(m_pending).substr(at, newline - at), out);
        m_line = m_line == std::numeric_limits<std::uint32_t>::max() ? m_line : m_line + 1;
        m_midLine = false;
        m_restIgnored = false;
    }
    m_pending.erase(0, at);
    while (m_pending.size() > m_longest)
        readLongLine(out);
}

void EntryStream::finish(Entries &out)
{
    if (m_atStart && std::string_view(m_pending).starts_with(ByteOrderMark))
        m_pending.erase(0, ByteOrderMark.size());
    m_atStart = false;
    if (!m_pending.empty())
        readPiece(m_pending, out);
    m_pending.clear();
}

void EntryStream::readPiece(std::string_view piece, Entries &out)
{
    if (!m_midLine && Trimmed(piece).empty())
        return; // white space before the line's first word: what follows still starts it
    if (!m_restIgnored && !ReadPiece(piece, m_line, !m_midLine, out))
        m_restIgnored = true;
    m_midLine = true;
}

void EntryStream::readLongLine(Entries &out)
{
    const std::string_view text = m_pending;
    std::size_t cut = text.size();
    bool refused = false;
    if (m_restIgnored) {
        // a comment, or what follows a refused part: nothing to read
    } else if (text.find('#') != std::string_view::npos) {
        readPiece(text, out); // the comment ends the entries, and what is before it is whole
    } else if (!m_midLine && StartsConfigLine(text)) {
        refused = true;
    } else {
        cut = SafeCut(text);
        if (cut > 0) {
            readPiece(text.substr(0, cut), out);
        } else {
            // A run of white space means what one space means: what is left may fit.
            std::string compact;
            compact.reserve(text.size());
            for (std::size_t at = 0; at < text.size(); ++at) {
                if (!IsSpace(text[at]) || at == 0 || !IsSpace(text[at - 1]))
                    compact += IsSpace(text[at]) ? ' ' : text[at];
            }
            if (compact.size() < text.size()) {
                m_pending = std::move(compact);
                return;
            }
            refused = true;
        }
    }
    if (refused) {
        // A configuration line that long, or that many bytes with no place between entries.
        Collector(m_line, out)
            .add(text, "这一行超过 " +
                           (m_longest % (1 << 20) == 0 ? std::to_string(m_longest >> 20) + " MiB"
                                                       : std::to_string(m_longest) + " 字节") +
                           "而无处分段（没有逗号或空白分开的条目），其余部分未读");
        m_restIgnored = true;
        m_midLine = true;
    }
    m_pending.erase(0, cut);
}

} // namespace summary
