// SPDX-License-Identifier: MIT
#include "core/summary/EntryReader.h"

#include "core/address/AddressText.h"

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

std::uint32_t MaskOf(int prefix)
{
    return prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
}

// The entry as it is shown in the list of wrong entries: whole characters, not too long.
std::string Shown(std::string_view text)
{
    constexpr std::size_t Longest = 60;
    if (text.size() <= Longest)
        return std::string(text);
    std::size_t cut = Longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "…";
}

using Reading = std::variant<Range, std::string>;

std::string Reason(const AddressReading &reading, std::string_view text)
{
    if (const auto *wrong = std::get_if<WrongAddress>(&reading))
        return wrong->reason;
    return Shown(text) + " 不是IP地址";
}

// One end of a range: a plain address.
Reading RangeEnd(std::string_view text, const char *which)
{
    if (text.empty())
        return std::string("地址范围缺少") + which;
    std::uint32_t address = 0;
    if (WholeQuad(text, address))
        return Range{address, address};
    const AddressReading reading = readAddressText(text);
    if (const auto *read = std::get_if<AddressText>(&reading)) {
        if (!read->prefix)
            return Range{read->address, read->address};
        return std::string("地址范围的") + which + "应为单个地址，不带掩码";
    }
    return std::string("地址范围的") + which + "：" + Reason(reading, text);
}

Reading ReadRange(std::string_view text, std::size_t dash)
{
    const Reading first = RangeEnd(text.substr(0, dash), "起点");
    if (std::holds_alternative<std::string>(first))
        return first;
    const Reading last = RangeEnd(text.substr(dash + 1), "终点");
    if (std::holds_alternative<std::string>(last))
        return last;
    const Range range{std::get<Range>(first).first, std::get<Range>(last).last};
    if (range.first > range.last)
        return std::string("地址范围的起点大于终点");
    return range;
}

// The forms a million pasted lines hold, in one pass: "a.b.c.d", "a.b.c.d/p", "a.b.c.d/m.m.m.m"
// and "a.b.c.d-e.f.g.h". Anything else takes the slow way, which says what is wrong.
std::optional<Range> FastEntry(std::string_view text)
{
    std::size_t at = 0;
    std::uint32_t address = 0;
    if (!ReadQuad(text, at, address))
        return std::nullopt;
    if (at == text.size())
        return Range{address, address};
    const char separator = text[at++];
    std::uint32_t value = 0;
    const std::size_t start = at;
    if (separator == '-') {
        if (!ReadQuad(text, at, value) || at != text.size() || value < address)
            return std::nullopt;
        return Range{address, value};
    }
    if (separator != '/')
        return std::nullopt;
    int prefix = -1;
    if (ReadQuad(text, at, value) && at == text.size()) {
        prefix = MaskLength(value);
    } else {
        at = start;
        if (ReadNumber(text, at, value) && at == text.size() && value <= 32)
            prefix = static_cast<int>(value);
    }
    if (prefix < 0)
        return std::nullopt;
    return Block{address & MaskOf(prefix), prefix}.range();
}

Reading ReadNetwork(std::string_view text)
{
    const AddressReading reading = readAddressText(text);
    if (const auto *read = std::get_if<AddressText>(&reading)) {
        const int prefix = read->prefix.value_or(32);
        return Block{read->address & MaskOf(prefix), prefix}.range();
    }
    // readAddressText knows prefixes 1..32 only; here /0 is the whole address space.
    const auto slash = text.find('/');
    std::uint32_t address = 0;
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
    return ReadNetwork(text);
}

bool LooksLikeAddress(std::string_view word)
{
    return std::count(word.begin(), word.end(), '.') >= 3 &&
           word.find_first_of("/-") == std::string_view::npos;
}

// A mask that may follow an address after white space or a comma: at least one one-bit.
bool IsSeparateMask(std::string_view word)
{
    std::uint32_t mask = 0;
    return WholeQuad(word, mask) && MaskLength(mask) > 0;
}

class LineReader
{
public:
    LineReader(std::string_view line, std::uint32_t number, Entries &out)
        : m_line(line), m_number(number), m_out(out)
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

    // One entry: a word, the words that "/" or "-" join to it, or an address and the mask
    // after it.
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
            add(whole, ReadCompact(m_compact));
            return;
        }
        std::size_t next = end;
        while (next < m_line.size() && IsSeparator(m_line[next]))
            ++next;
        if (next < m_line.size() && LooksLikeAddress(whole)) {
            const std::size_t maskEnd = wordEnd(next);
            const std::string_view mask = m_line.substr(next, maskEnd - next);
            if (IsSeparateMask(mask)) {
                m_at = maskEnd;
                m_compact.assign(whole);
                m_compact += '/';
                m_compact += mask;
                add(m_line.substr(start, maskEnd - start), ReadCompact(m_compact));
                return;
            }
        }
        add(whole, ReadCompact(whole));
    }

    void add(std::string_view text, Reading reading)
    {
        if (auto *range = std::get_if<Range>(&reading))
            m_out.entries.push_back({*range, m_number});
        else
            m_out.wrong.push_back(
                {m_number, Shown(text), std::move(std::get<std::string>(reading))});
    }

    std::string_view m_line;
    std::uint32_t m_number = 0;
    Entries &m_out;
    std::size_t m_at = 0;
    std::string m_compact;
};

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::optional<Entries> readEntries(std::string_view text, const ProgressReport &progress)
{
    constexpr std::size_t ReportEvery = std::size_t{1} << 20; // bytes
    Entries out;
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
        if (IsAscii(line)) {
            LineReader(line, number, out).read();
        } else {
            const std::string folded = foldAddressText(line);
            LineReader(folded, number, out).read();
        }
        if (progress && at >= nextReport) {
            nextReport = at + ReportEvery;
            if (!progress(at, text.size()))
                return std::nullopt;
        }
    }
    if (progress && !progress(text.size(), text.size()))
        return std::nullopt;
    return out;
}

} // namespace summary
