// SPDX-License-Identifier: MIT
#pragma once

#include "core/summary/Block.h"
#include "core/summary/Progress.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reads the networks to summarize from text as users paste it: lists of entries, and permit
// lines copied from router configurations.
//
// A list holds entries separated by white space or commas, any number a line. An entry is any of
//
//     10.1.192.0/24    10.1.192.0 255.255.255.0    10.1.192.0 0.0.0.255    10.0.0.5
//     10.0.0.5-10.0.0.12    2001:db8::/32    2001:db8::1    2001:db8::1-2001:db8::9
//
// a CIDR (prefix 0..32, IPv6 0..128), an IPv4 address and its mask or wildcard (反掩码) after
// white space or "/", a plain address (a /32 or /128), or a range first-last of one family.
// IPv6 texts are any that RFC 4291 allows, read as readIpv6Text reads them; a zone ("%eth0")
// names no network and is refused. A comma always ends an entry. A contiguous
// wildcard (zeros, then ones: 0.0.3.255) reads like a contiguous mask (ones, then zeros:
// 255.255.252.0); 0.0.0.0 and 255.255.255.255, which are both, make the address a /32, as an
// ACL's "A 0.0.0.0" means the host A. A word after an address that is a mask or wildcard
// written non-contiguously (its first part 0 or 255, every part one of the values masks and
// wildcards have: 255.0.255.0, 0.0.255.0) refuses the entry as 不连续; any other word is an
// entry of its own ("10.0.0.1 10.0.0.2" are two addresses). White space may stand around "/" and
// "-". Full-width forms, the ideographic full stops "。" and "｡" and the ideographic space read as
// their ASCII characters, as the address paste reads them.
//
// A line whose first word is permit, deny, rule, access-list, ip or acl (in any case) is a
// configuration line, read by its address part:
//
//     permit 10.0.0.0 0.0.0.255       permit host 10.0.0.5     permit any
//     access-list 10 permit 10.0.0.0 0.0.0.255                 (a wildcard after the address)
//     rule 5 permit source 10.0.0.0 0.0.0.255                  (also "rule permit source A 0")
//     ip prefix-list NAME [seq N] permit 10.0.0.0/8 [ge X] [le Y]
//     rule permit ipv6 source 2001:db8::/32    permit ipv6 2001:db8::/32 any
//
// a deny line is left out with a notice, ge and le are ignored with a notice, and header lines
// (ip access-list …, acl number …, remarks, descriptions) hold no entries.
//
// "#" starts a comment that runs to the end of its line; a line whose first character (after
// white space) is "!" is a comment; a UTF-8 byte-order mark at the start of the text is skipped.
//
// An entry whose address has host bits set ("10.1.1.7/24", "10.1.1.7 255.255.255.0", as an
// interface is configured) is taken as its network (10.1.1.0/24), as routers and iprange read
// it, and counted.
//
// A wrong entry is kept with its line number, its text and the reason in Chinese, and left
// out of the entries; nothing is dropped or read differently without a word.
namespace summary {

struct Entry {
    AddressRange range;
    std::uint32_t line = 0; // 1-based

    bool operator==(const Entry &) const = default;
};

// Entries in the order of the text, held per family as words (12 bytes an IPv4 entry rather
// than the 56 of whole addresses) and a bit an entry for its family, so that a paste of a million
// lines stays small. Entries are given back by value.
class EntryList
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        Iterator() = default;
        Entry operator*() const;
        Iterator &operator++();
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator &other) const { return m_index == other.m_index; }

    private:
        friend class EntryList;
        Iterator(const EntryList *list, std::size_t index) : m_list(list), m_index(index) {}

        const EntryList *m_list = nullptr;
        std::size_t m_index = 0; // among all entries
        std::size_t m_v4 = 0;    // IPv4 entries before it
    };

    void push_back(const Entry &entry);
    // Room for `count` more IPv4 entries, what a pasted list mostly holds.
    void reserve(std::size_t count);
    // Empties the list and keeps its room, for the next block of a text read in blocks.
    void clear();
    std::size_t size() const { return m_ranges.size(); }
    bool empty() const { return size() == 0; }
    // Counts the IPv6 entries before `index`: a step through the list, not a look-up.
    Entry operator[](std::size_t index) const;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }
    // The ranges of the entries, per family in the order of the text.
    const RangeList &ranges() const { return m_ranges; }

    bool operator==(const EntryList &other) const;
    friend bool operator==(const EntryList &list, const std::vector<Entry> &entries)
    {
        return list.size() == entries.size() &&
               std::equal(entries.begin(), entries.end(), list.begin());
    }

private:
    bool isV6(std::size_t index) const { return (m_v6Bits[index / 64] >> (index % 64) & 1U) != 0; }
    Entry at(std::size_t index, std::size_t v4) const;

    RangeList m_ranges;
    std::vector<std::uint32_t> m_v4Lines;
    std::vector<std::uint32_t> m_v6Lines;
    std::vector<std::uint64_t> m_v6Bits; // bit i: entry i is IPv6
};

struct WrongEntry {
    std::uint32_t line = 0; // 1-based
    std::string text;       // the entry as shownText shows it, full-width forms read as ASCII
    std::string reason;     // Chinese, UTF-8, control characters escaped

    bool operator==(const WrongEntry &) const = default;
};

// A line that was left out or read in part, or an entry that was read differently from how it
// was written: why, in Chinese.
struct Notice {
    std::uint32_t line = 0;
    std::string text; // as shownText shows it
    std::string note; // "deny 规则不计入汇总"

    bool operator==(const Notice &) const = default;
};

struct Entries {
    EntryList entries; // in the order of the text
    std::vector<WrongEntry> wrong;
    std::vector<Notice> notices;         // deny lines, ignored ge and le
    std::uint64_t hostBitsDropped = 0;   // entries taken as the network their address is in
    std::optional<Notice> firstHostBits; // the first of them, its note the network taken

    // Empties all of it, keeping the room of its lists.
    void clear();
};

// The entries' ranges, as the merge takes them in.
RangeList rangesOf(const EntryList &entries);

// All entries of `text` (UTF-8, any bytes). Progress counts bytes of the text.
std::optional<Entries> readEntries(std::string_view text, const ProgressReport &progress = {});

// One sentence for a status line about what `entries` holds besides entries and wrong entries
// (hostBitsNotice, and how many lines were left out or read in part), empty when there is
// nothing to say.
std::string noticeSummary(const Entries &entries);

// "3 个条目带主机位，按所在网络计入（如第 2 行 10.1.1.7/24 → 10.1.1.0/24）": the notice about
// `count` such entries, the first of them `first` (Entries::firstHostBits), found `where`
// ("第 2 行", "第3个参数").
std::string hostBitsNotice(std::uint64_t count, std::string_view where, const Notice &first);

// Whether the reader may read `word` as a part of the entry that `before` ends when white space
// stands between them ("10.0.0.0" and "0.0.0.255", "10.0.0.1" and "-10.0.0.9"): where it may
// not, a text can be cut in two and each part read on its own.
bool mayJoin(std::string_view before, std::string_view word);

// Text that arrives in blocks, as a command reads standard input: the same entries as
// readEntries of the whole text, holding at most about `longestPiece` bytes of it at a time.
// A line longer than that is read a piece at a time, cut where no entry spans the cut; a
// configuration line that long, or a run of that many bytes with no such place, is a wrong
// entry.
class EntryStream
{
public:
    explicit EntryStream(std::size_t longestPiece = std::size_t{1} << 20);

    // Reads the lines that `block` completes into `out` (lines numbered across blocks).
    void read(std::string_view block, Entries &out);
    // Reads the last line, which ends without a line end.
    void finish(Entries &out);

private:
    void readPiece(std::string_view piece, Entries &out);
    void readLongLine(Entries &out);

    std::size_t m_longest;
    std::string m_pending;      // the start of a line not yet read
    std::uint32_t m_line = 1;   // of m_pending
    bool m_atStart = true;      // of the text: a byte-order mark may follow
    bool m_midLine = false;     // a piece of this line was read already
    bool m_restIgnored = false; // the rest of this line is a comment or was refused
};

} // namespace summary
